/*
 * Answers process questions from the simulated device's settings through one lazily made instance.
 */
#include "platform/foundation/process_info.h"

#include "platform/foundation/simulated_device.h"

namespace foundation {

ProcessInfo& ProcessInfo::processInfo() {
  static ProcessInfo info;
  return info;
}

bool ProcessInfo::isiOSAppOnMac() const { return SimulatedDevice::setting("iOSAppOnMac", false); }

}  // namespace foundation
