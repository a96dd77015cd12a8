#include "platform/foundation/simulated_device.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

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
  static const nlohmann::json loaded = [] {
    std::ifstream in(deviceDirectory() / "device.json");
    if (!in) return nlohmann::json::object();
    auto parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_object()) {
      std::cerr << "device.json is malformed; using the default device settings\n";
      return nlohmann::json::object();
    }
    return parsed;
  }();
  return loaded;
}

}  // namespace foundation
