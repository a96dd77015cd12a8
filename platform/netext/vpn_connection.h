#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/netext/vpn_status.h"

namespace netext {

// One manager's view of its profile's tunnel. Every connection of the same
// saved profile sees the same tunnel and posts its own status notifications.
class VPNConnection : public std::enable_shared_from_this<VPNConnection> {
 public:
  VPNStatus status() const;

  // Asks the system to bring the tunnel up. False, with `error` set, when the
  // request is refused; the outcome of an accepted request arrives as status
  // changes (connecting, then connected or, when connecting fails, disconnected).
  bool startVPNTunnelAndReturnError(std::optional<foundation::Error>& error);
  // Asks the system to take the tunnel down: disconnecting, then disconnected.
  void stopVPNTunnel();

  // Ties an unsaved connection to its profile once the profile has been saved.
  void attachToProfile(const std::string& profileIdentifier);

 private:
  std::optional<std::string> profileIdentifier() const;

  mutable std::mutex mutex_;
  std::string profileIdentifier_;  // empty while the profile is unsaved
};

}  // namespace netext
