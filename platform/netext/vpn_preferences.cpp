/*
 * Reads and writes the saved-profiles list as one JSON array in the device directory, reporting
 * each failure as the configurationReadWriteFailed error.
 */
#include "platform/netext/vpn_preferences.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/private_files.h"
#include "platform/foundation/simulated_device.h"
#include "platform/netext/vpn_status.h"

namespace netext {
namespace {

std::filesystem::path preferencesFile() {
  return foundation::SimulatedDevice::deviceDirectory() / "VPN" / "preferences.json";
}

}  // namespace

foundation::Error readWriteFailed(const char* description) {
  return foundation::Error{VPNErrorDomain, static_cast<long>(VPNErrorCode::configurationReadWriteFailed), description};
}

std::variant<nlohmann::json::array_t, foundation::Error> readSavedProfiles() {
  auto file = preferencesFile();
  std::error_code ec;
  // Only a definite absence means no profiles; when existence cannot be checked, the read below
  // goes ahead and reports its own failure.
  if (!std::filesystem::exists(file, ec) && !ec) return nlohmann::json::array_t{};
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // A file that cannot be opened leaves the stream failed, which lands here.
  if (!in.good() && !in.eof()) return readWriteFailed("The VPN configurations could not be read.");
  auto parsed = nlohmann::json::parse(bytes.str(), nullptr, /*allow_exceptions=*/false);
  // Parsing without exceptions gives a discarded value for bad JSON, so an empty file, bad text or
  // a non-list all report damage.
  if (!parsed.is_array()) return readWriteFailed("The VPN configurations are damaged.");
  return parsed.get<nlohmann::json::array_t>();
}

std::optional<foundation::Error> writeSavedProfiles(const nlohmann::json::array_t& profiles) {
  auto file = preferencesFile();
  // Either step failing gives the same error; the list is written with two-space indentation and a
  // final newline.
  if (!foundation::createPrivateDirectories(file.parent_path()) ||
      !foundation::writeFileAtomically(file, nlohmann::json(profiles).dump(2) + "\n")) {
    return readWriteFailed("The VPN configuration could not be written.");
  }
  return std::nullopt;
}

}  // namespace netext
