#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/url.h"
#include "platform/host/bridge.h"
#include "platform/host/dependency_provider.h"
#include "platform/host/value.h"
#include "platform/uikit/application.h"

namespace host {

// The host's application-delegate base: at launch it builds the bridge from
// the bundle location, the window, the root view controller and root view
// (registered under the bridge's `applicationRootTag`), and runs the root component named `moduleName`.
class AppDelegateBase : public uikit::ApplicationDelegate {
 public:
  std::string moduleName;
  std::shared_ptr<DependencyProvider> dependencyProvider;
  Value initialProps = Value::object();

  bool didFinishLaunchingWithOptions(uikit::Application& application,
                                     const std::optional<uikit::LaunchOptions>& launchOptions) override;

  virtual std::optional<foundation::URL> bundleURL() const { return std::nullopt; }
  virtual std::optional<foundation::URL> sourceURLForBridge(const Bridge* bridge) const;

  bool respondsToWindow() const override { return true; }
  std::shared_ptr<uikit::Window> window() const override { return window_; }
  Bridge* bridge() const { return bridge_.get(); }
  // What the last launch received, for those who check the hand-over.
  const std::optional<uikit::LaunchOptions>& receivedLaunchOptions() const { return launchOptions_; }

 private:
  std::shared_ptr<uikit::Window> window_;
  std::unique_ptr<Bridge> bridge_;
  std::optional<uikit::LaunchOptions> launchOptions_;
};

}  // namespace host
