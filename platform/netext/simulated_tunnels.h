#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/error.h"
#include "platform/netext/vpn_status.h"

namespace netext {

class VPNConnection;

// The queue on which this layer delivers completions and notifications.
foundation::DispatchQueue& networkExtensionQueue();

// The system's side of the tunnels, one per saved profile, as the app sees it:
// requests move a tunnel through its statuses after the device's connect delay,
// and every change is posted for each live connection of the profile.
// device.json: `vpnConnectDelayMs` (default 50), `vpnStartRefused` (the
// description of the refusal), `vpnConnectFails`.
class SimulatedTunnels {
 public:
  static SimulatedTunnels& shared();

  void attach(const std::string& profileIdentifier, const std::shared_ptr<VPNConnection>& connection);
  VPNStatus status(const std::string& profileIdentifier);
  std::optional<foundation::Error> start(const std::string& profileIdentifier);
  void stop(const std::string& profileIdentifier);

 private:
  struct Tunnel {
    VPNStatus status = VPNStatus::disconnected;
    unsigned long generation = 0;  // a later request makes earlier pending steps stale
    std::vector<std::weak_ptr<VPNConnection>> connections;
  };

  // Needs the lock held: moves to `status` and posts it for every live connection.
  void change(Tunnel& tunnel, VPNStatus status);
  void settleLater(const std::string& profileIdentifier, unsigned long generation, VPNStatus status);

  std::mutex mutex_;
  std::map<std::string, Tunnel> tunnels_;
};

}  // namespace netext
