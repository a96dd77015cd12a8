#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace foundation {

// Where the simulated device keeps its state, and its settings from device.json.
class SimulatedDevice {
 public:
  static std::filesystem::path deviceDirectory();
  static std::filesystem::path bundleDirectory();

  // Makes the device directory (private) when it is missing. Why the app
  // cannot keep its files there, or none when it can.
  static std::optional<std::string> unusableDeviceDirectory();
  // Why the bundle directory offers no file `fileName`: the directory is
  // missing or not one, or the file is not in it. Names the directory and
  // where it was set.
  static std::string missingBundleFile(const std::string& fileName);

  // The object in device.json of the current device directory, read on first
  // use; empty when missing. A malformed file is reported once on standard
  // error and counts as empty; so is each known key of the wrong kind, which
  // counts as absent.
  static const nlohmann::json& settings();
  // A member of `settings()`, or `fallback` when absent or of another type.
  template <typename T>
  static T setting(const char* key, T fallback) {
    const auto& all = settings();
    auto it = all.find(key);
    if (it == all.end()) return fallback;
    try {
      return it->template get<T>();
    } catch (const nlohmann::json::exception&) {
      return fallback;
    }
  }
};

}  // namespace foundation
