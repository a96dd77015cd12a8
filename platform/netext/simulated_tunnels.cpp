/*
 * Keeps one simulated tunnel per profile identifier behind a single mutex and moves it through its
 * statuses in delayed steps on the shared serial queue. start and stop change the status at once
 * and schedule a settling step. Each change bumps the tunnel's generation, so a step scheduled
 * before a later request finds a newer generation and does nothing. Every change is posted from
 * the queue to the connections alive at that moment.
 */
#include "platform/netext/simulated_tunnels.h"

#include <chrono>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/simulated_device.h"
#include "platform/netext/vpn_connection.h"

namespace netext {
namespace {

// Looked up again for each scheduled step; 50 ms unless the device settings say otherwise.
std::chrono::milliseconds connectDelay() {
  return std::chrono::milliseconds(foundation::SimulatedDevice::setting<long>("vpnConnectDelayMs", 50));
}

}  // namespace

foundation::DispatchQueue& networkExtensionQueue() {
  // Never destroyed: pending tunnel steps may still be scheduled on it at exit.
  static auto* queue = new std::shared_ptr<foundation::DispatchQueue>(
      foundation::DispatchQueue::makeSerial("com.apple.NetworkExtension"));
  return **queue;
}

SimulatedTunnels& SimulatedTunnels::shared() {
  static auto* tunnels = new SimulatedTunnels;  // pending steps may still run at exit
  return *tunnels;
}

void SimulatedTunnels::attach(const std::string& profileIdentifier, const std::shared_ptr<VPNConnection>& connection) {
  std::lock_guard lock(mutex_);
  auto& connections = tunnels_[profileIdentifier].connections;
  // Pruning here stops the list from growing with connections whose owners are gone.
  std::erase_if(connections, [](const auto& weak) { return weak.expired(); });
  connections.push_back(connection);
}

VPNStatus SimulatedTunnels::status(const std::string& profileIdentifier) {
  std::lock_guard lock(mutex_);
  // An identifier never seen before gets a fresh entry here, so it reads as disconnected.
  return tunnels_[profileIdentifier].status;
}

std::optional<foundation::Error> SimulatedTunnels::start(const std::string& profileIdentifier) {
  // Read before the lock is taken; a refusal wins even over a tunnel that is already up.
  auto refusal = foundation::SimulatedDevice::setting<std::string>("vpnStartRefused", "");
  if (!refusal.empty()) {
    return foundation::Error{VPNErrorDomain, static_cast<long>(VPNErrorCode::configurationInvalid), refusal};
  }
  bool connectFails = foundation::SimulatedDevice::setting<bool>("vpnConnectFails", false);
  std::lock_guard lock(mutex_);
  auto& tunnel = tunnels_[profileIdentifier];
  // Disconnecting counts too, so a start during a stop is dropped rather than queued.
  if (tunnel.status != VPNStatus::disconnected) return std::nullopt;  // already up or on its way
  change(tunnel, VPNStatus::connecting);
  // Example: from generation 0 the change above makes it 1, and this step carries 1; a stop before
  // the delay ends moves it to 2, so this step finds 2 and is skipped.
  settleLater(profileIdentifier, tunnel.generation, connectFails ? VPNStatus::disconnected : VPNStatus::connected);
  return std::nullopt;
}

void SimulatedTunnels::stop(const std::string& profileIdentifier) {
  std::lock_guard lock(mutex_);
  auto& tunnel = tunnels_[profileIdentifier];
  if (tunnel.status == VPNStatus::disconnected || tunnel.status == VPNStatus::disconnecting) return;
  change(tunnel, VPNStatus::disconnecting);
  settleLater(profileIdentifier, tunnel.generation, VPNStatus::disconnected);
}

void SimulatedTunnels::change(Tunnel& tunnel, VPNStatus status) {
  tunnel.status = status;
  ++tunnel.generation;
  // Posted in order from the layer's queue, never from under the lock.
  networkExtensionQueue().async([connections = tunnel.connections] {
    for (const auto& weak : connections) {
      if (auto connection = weak.lock()) {
        foundation::NotificationCenter::defaultCenter().postNotificationName(VPNStatusDidChangeNotification,
                                                                             connection.get());
      }
    }
  });
}

void SimulatedTunnels::settleLater(const std::string& profileIdentifier, unsigned long generation, VPNStatus status) {
  // Capturing this is sound because the shared instance is never destroyed.
  networkExtensionQueue().asyncAfter(connectDelay(), [this, profileIdentifier, generation, status] {
    std::lock_guard lock(mutex_);
    auto& tunnel = tunnels_[profileIdentifier];
    if (tunnel.generation == generation) change(tunnel, status);
  });
}

}  // namespace netext
