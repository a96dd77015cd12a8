/*
 * Sets the module name, a new dependency provider and empty initial properties before handing
 * launch on to the base delegate, and answers every bundle request with the main.jsbundle resource
 * of the main bundle.
 */
#include "app/app_delegate.h"

#include "platform/foundation/bundle.h"

bool AppDelegate::didFinishLaunchingWithOptions(uikit::Application& application,
                                                const std::optional<uikit::LaunchOptions>& launchOptions) {
  moduleName = "Bramblecourt";
  dependencyProvider = std::make_shared<host::DependencyProvider>();
  initialProps = host::Value::object();
  return AppDelegateBase::didFinishLaunchingWithOptions(application, launchOptions);
}

std::optional<foundation::URL> AppDelegate::bundleURL() const {
  return foundation::Bundle::mainBundle().URLForResource("main", "jsbundle");
}

// The bridge argument is ignored, so the bridge loads the same resource as bundleURL.
std::optional<foundation::URL> AppDelegate::sourceURLForBridge(const host::Bridge*) const { return bundleURL(); }
