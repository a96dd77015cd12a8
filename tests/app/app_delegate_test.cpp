#include "app/app_delegate.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "tests/support/temporary_device.h"

namespace {

// An app bundle directory of its own, set as BRAMBLECOURT_BUNDLE_DIR while it lives.
class TemporaryBundle {
 public:
  explicit TemporaryBundle(const std::filesystem::path& root) : path_(root / "bundle") {
    std::filesystem::create_directories(path_);
    ::setenv("BRAMBLECOURT_BUNDLE_DIR", path_.c_str(), 1);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct OverridingDelegate : AppDelegate {
  std::optional<foundation::URL> bundleURL() const override { return foundation::URL::fileURLWithPath("/elsewhere"); }
};

TEST(AppDelegate, BothURLQueriesAnswerTheShippedBundleOrNothing) {
  test_support::TemporaryDevice device;
  TemporaryBundle bundle(device.path());
  AppDelegate delegate;
  EXPECT_FALSE(delegate.bundleURL());
  EXPECT_FALSE(delegate.sourceURLForBridge(nullptr));

  std::ofstream(bundle.path() / "main.jsbundle") << "";
  ASSERT_TRUE(delegate.bundleURL());  // looked up anew: no cached absence
  EXPECT_EQ(delegate.bundleURL()->path(), bundle.path() / "main.jsbundle");
  EXPECT_EQ(delegate.sourceURLForBridge(nullptr), delegate.bundleURL());

  OverridingDelegate overriding;
  EXPECT_EQ(overriding.sourceURLForBridge(nullptr)->path(), "/elsewhere");
}

TEST(AppDelegate, LaunchWritesTheHostSettingsAndHandsTheOptionsOn) {
  test_support::TemporaryDevice device;
  TemporaryBundle bundle(device.path());
  std::ofstream(bundle.path() / "main.jsbundle") << "Host.registerRoot('Bramblecourt', () => {});";
  for (const auto& options :
       {std::optional<uikit::LaunchOptions>(), std::optional<uikit::LaunchOptions>({{"url", "x"}})}) {
    AppDelegate delegate;
    EXPECT_TRUE(delegate.didFinishLaunchingWithOptions(uikit::Application::sharedApplication(), options));
    EXPECT_EQ(delegate.moduleName, "Bramblecourt");
    EXPECT_NE(delegate.dependencyProvider, nullptr);
    EXPECT_EQ(delegate.initialProps, host::Value::object());
    EXPECT_EQ(delegate.receivedLaunchOptions(), options);
    ASSERT_TRUE(delegate.window());
    EXPECT_NE(delegate.window()->rootViewController, nullptr);
  }
}

}  // namespace
