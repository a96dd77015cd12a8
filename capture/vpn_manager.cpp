/*
 * Builds the table through which the host bridge exposes VPNManager's promise methods to
 * JavaScript. Each record pairs an Objective-C style selector string, which names the call and its
 * argument types, with the member function it invokes. Every entry passes the same empty first
 * argument and false third argument. The records cover the tunnel profile, certificates, exports,
 * shared switches and rule-store methods declared on the class. A method declared there but left
 * out of this list has no record.
 */
#include "capture/vpn_manager.h"

namespace capture {

// In the order the JavaScript side was built against.
std::vector<host::MethodRecord> VPNManager::methodRecords() const {
  using host::exportMethod;
  // Selector argument types line up with the member's parameters in order. A BOOL becomes bool, an
  // NSString * becomes std::optional<std::string>, and an NSArray * becomes
  // std::optional<host::Array>, with the resolve and reject blocks last. A selector with no
  // leading argument starts with the resolve block, as in
  // enableVPN:(RCTPromiseResolveBlock)resolve. A selector with arguments names that block with
  // resolver:. For example, toggleVPN:(BOOL)enabled resolver: rejecter: pairs with toggleVPN(bool,
  // PromiseResolveBlock, PromiseRejectBlock).
  return {
      exportMethod("", "enableVPN:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                   &VPNManager::enableVPN),
      exportMethod(
          "", "toggleVPN:(BOOL)enabled resolver:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
          false, &VPNManager::toggleVPN),
      exportMethod("", "isVPNProfileInstalled:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isVPNProfileInstalled),
      exportMethod("", "createCACertAndKey:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::createCACertAndKey),
      exportMethod("", "isCertReady:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                   &VPNManager::isCertReady),
      exportMethod("", "isCertInstalled:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                   &VPNManager::isCertInstalled),
      exportMethod("", "isCertFullyTrusted:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isCertFullyTrusted),
      exportMethod("", "isVPNRunning:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                   &VPNManager::isVPNRunning),
      exportMethod("", "clearDb:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                   &VPNManager::clearDb),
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
      exportMethod("", "toggleLocalDNS:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                   &VPNManager::toggleLocalDNS),
      exportMethod("", "isLocalDNSEnabled:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::isLocalDNSEnabled),
      exportMethod("",
                   "deleteHostGroup:(NSString *)host resolver:(RCTPromiseResolveBlock)resolve "
                   "rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::deleteHostGroup),
      exportMethod("",
                   "deleteAppGroup:(NSArray *)host resolver:(RCTPromiseResolveBlock)resolve "
                   "rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::deleteAppGroup),
      exportMethod("",
                   "toggleBlockRequestUrl:(NSString *)url resolver:(RCTPromiseResolveBlock)resolve "
                   "rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::toggleBlockRequestUrl),
      exportMethod("", "getBlockedRequestUrls:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::getBlockedRequestUrls),
      exportMethod("",
                   "overrideHttp:(NSString *)method url:(NSString *)url httpString:(NSString *)httpString "
                   "type:(NSString *)type resolver:(RCTPromiseResolveBlock)resolve "
                   "rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::overrideHttp),
      exportMethod("",
                   "deleteOverride:(NSString *)method url:(NSString *)url type:(NSString *)type "
                   "resolver:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                   false, &VPNManager::deleteOverride),
      exportMethod("", "getOverrides:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                   &VPNManager::getOverrides),
      exportMethod("", "enableCapture:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                   &VPNManager::enableCapture),
  };
}

}  // namespace capture
