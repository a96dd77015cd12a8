/*
 * Finds resources in the simulated device's bundle directory. The main bundle is one instance made
 * on first use, and each lookup reads the file system or Info.json anew, keeping no state.
 */
#include "platform/foundation/bundle.h"

#include <fstream>

#include "platform/foundation/simulated_device.h"

namespace foundation {

Bundle& Bundle::mainBundle() {
  static Bundle bundle;
  return bundle;
}

std::optional<URL> Bundle::URLForResource(const std::string& name, const std::string& extension) const {
  auto path = SimulatedDevice::bundleDirectory() / (extension.empty() ? name : name + "." + extension);
  std::error_code ec;
  // Directories and missing files both give none; the error code keeps filesystem errors from
  // throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return URL::fileURLWithPath(std::filesystem::absolute(path, ec));
}

nlohmann::json Bundle::infoDictionary() const {
  std::ifstream in(SimulatedDevice::bundleDirectory() / "Info.json");
  if (!in) return nlohmann::json::object();
  // Parsed without exceptions: malformed JSON gives a discarded value, which is not an object, so
  // the empty object comes back as for a missing file.
  auto parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  return parsed.is_object() ? parsed : nlohmann::json::object();
}

}  // namespace foundation
