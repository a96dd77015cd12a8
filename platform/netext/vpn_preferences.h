#pragma once

#include <nlohmann/json.hpp>
#include <variant>

#include "platform/foundation/error.h"

namespace netext {

// The system's VPN preferences of the app: a list of saved profiles in
// VPN/preferences.json of the device directory.

// The saved profiles (empty when none were ever saved), or the error when the
// file cannot be read or is not a list.
std::variant<nlohmann::json::array_t, foundation::Error> readSavedProfiles();
// Replaces the saved profiles as a whole, atomically; the error when that fails.
std::optional<foundation::Error> writeSavedProfiles(const nlohmann::json::array_t& profiles);

// The error of a failed read or write of the preferences.
foundation::Error readWriteFailed(const char* description);

}  // namespace netext
