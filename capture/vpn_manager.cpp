#include "capture/vpn_manager.h"

namespace capture {

// In the order the JavaScript side was built against.
std::vector<host::MethodRecord> VPNManager::methodRecords() const {
  using host::exportMethod;
  return {
      exportMethod("", "enableVPN:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::enableVPN),
      exportMethod("", "toggleVPN:(BOOL)enabled resolver:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::toggleVPN),
      exportMethod("", "isVPNProfileInstalled:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isVPNProfileInstalled),
      exportMethod("", "isVPNRunning:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isVPNRunning),
      exportMethod("", "toggleLocalDNS:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::toggleLocalDNS),
      exportMethod("", "isLocalDNSEnabled:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isLocalDNSEnabled),
      exportMethod("", "enableCapture:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::enableCapture),
  };
}

}  // namespace capture
