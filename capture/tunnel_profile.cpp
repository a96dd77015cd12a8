#include "capture/tunnel_control.h"
#include "capture/vpn_manager.h"

// The four methods of the tunnel profile. Each starts a load and returns; every
// later step runs in the completion of the step before it.
namespace capture {

using netext::TunnelProviderManager;

void VPNManager::enableVPN(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  TunnelProviderManager::loadAllFromPreferences([resolve, reject](auto managers, auto error) {
    if (!managers) return rejectPlainly(reject, std::move(error));
    auto manager = managers->empty() ? TunnelProviderManager::make() : managers->front();
    configureTunnelManager(*manager);
    manager->saveToPreferences([resolve, reject](auto error) {
      if (error) return rejectPlainly(reject, std::move(error));
      // Start from the saved copy of the profile.
      TunnelProviderManager::loadAllFromPreferences([resolve, reject](auto managers, auto error) {
        if (!managers) return rejectPlainly(reject, std::move(error));
        if (managers->empty()) return rejectPlainly(reject, std::nullopt);
        startOrStopTunnel(managers->front(), resolve, reject);
      });
    });
  });
}

void VPNManager::toggleVPN(bool enabled, PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  TunnelProviderManager::loadAllFromPreferences([enabled, resolve, reject](auto managers, auto error) {
    if (!managers) return rejectPlainly(reject, std::move(error));
    if (managers->empty()) return rejectPlainly(reject, std::nullopt);  // nothing to toggle; nothing is created
    auto manager = managers->front();
    manager->setEnabled(enabled);
    manager->setOnDemandEnabled(enabled);
    manager->setOnDemandRules({netext::OnDemandRuleConnect()});
    // A failed save is not reported: the tunnel follows the manager in memory.
    manager->saveToPreferences([manager, resolve, reject](auto) { startOrStopTunnel(manager, resolve, reject); });
  });
}

void VPNManager::isVPNProfileInstalled(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  TunnelProviderManager::loadAllFromPreferences([resolve, reject](auto managers, auto error) {
    if (!managers) return rejectPlainly(reject, std::move(error));
    resolve(!managers->empty());
  });
}

void VPNManager::isVPNRunning(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  TunnelProviderManager::loadAllFromPreferences([resolve, reject](auto managers, auto error) {
    if (!managers) return rejectPlainly(reject, std::move(error));
    resolve(!managers->empty() && managers->front()->connection()->status() == netext::VPNStatus::connected);
  });
}

}  // namespace capture
