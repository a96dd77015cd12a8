/*
 * Records the controller a controller presents, logs each presentation, and creates a controller's
 * root view lazily.
 */
#include "platform/uikit/view_controller.h"

#include "platform/uikit/device.h"
#include "platform/uikit/ui_log.h"

namespace uikit {

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
  // Replaces any previously presented controller; `animated` only goes to the log, and the
  // completion runs before this returns.
  presented_ = std::move(controller);
  appendToUiLog({{"event", "present"},
                 {"presenter", kind()},
                 {"controller", presented_->kind()},
                 {"animated", animated},
                 {"details", presented_->details()}});
  if (completion) completion();
}

std::shared_ptr<View> ViewController::view() {
  // The view is created once and the same one is returned on later calls.
  if (!view_) view_ = std::make_shared<View>(Screen::mainScreen().bounds());
  return view_;
}

}  // namespace uikit
