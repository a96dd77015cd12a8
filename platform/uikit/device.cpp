/*
 * Reads the idiom from the simulated device's "idiom" setting on every call and derives the main
 * screen's bounds from it.
 */
#include "platform/uikit/device.h"

#include <string>

#include "platform/foundation/simulated_device.h"

namespace uikit {

Device& Device::currentDevice() {
  static Device device;
  return device;
}

UserInterfaceIdiom Device::userInterfaceIdiom() const {
  // A missing setting and any value other than "pad" both give phone.
  return foundation::SimulatedDevice::setting<std::string>("idiom", "phone") == "pad" ? UserInterfaceIdiom::pad
                                                                                      : UserInterfaceIdiom::phone;
}

Screen& Screen::mainScreen() {
  static Screen screen;
  return screen;
}

// Portrait sizes of a current phone and pad.
Rect Screen::bounds() const {
  if (Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::pad) return {{0, 0}, {820, 1180}};
  return {{0, 0}, {390, 844}};
}

}  // namespace uikit
