#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/bridge_module.h"
#include "platform/host/promise.h"

namespace capture {

using host::PromiseRejectBlock;
using host::PromiseResolveBlock;

// Every rejection of the module carries no code and no message; only tunnel
// operations pass the platform's error on.
inline void rejectPlainly(const PromiseRejectBlock& reject, std::optional<foundation::Error> error = std::nullopt) {
  reject(std::nullopt, std::nullopt, std::move(error));
}

// The capture-control module the JavaScript side calls. It keeps no state
// between calls: each works only from its arguments, the shared container and
// the shared defaults.
class VPNManager : public host::BridgeModule {
 public:
  static std::string moduleName() { return ""; }
  static bool requiresMainQueueSetup() { return false; }

  std::vector<host::MethodRecord> methodRecords() const override;

  void enableVPN(PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void toggleVPN(bool enabled, PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void isVPNProfileInstalled(PromiseResolveBlock resolve, PromiseRejectBlock reject);

  void createCACertAndKey(PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void isCertReady(PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void isCertInstalled(PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void isCertFullyTrusted(PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void isVPNRunning(PromiseResolveBlock resolve, PromiseRejectBlock reject);

  void clearDb(PromiseResolveBlock resolve, PromiseRejectBlock reject);

  // Exports: a rejection carries nothing; a written file is shared from the main queue.
  void exportCsv(std::optional<std::string> host, PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void exportHar(std::optional<std::string> host, PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void exportCsvByAgents(std::optional<host::Array> userAgents, PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void exportHarByAgents(std::optional<host::Array> userAgents, PromiseResolveBlock resolve, PromiseRejectBlock reject);

  void toggleLocalDNS(PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void isLocalDNSEnabled(PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void deleteHostGroup(std::optional<std::string> host, PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void deleteAppGroup(std::optional<host::Array> host, PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void toggleBlockRequestUrl(std::optional<std::string> url, PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void getBlockedRequestUrls(PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void overrideHttp(std::optional<std::string> method, std::optional<std::string> url,
                    std::optional<std::string> httpString, std::optional<std::string> type, PromiseResolveBlock resolve,
                    PromiseRejectBlock reject);
  void deleteOverride(std::optional<std::string> method, std::optional<std::string> url,
                      std::optional<std::string> type, PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void getOverrides(PromiseResolveBlock resolve, PromiseRejectBlock reject);
  void enableCapture(PromiseResolveBlock resolve, PromiseRejectBlock reject);
};

}  // namespace capture
