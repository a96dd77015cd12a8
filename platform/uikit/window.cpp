/*
 * Shows the window and turns first-responder changes reported by View into log lines and keyboard
 * notifications.
 */
#include "platform/uikit/window.h"

#include "platform/uikit/keyboard.h"
#include "platform/uikit/text_input_view.h"
#include "platform/uikit/ui_log.h"

namespace uikit {
namespace {

void logFocus(const View& view, bool focused) {
  appendToUiLog({{"event", focused ? "becomeFirstResponder" : "resignFirstResponder"},
                 {"view", view.className()},
                 {"tag", view.hostTag ? nlohmann::json(*view.hostTag) : nlohmann::json()},
                 {"nativeID", view.nativeID}});
}

}  // namespace

void Window::makeKeyAndVisible() {
  if (rootViewController) {
    auto view = rootViewController->view();
    // Adding only when the view is not already a subview keeps repeated calls from adding it
    // again.
    if (view->superview().get() != this) addSubview(view);
  }
  visible_ = true;
}

void Window::responderBecame(View& view) {
  logFocus(view, true);
  // A text-input view posts will-show even if the keyboard is already up; any other view taking
  // focus hides a shown keyboard.
  if (dynamic_cast<TextInputView*>(&view)) {
    keyboardShown_ = true;
    postKeyboardWillShow();
  } else if (keyboardShown_) {
    keyboardShown_ = false;
    postKeyboardWillHide();
  }
}

void Window::responderResigned(View& view, bool switching) {
  logFocus(view, false);
  // During a handover the keyboard stays, and responderBecame then decides for the new view.
  if (!switching && keyboardShown_) {
    keyboardShown_ = false;
    postKeyboardWillHide();
  }
}

}  // namespace uikit
