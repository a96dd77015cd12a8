#include "platform/host/app_delegate_base.h"

namespace host {

std::optional<foundation::URL> AppDelegateBase::sourceURLForBridge(const Bridge*) const { return bundleURL(); }

bool AppDelegateBase::didFinishLaunchingWithOptions(uikit::Application&,
                                                    const std::optional<uikit::LaunchOptions>& launchOptions) {
  launchOptions_ = launchOptions;
  window_ = std::make_shared<uikit::Window>();
  window_->rootViewController = std::make_shared<uikit::ViewController>();
  window_->makeKeyAndVisible();
  bridge_ = std::make_unique<Bridge>(sourceURLForBridge(nullptr), registeredModuleClasses());
  if (bridge_->loadBundle()) bridge_->runApplication(moduleName, initialProps);
  return true;
}

}  // namespace host
