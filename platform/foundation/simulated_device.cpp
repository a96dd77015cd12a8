#include "platform/foundation/simulated_device.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace foundation {
namespace {

std::filesystem::path fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path SimulatedDevice::deviceDirectory() {
  if (auto dir = fromEnvironment("BRAMBLECOURT_DEVICE_DIR"); !dir.empty()) return dir;
  if (auto data = fromEnvironment("XDG_DATA_HOME"); !data.empty()) return data / "bramblecourt" / "device";
  return fromEnvironment("HOME") / ".local" / "share" / "bramblecourt" / "device";
}

std::filesystem::path SimulatedDevice::bundleDirectory() {
  if (auto dir = fromEnvironment("BRAMBLECOURT_BUNDLE_DIR"); !dir.empty()) return dir;
  return BRAMBLECOURT_DEFAULT_BUNDLE_DIR;
}

const nlohmann::json& SimulatedDevice::settings() {
  // Read once per device directory, so each test's fresh device brings its own settings.
  static std::mutex mutex;
  static std::map<std::filesystem::path, nlohmann::json>* loaded = new std::map<std::filesystem::path, nlohmann::json>;
  auto directory = deviceDirectory();
  std::lock_guard lock(mutex);
  if (auto it = loaded->find(directory); it != loaded->end()) return it->second;
  nlohmann::json parsed = nlohmann::json::object();
  if (std::ifstream in(directory / "device.json"); in) {
    parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
      std::cerr << "device.json is malformed; using the default device settings\n";
      parsed = nlohmann::json::object();
    }
  }
  return loaded->emplace(directory, std::move(parsed)).first->second;
}

}  // namespace foundation
