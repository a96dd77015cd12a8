/*
 * Reads and writes two flags in the app-group defaults suite. If the suite cannot be opened,
 * writes are skipped, the read reports false, and every method still resolves.
 */
#include "build_settings.h"
#include "capture/vpn_manager.h"
#include "platform/foundation/user_defaults.h"

// The two switches the tunnel extension reads from the shared defaults suite.
namespace capture {
namespace {

constexpr const char* localDNSFlagKey = "localDNSFlag";
constexpr const char* captureEnabledKey = "capture_enabled";

std::optional<foundation::UserDefaults> sharedDefaults() {
  return foundation::UserDefaults::initWithSuiteName(build_settings::appGroupIdentifier);
}

}  // namespace

void VPNManager::toggleLocalDNS(PromiseResolveBlock resolve, PromiseRejectBlock) {
  auto defaults = sharedDefaults();
  if (defaults) {
    // This flips the stored value, and an unset key reads false, so the first toggle stores true.
    // Calling synchronize afterwards flushes the change.
    defaults->setBool(!defaults->boolForKey(localDNSFlagKey), localDNSFlagKey);
    defaults->synchronize();
  }
  resolve(nullptr);
}

void VPNManager::isLocalDNSEnabled(PromiseResolveBlock resolve, PromiseRejectBlock) {
  auto defaults = sharedDefaults();
  resolve(defaults ? defaults->boolForKey(localDNSFlagKey) : false);
}

void VPNManager::enableCapture(PromiseResolveBlock resolve, PromiseRejectBlock) {
  // This only ever sets true, and nothing here clears it; unlike the DNS toggle, no synchronize
  // follows.
  if (auto defaults = sharedDefaults()) defaults->setBool(true, captureEnabledKey);
  resolve(nullptr);
}

}  // namespace capture
