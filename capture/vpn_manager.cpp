#include "capture/vpn_manager.h"

namespace capture {

// In the order the JavaScript side was built against.
std::vector<host::MethodRecord> VPNManager::methodRecords() const {
  using host::exportMethod;
  return {
      exportMethod("", "createCACertAndKey:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::createCACertAndKey),
      exportMethod("", "isCertReady:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isCertReady),
      exportMethod("", "isCertInstalled:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isCertInstalled),
      exportMethod("", "isCertFullyTrusted:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isCertFullyTrusted),
      exportMethod("",
                   "exportCsv:(NSString *)host resolver:(RCTPromiseResolveBlock)resolve "
                   "rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::exportCsv),
      exportMethod("",
                   "exportHar:(NSString *)host resolver:(RCTPromiseResolveBlock)resolve "
                   "rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::exportHar),
      exportMethod("",
                   "exportCsvByAgents:(NSArray *)userAgents resolver:(RCTPromiseResolveBlock)resolve "
                   "rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::exportCsvByAgents),
      exportMethod("",
                   "exportHarByAgents:(NSArray *)userAgents resolver:(RCTPromiseResolveBlock)resolve "
                   "rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::exportHarByAgents),
      exportMethod("", "toggleLocalDNS:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::toggleLocalDNS),
      exportMethod("", "isLocalDNSEnabled:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isLocalDNSEnabled),
      exportMethod("", "enableCapture:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::enableCapture),
  };
}

}  // namespace capture
