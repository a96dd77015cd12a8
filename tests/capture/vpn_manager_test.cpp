/*
 * Tests the VPNManager host module: its registration, the shape and order of its exported method
 * records, and the switch methods that read and write the app group's defaults. Each switch call
 * goes through settle, which builds a new module, calls one method with counting resolve and
 * reject blocks, and hands back what it resolved with. Since every settle uses a new instance, any
 * toggle that a later call reads back must be kept outside the module itself.
 */
#include "capture/vpn_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "build_settings.h"
#include "platform/foundation/user_defaults.h"
#include "platform/host/method_declaration.h"
#include "platform/uikit/application.h"
#include "tests/support/temporary_device.h"

namespace capture {
namespace {

// The JavaScript side was built against this order.
const std::vector<std::string> methodOrder = {"enableVPN",
                                              "toggleVPN",
                                              "isVPNProfileInstalled",
                                              "createCACertAndKey",
                                              "isCertReady",
                                              "isCertInstalled",
                                              "isCertFullyTrusted",
                                              "isVPNRunning",
                                              "clearDb",
                                              "exportCsv",
                                              "exportHar",
                                              "exportCsvByAgents",
                                              "exportHarByAgents",
                                              "toggleLocalDNS",
                                              "isLocalDNSEnabled",
                                              "deleteHostGroup",
                                              "deleteAppGroup",
                                              "toggleBlockRequestUrl",
                                              "getBlockedRequestUrls",
                                              "overrideHttp",
                                              "deleteOverride",
                                              "getOverrides",
                                              "enableCapture"};

// The registration entry must already be present while the application has no delegate. It is
// found by className.
TEST(VPNManager, IsRegisteredAtLoadTimeBeforeAnyDelegateExists) {
  EXPECT_EQ(uikit::Application::sharedApplication().delegate(), nullptr);
  const auto& classes = host::registeredModuleClasses();
  auto it = std::find_if(classes.begin(), classes.end(), [](const auto& c) { return c.className == "VPNManager"; });
  ASSERT_NE(it, classes.end());
  EXPECT_EQ(it->moduleName, "");
  EXPECT_EQ(it->exportedName(), "VPNManager");
  EXPECT_FALSE(it->requiresMainQueueSetup);
  EXPECT_EQ(it->make()->methodQueue(), nullptr);
}

TEST(VPNManager, RecordsAreAsynchronousNamedBySelectorAndInTableOrder) {
  VPNManager module;
  std::vector<std::string> names;
  for (const auto& record : module.methodRecords()) {
    // Every record leaves jsName empty, so javaScriptName takes each name from the parsed
    // selector.
    EXPECT_EQ(record.jsName, "");
    EXPECT_FALSE(record.isSync);
    auto declaration = host::parseMethodDeclaration(record.declaration);
    ASSERT_TRUE(declaration) << record.declaration;
    names.push_back(host::javaScriptName(record.jsName, declaration->selector));
  }
  // expected keeps methodOrder's order but drops names the module lacks, so names must match it
  // exactly: an extra name, a repeat or a swap fails. Records enableVPN then toggleVPN pass;
  // toggleVPN then enableVPN fail.
  std::vector<std::string> expected;
  std::copy_if(methodOrder.begin(), methodOrder.end(), std::back_inserter(expected),
               [&](const auto& name) { return std::find(names.begin(), names.end(), name) != names.end(); });
  EXPECT_EQ(names, expected);
}

// Calls a switch method and gives what it resolved with.
host::Value settle(void (VPNManager::*method)(PromiseResolveBlock, PromiseRejectBlock)) {
  VPNManager module;
  host::Value result = "unsettled";
  int settled = 0;
  (module.*method)([&](host::Value value) { result = value, ++settled; },
                   [&](auto, auto, auto) { result = "rejected", ++settled; });
  // The call must settle exactly once before it returns. A method that settles later or twice
  // fails here, and a rejection comes back as the string "rejected".
  EXPECT_EQ(settled, 1);
  return result;
}

TEST(VPNManager, LocalDNSTogglesAndCaptureOnlyEverTurnsOn) {
  test_support::TemporaryDevice device;
  // Local DNS starts off. Each toggle resolves with null and flips what the next isLocalDNSEnabled
  // reads, even across new module instances.
  EXPECT_EQ(settle(&VPNManager::isLocalDNSEnabled), false);
  EXPECT_EQ(settle(&VPNManager::toggleLocalDNS), nullptr);
  EXPECT_EQ(settle(&VPNManager::isLocalDNSEnabled), true);
  EXPECT_EQ(settle(&VPNManager::toggleLocalDNS), nullptr);
  EXPECT_EQ(settle(&VPNManager::isLocalDNSEnabled), false);

  // enableCapture runs twice, yet the key read from the app group suite stays true, so the call
  // only sets the flag and never flips it.
  EXPECT_EQ(settle(&VPNManager::enableCapture), nullptr);
  EXPECT_EQ(settle(&VPNManager::enableCapture), nullptr);
  EXPECT_TRUE(
      foundation::UserDefaults::initWithSuiteName(build_settings::appGroupIdentifier)->boolForKey("capture_enabled"));
}

TEST(VPNManager, SwitchesResolveWithoutEffectWhenTheSuiteCannotBeOpened) {
  test_support::TemporaryDevice device;
  // A regular file takes the Preferences path under the device. With it in place the toggle still
  // resolves with null and the flag still reads false, so the write had no effect.
  std::ofstream(device.path() / "Preferences") << "not a directory";
  EXPECT_EQ(settle(&VPNManager::toggleLocalDNS), nullptr);
  EXPECT_EQ(settle(&VPNManager::isLocalDNSEnabled), false);
  EXPECT_EQ(settle(&VPNManager::enableCapture), nullptr);
}

}  // namespace
}  // namespace capture
