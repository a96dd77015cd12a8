#pragma once

#include "platform/uikit/geometry.h"

namespace uikit {

// Posted on the main thread through the default notification centre, with no
// sender. Will-change-frame carries a `foundation::UserInfo` whose
// `keyboardFrameEndUserInfoKey` entry is a `Rect` in screen coordinates.
inline constexpr const char* keyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* keyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* keyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

// The simulated keyboard: along the bottom of the main screen, the full width,
// 336 points high on a phone and 398 on a pad.
Rect simulatedKeyboardFrame();

void postKeyboardWillShow();  // will-change-frame with `simulatedKeyboardFrame`
void postKeyboardWillHide();

}  // namespace uikit
