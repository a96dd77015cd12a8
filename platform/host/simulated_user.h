#pragma once

#include <cstdint>
#include <string>

#include "platform/host/ui_manager.h"
#include "platform/host/value.h"

namespace host {

// What `Host.ui.simulate` does: acts on the view of `tag` as the device's
// user would, key by key of `action`, in order, on the main thread:
//   {focus: true|false}   the view's text input becomes (or resigns) first responder
//   {type: "abc"}         keyboard input at the insertion point, one code point at a
//                         time ("\n" and "\t" are the return and tab keys)
//   {deleteBackward: n}   the delete key n times
//   {select: [location, length]}   the selection, in UTF-16 code units
//   {tap: [group, item]}, {pick: [group, item, index]}   on the view's keyboard toolbar
// The keyboard reaches `View::simulatedTextInput()` and only while it is first
// responder; taps reach `View::keyboardToolbar()`. What cannot be done (no view,
// no text input, not focused, no toolbar or item, a malformed action) prints one
// line and does nothing more; a disabled item does nothing.
void simulateUserAction(UIManager& ui, std::int64_t tag, const Value& action);

// What `Host.ui.postKeyboard` does: posts the keyboard's "willChangeFrame" or
// "willHide" notification. An object's members become the user information,
// "endFrame" under the platform's end-frame key, as a `uikit::Rect` when it is
// {x, y, width, height} of numbers; any other value is passed on as a `Value`,
// and null or none gives no user information. Another kind prints one line.
void postKeyboardNotification(const std::string& kind, const Value& userInfo);

}  // namespace host
