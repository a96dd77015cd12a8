#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace netext {

// How the system reaches the packet-tunnel provider of a profile.
struct TunnelProviderProtocol {
  std::optional<std::string> providerBundleIdentifier;
  std::optional<std::string> serverAddress;
  bool disconnectOnSleep = false;
  std::optional<nlohmann::json::object_t> providerConfiguration;

  bool operator==(const TunnelProviderProtocol&) const = default;
};

}  // namespace netext
