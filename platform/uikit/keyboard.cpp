/*
 * Places the simulated keyboard along the bottom of the main screen and posts its show and hide
 * notifications through the default centre.
 */
#include "platform/uikit/keyboard.h"

#include "platform/foundation/notification_center.h"
#include "platform/uikit/device.h"

namespace uikit {

Rect simulatedKeyboardFrame() {
  Rect screen = Screen::mainScreen().bounds();
  double height = Device::currentDevice().userInterfaceIdiom() == UserInterfaceIdiom::pad ? 398 : 336;
  // On a phone the 390 by 844 screen gives origin (0, 508) and size 390 by 336; on a pad 820 by
  // 1180 gives origin (0, 782), 820 by 398.
  return {{0, screen.maxY() - height}, {screen.width(), height}};
}

void postKeyboardWillShow() {
  foundation::UserInfo userInfo{{keyboardFrameEndUserInfoKey, simulatedKeyboardFrame()}};
  foundation::NotificationCenter::defaultCenter().postNotificationName(keyboardWillChangeFrameNotification, nullptr,
                                                                       std::move(userInfo));
}

void postKeyboardWillHide() {
  foundation::NotificationCenter::defaultCenter().postNotificationName(keyboardWillHideNotification, nullptr);
}

}  // namespace uikit
