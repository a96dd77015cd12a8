/*
 * Builds the launch scene: the window, the root view controller, and a root view registered with a
 * freshly made bridge. It then loads the bundle and runs the named module only if loading
 * succeeds.
 */
#include "platform/host/app_delegate_base.h"

#include "platform/uikit/device.h"

namespace host {

std::optional<foundation::URL> AppDelegateBase::sourceURLForBridge(const Bridge*) const { return bundleURL(); }

bool AppDelegateBase::didFinishLaunchingWithOptions(uikit::Application&,
                                                    const std::optional<uikit::LaunchOptions>& launchOptions) {
  launchOptions_ = launchOptions;
  auto screen = uikit::Screen::mainScreen().bounds();
  window_ = std::make_shared<uikit::Window>(screen);
  window_->rootViewController = std::make_shared<uikit::ViewController>();
  auto rootView = std::make_shared<uikit::View>(screen);
  window_->rootViewController->view()->addSubview(rootView);
  window_->makeKeyAndVisible();
  // Passed null because no bridge exists yet. The default returns `bundleURL()`.
  bridge_ = std::make_unique<Bridge>(sourceURLForBridge(nullptr), registeredModuleClasses());
  bridge_->uiManager()->registerRootView(Bridge::applicationRootTag, rootView);
  // The launch reports success even when the bundle fails to load.
  if (bridge_->loadBundle()) bridge_->runApplication(moduleName, initialProps);
  return true;
}

}  // namespace host
