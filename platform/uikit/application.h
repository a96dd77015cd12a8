#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeinfo>

#include "platform/uikit/window.h"

namespace uikit {

class Application;
using LaunchOptions = nlohmann::json;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual bool didFinishLaunchingWithOptions(Application& application,
                                             const std::optional<LaunchOptions>& launchOptions) = 0;
  // The optional `window` property: a delegate that has none answers false.
  virtual bool respondsToWindow() const { return false; }
  virtual std::shared_ptr<Window> window() const { return nullptr; }
};

class Application {
 public:
  static Application& sharedApplication();
  ApplicationDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(std::unique_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  Application() = default;
  std::unique_ptr<ApplicationDelegate> delegate_;
};

// Delegate classes by their runtime name, for `UIApplicationMain`.
using DelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;
void registerDelegateClass(const std::string& name, DelegateFactory factory);

// The runtime name of a class: its name as the compiler spells it.
std::string classNameFromTypeName(const char* mangledName);
template <typename T>
std::string NSStringFromClass() {
  std::string name = classNameFromTypeName(typeid(T).name());
  registerDelegateClass(name, [] { return std::make_unique<T>(); });
  return name;
}

// Makes the application and its delegate (by class name), delivers the launch
// and runs the main run loop; returns the status the run ended with.
int UIApplicationMain(int argc, char** argv, const std::optional<std::string>& principalClassName,
                      const std::optional<std::string>& delegateClassName);

}  // namespace uikit
