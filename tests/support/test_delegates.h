#pragma once

#include <memory>
#include <optional>

#include "platform/uikit/application.h"

namespace test_support {

// An application delegate that answers `window` with the given one.
class DelegateWithWindow : public uikit::ApplicationDelegate {
 public:
  explicit DelegateWithWindow(std::shared_ptr<uikit::Window> window) : window_(std::move(window)) {}
  bool didFinishLaunchingWithOptions(uikit::Application&, const std::optional<uikit::LaunchOptions>&) override {
    return true;
  }
  bool respondsToWindow() const override { return true; }
  std::shared_ptr<uikit::Window> window() const override { return window_; }

 private:
  std::shared_ptr<uikit::Window> window_;
};

// An application delegate without the optional `window`.
class WindowlessDelegate : public uikit::ApplicationDelegate {
 public:
  bool didFinishLaunchingWithOptions(uikit::Application&, const std::optional<uikit::LaunchOptions>&) override {
    return true;
  }
};

// A window whose root view controller presents.
inline std::shared_ptr<uikit::Window> windowWithRootViewController() {
  auto window = std::make_shared<uikit::Window>();
  window->rootViewController = std::make_shared<uikit::ViewController>();
  return window;
}

}  // namespace test_support
