#pragma once

namespace foundation {

class ProcessInfo {
 public:
  static ProcessInfo& processInfo();
  // Whether the iPhone or iPad app runs on a Mac (device.json "iOSAppOnMac").
  bool isiOSAppOnMac() const;

 private:
  ProcessInfo() = default;
};

}  // namespace foundation
