#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace foundation {

// Where the simulated device keeps its state, and its settings from device.json.
class SimulatedDevice {
 public:
  static std::filesystem::path deviceDirectory();
  static std::filesystem::path bundleDirectory();

  // The object in device.json of the current device directory, read on first
  // use; empty when missing. A malformed file is reported once on standard
  // error and counts as empty.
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
