#pragma once

#include "platform/host/app_delegate_base.h"

// The application delegate: the launch settings of the host, and the shipped
// bundle as the only bundle location.
class AppDelegate : public host::AppDelegateBase {
 public:
  AppDelegate() = default;

  bool didFinishLaunchingWithOptions(uikit::Application& application,
                                     const std::optional<uikit::LaunchOptions>& launchOptions) override;
  std::optional<foundation::URL> bundleURL() const override;
  std::optional<foundation::URL> sourceURLForBridge(const host::Bridge* bridge) const override;
};
