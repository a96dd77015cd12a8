#include "capture/vpn_manager.h"

// Runs before main, so the host finds the class however early it looks.
namespace {
const bool registered = [] {
  host::registerModuleClass(host::moduleClass<capture::VPNManager>("VPNManager"));
  return true;
}();
}  // namespace
