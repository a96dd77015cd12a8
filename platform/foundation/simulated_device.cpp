/*
 * Finds the simulated device's state directory and the app bundle directory from environment
 * variables with fallbacks, explains in plain words why either cannot be used, and loads the
 * settings in device.json. `settings()` caches one parsed object per device directory under a
 * mutex and hands out references into that cache. `readSettings` reports each problem on standard
 * error and drops only what is unusable. The known-settings table drives both the type check and
 * the message naming the default.
 */
#include "platform/foundation/simulated_device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/foundation/private_files.h"

namespace foundation {
namespace {

// An unset variable and one set to the empty text both give an empty path, which callers read as
// "not given".
std::filesystem::path fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

// The keys device.json may set, what each must hold, and what is used otherwise.
struct KnownSetting {
  std::string_view key;
  bool (*fits)(const nlohmann::json&);
  std::string_view expected;
  std::string_view fallback;
};

bool isBoolean(const nlohmann::json& value) { return value.is_boolean(); }
bool isNumber(const nlohmann::json& value) { return value.is_number(); }
bool isText(const nlohmann::json& value) { return value.is_string(); }
bool isIdiom(const nlohmann::json& value) { return value == "phone" || value == "pad"; }

// Keys missing from this table pass through unchecked. `fallback` is only printed in the message;
// nothing in this file substitutes it.
constexpr KnownSetting knownSettings[] = {
    {"idiom", isIdiom, "\"phone\" or \"pad\"", "\"phone\""},
    {"iOSAppOnMac", isBoolean, "true or false", "false"},
    {"screenScale", isNumber, "a number", "2"},
    {"vpnConnectDelayMs", isNumber, "a number of milliseconds", "50"},
    {"vpnLoadFails", isBoolean, "true or false", "false"},
    {"vpnSaveFails", isBoolean, "true or false", "false"},
    {"vpnStartRefused", isText, "a text", "starts allowed"},
    {"vpnConnectFails", isBoolean, "true or false", "false"},
};

// A value as a line shows it: its JSON text, cut short when long.
std::string shown(const nlohmann::json& value) {
  // The `replace` handler keeps invalid UTF-8 inside a string value from throwing while it is
  // being reported. A 100-byte dump shows its first 60 bytes and an ellipsis.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  constexpr size_t longest = 60;
  return text.size() > longest ? text.substr(0, longest) + "\u2026" : text;
}

// The settings of `file`: its object, less every known key whose value does
// not fit, each reported on its own line. A missing file is no settings.
nlohmann::json readSettings(const std::filesystem::path& file) {
  std::ifstream in(file);
  // Any failure to open, not only a missing file, gives no settings and no message.
  if (!in) return nlohmann::json::object();
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& error) {
    // The library's text names the place: "parse error at line 3, column 5: ...".
    std::string_view reason = error.what();
    // Drops everything up to the first "] ", which is the bracketed exception id the library puts
    // before its message.
    if (auto end = reason.find("] "); end != std::string_view::npos) reason.remove_prefix(end + 2);
    std::cerr << file.string() << " is malformed (" << reason << "); the default device settings are used"
              << std::endl;
    return nlohmann::json::object();
  }
  // A top-level array such as [1,2] is reported and counts as no settings at all.
  if (!parsed.is_object()) {
    std::cerr << file.string() << " holds " << shown(parsed)
              << ", not an object of settings; the default device settings are used" << std::endl;
    return nlohmann::json::object();
  }
  for (const auto& setting : knownSettings) {
    auto it = parsed.find(setting.key);
    // Absent keys and fitting values stay. For example, {"screenScale":"3"} is reported and the
    // key is erased, so `setting<double>("screenScale", 2)` returns 2.
    if (it == parsed.end() || setting.fits(*it)) continue;
    std::cerr << file.string() << ": \"" << setting.key << "\" is " << shown(*it) << ", not " << setting.expected
              << "; it is ignored and the default " << setting.fallback << " is used" << std::endl;
    parsed.erase(it);
  }
  return parsed;
}

}  // namespace

std::filesystem::path SimulatedDevice::deviceDirectory() {
  // Precedence runs from the explicit override, to the XDG data directory, to HOME.
  if (auto dir = fromEnvironment("BRAMBLECOURT_DEVICE_DIR"); !dir.empty()) return dir;
  if (auto data = fromEnvironment("XDG_DATA_HOME"); !data.empty()) return data / "bramblecourt" / "device";
  // With HOME unset too, this yields the relative path ".local/share/...".
  return fromEnvironment("HOME") / ".local" / "share" / "bramblecourt" / "device";
}

std::filesystem::path SimulatedDevice::bundleDirectory() {
  if (auto dir = fromEnvironment("BRAMBLECOURT_BUNDLE_DIR"); !dir.empty()) return dir;
  return BRAMBLECOURT_DEFAULT_BUNDLE_DIR;
}

std::optional<std::string> SimulatedDevice::unusableDeviceDirectory() {
  auto directory = deviceDirectory();
  struct stat info {};
  // A path that exists but is not a directory is refused. A path that fails stat is created
  // instead.
  if (::stat(directory.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) return "it is not a directory";
  } else if (!createPrivateDirectories(directory)) {
    // Taken at once, because the stat calls below overwrite errno.
    std::string reason = std::strerror(errno);
    // A file on the way is the usual cause, and the one a newcomer must find.
    for (auto above = directory.parent_path(); !above.empty() && above != above.parent_path();
         above = above.parent_path()) {
      if (::stat(above.c_str(), &info) != 0) continue;
      if (!S_ISDIR(info.st_mode)) reason = above.string() + " is not a directory";
      break;
    }
    return "it cannot be made (" + reason + ")";
  }
  // Even an existing directory must grant the process read, write and search.
  if (::access(directory.c_str(), R_OK | W_OK | X_OK) != 0) {
    return std::string("the app may not read and write in it (") + std::strerror(errno) + ")";
  }
  return std::nullopt;
}

std::string SimulatedDevice::missingBundleFile(const std::string& fileName) {
  auto directory = bundleDirectory();
  // Says whether the path came from the build default or from the environment.
  std::string where = directory.string() +
                      (fromEnvironment("BRAMBLECOURT_BUNDLE_DIR").empty() ? " (the build's app bundle)"
                                                                          : " (BRAMBLECOURT_BUNDLE_DIR)");
  std::error_code ec;
  // The error_code form keeps a failed query from throwing, and a failed query then reads as "does
  // not exist".
  auto status = std::filesystem::status(directory, ec);
  if (!std::filesystem::exists(status)) return "the bundle directory " + where + " does not exist";
  if (!std::filesystem::is_directory(status)) return "the bundle directory " + where + " is not a directory";
  // The file itself is not checked here.
  return "the bundle directory " + where + " has no " + fileName;
}

const nlohmann::json& SimulatedDevice::settings() {
  // Read once per device directory, so each test's fresh device brings its own settings.
  static std::mutex mutex;
  // Never destroyed, and map nodes keep their addresses when entries are added, so returned
  // references stay valid after the lock is released.
  static std::map<std::filesystem::path, nlohmann::json>* loaded = new std::map<std::filesystem::path, nlohmann::json>;
  auto directory = deviceDirectory();
  std::lock_guard lock(mutex);
  // A changed device directory gets its own entry, while the old one stays cached.
  if (auto it = loaded->find(directory); it != loaded->end()) return it->second;
  return loaded->emplace(directory, readSettings(directory / "device.json")).first->second;
}

}  // namespace foundation
