#include "platform/uikit/view_controller.h"

#include "platform/uikit/ui_log.h"

namespace uikit {

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
  presented_ = std::move(controller);
  appendToUiLog({{"event", "present"},
                 {"presenter", kind()},
                 {"controller", presented_->kind()},
                 {"animated", animated},
                 {"details", presented_->details()}});
  if (completion) completion();
}

}  // namespace uikit
