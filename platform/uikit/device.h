#pragma once

#include "platform/uikit/geometry.h"

namespace uikit {

enum class UserInterfaceIdiom { phone, pad };

// The device the app runs on, from device.json ("idiom": "phone" or "pad").
class Device {
 public:
  static Device& currentDevice();
  UserInterfaceIdiom userInterfaceIdiom() const;

 private:
  Device() = default;
};

// The main screen: its bounds follow the idiom, in points.
class Screen {
 public:
  static Screen& mainScreen();
  Rect bounds() const;

 private:
  Screen() = default;
};

}  // namespace uikit
