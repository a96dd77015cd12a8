#pragma once

#include <memory>

#include "platform/uikit/view.h"
#include "platform/uikit/view_controller.h"

namespace uikit {

// The window: the top of a view hierarchy, with its root view controller and
// its first responder. A change of first responder is appended to
// BRAMBLECOURT_UI_LOG; a text-input view becoming first responder posts the
// keyboard's will-change-frame, and the last one resigning its will-hide.
class Window : public View {
 public:
  using View::View;
  std::string className() const override { return "UIWindow"; }

  std::shared_ptr<ViewController> rootViewController;
  // Shows the window with the root view controller's view in it.
  void makeKeyAndVisible();
  bool isKeyWindow() const { return visible_; }

  View* firstResponder() const { return firstResponder_.lock().get(); }

 private:
  friend class View;
  void responderBecame(View& view);
  // `switching`: another view is about to take over, so the keyboard stays.
  void responderResigned(View& view, bool switching);

  bool visible_ = false;
  std::weak_ptr<View> firstResponder_;
  bool switching_ = false;  // one responder is handing over to another
  bool keyboardShown_ = false;
};

}  // namespace uikit
