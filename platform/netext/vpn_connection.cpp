/*
 * Answers a connection's status, start and stop requests by passing its profile identifier to the
 * shared simulated tunnels; an unsaved connection reports invalid, refuses to start and ignores
 * stop.
 */
#include "platform/netext/vpn_connection.h"

#include "platform/netext/simulated_tunnels.h"

namespace netext {

std::optional<std::string> VPNConnection::profileIdentifier() const {
  std::lock_guard lock(mutex_);
  if (profileIdentifier_.empty()) return std::nullopt;
  return profileIdentifier_;
}

void VPNConnection::attachToProfile(const std::string& profileIdentifier) {
  {
    std::lock_guard lock(mutex_);
    profileIdentifier_ = profileIdentifier;
  }
  // The connection's own lock is released first, so it and the tunnels' mutex are not held
  // together here; shared_from_this needs the connection to be owned by a shared_ptr.
  SimulatedTunnels::shared().attach(profileIdentifier, shared_from_this());
}

VPNStatus VPNConnection::status() const {
  auto identifier = profileIdentifier();
  return identifier ? SimulatedTunnels::shared().status(*identifier) : VPNStatus::invalid;
}

bool VPNConnection::startVPNTunnelAndReturnError(std::optional<foundation::Error>& error) {
  auto identifier = profileIdentifier();
  if (!identifier) {
    error = foundation::Error{VPNErrorDomain, static_cast<long>(VPNErrorCode::configurationInvalid),
                              "The VPN configuration has not been saved."};
    return false;
  }
  error = SimulatedTunnels::shared().start(*identifier);
  return !error;
}

void VPNConnection::stopVPNTunnel() {
  if (auto identifier = profileIdentifier()) SimulatedTunnels::shared().stop(*identifier);
}

}  // namespace netext
