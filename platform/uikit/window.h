#pragma once

#include <memory>

#include "platform/uikit/view_controller.h"

namespace uikit {

class Window {
 public:
  std::shared_ptr<ViewController> rootViewController;
  void makeKeyAndVisible() { visible_ = true; }
  bool isKeyWindow() const { return visible_; }

 private:
  bool visible_ = false;
};

}  // namespace uikit
