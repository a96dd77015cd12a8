/*
 * Drives VPNManager's tunnel calls against the test network-extension layer, checking the profile
 * they save and how their promise blocks settle. Each test uses its own TemporaryDevice, and
 * PromiseProbe counts the settlements and reports whether the blocks were released. The later
 * tests change the tunnel's status after a call has settled, or flood status notifications while
 * calls settle at once, and require exactly one settlement per call and no observer left behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "build_settings.h"
#include "capture/tunnel_control.h"
#include "capture/vpn_manager.h"
#include "tests/capture/tunnel_test_support.h"
#include "tests/support/temporary_device.h"

namespace capture {
namespace {

using namespace capture::testing;
using foundation::NotificationCenter;
using netext::VPNStatus;

// A profile with different values is saved first. enableVPN must leave exactly one profile,
// rewritten with every value checked below.
TEST(EnableVPN, WritesTheWholeProfileOverWhatWasSaved) {
  test_support::TemporaryDevice device;
  auto old = netext::TunnelProviderManager::make();
  old->setLocalizedDescription("Old");
  old->setProtocolConfiguration(netext::TunnelProviderProtocol{"com.example.old", "Old", true, std::nullopt});
  // Saving completes asynchronously; waiting on the promise makes sure the old profile is stored
  // before enableVPN loads it.
  std::promise<void> saved;
  old->saveToPreferences([&](auto) { saved.set_value(); });
  saved.get_future().wait();

  PromiseProbe probe;
  VPNManager().enableVPN(probe.resolveBlock(), probe.rejectBlock());
  ASSERT_TRUE(probe.wait());
  auto managers = loadAllManagers();
  ASSERT_EQ(managers.size(), 1u);
  const auto& profile = *managers.front();
  EXPECT_EQ(profile.localizedDescription(), "Bramblecourt");
  ASSERT_TRUE(profile.protocolConfiguration());
  EXPECT_EQ(profile.protocolConfiguration()->providerBundleIdentifier, build_settings::tunnelProviderBundleIdentifier);
  EXPECT_EQ(profile.protocolConfiguration()->serverAddress, "Bramblecourt");
  EXPECT_FALSE(profile.protocolConfiguration()->disconnectOnSleep);
  EXPECT_EQ(profile.protocolConfiguration()->providerConfiguration, nlohmann::json::object_t{});
  EXPECT_TRUE(profile.isOnDemandEnabled());
  EXPECT_EQ(profile.onDemandRules().size(), 1u);
  EXPECT_TRUE(profile.isEnabled());
}

TEST(EnableVPN, ProfileCountsAsInstalledBeforeTheTunnelRuns) {
  test_support::TemporaryDevice device;
  // A 600000 ms connect delay keeps the tunnel connecting for the whole test.
  std::ofstream(device.path() / "device.json") << R"({"vpnConnectDelayMs": 600000})";
  std::promise<void> connecting;
  std::atomic<bool> once = false;
  auto token = NotificationCenter::defaultCenter().addObserverForName(netext::VPNStatusDidChangeNotification, nullptr,
                                                                      nullptr, [&](const auto&) {
                                                                        // `once` lets only the first status change set the
                                                                        // promise, because a second set_value on a
                                                                        // std::promise throws.
                                                                        if (!once.exchange(true))
                                                                          connecting.set_value();
                                                                      });
  PromiseProbe enabling;
  VPNManager().enableVPN(enabling.resolveBlock(), enabling.rejectBlock());
  connecting.get_future().wait();
  NotificationCenter::defaultCenter().removeObserver(token);

  PromiseProbe installed, running;
  VPNManager().isVPNProfileInstalled(installed.resolveBlock(), installed.rejectBlock());
  VPNManager().isVPNRunning(running.resolveBlock(), running.rejectBlock());
  // The profile already counts as installed, the tunnel is not yet running, and enabling has not
  // settled.
  EXPECT_EQ(installed.wait()->value, true);
  EXPECT_EQ(running.wait()->value, false);
  EXPECT_EQ(enabling.settleCount(), 0) << "settled before the tunnel was connected";
}

TEST(TunnelCall, StatusChangesAfterSettlingSettleNothingAndReleaseNothingMore) {
  test_support::TemporaryDevice device;
  PromiseProbe enabling;
  VPNManager().enableVPN(enabling.resolveBlock(), enabling.rejectBlock());
  ASSERT_TRUE(enabling.wait());

  PromiseProbe again;  // connected and enabled: settles at once
  VPNManager().enableVPN(again.resolveBlock(), again.rejectBlock());
  ASSERT_TRUE(again.wait());
  auto manager = loadFirstManager();
  // Stopping the tunnel posts more status changes after both calls have settled. drainLayerQueue
  // lets any queued observer run before the counts are read.
  manager->connection()->stopVPNTunnel();
  ASSERT_TRUE(waitForStatus(*manager->connection(), VPNStatus::disconnected));
  drainLayerQueue();
  EXPECT_EQ(enabling.settleCount(), 1);
  EXPECT_EQ(again.settleCount(), 1);
  EXPECT_TRUE(enabling.blocksReleased());
  EXPECT_TRUE(again.blocksReleased());
}

// The call's observer runs on the posting thread here, so a notification can
// reach it while the call settles itself at once (the tunnel is already
// connected): exactly one of the two must settle, and the observer must go.
TEST(TunnelCall, ObserverRacingTheImmediateSettleSettlesExactlyOnce) {
  test_support::TemporaryDevice device;
  PromiseProbe enabling;
  VPNManager().enableVPN(enabling.resolveBlock(), enabling.rejectBlock());
  ASSERT_TRUE(enabling.wait());
  auto manager = loadFirstManager();
  ASSERT_EQ(manager->connection()->status(), VPNStatus::connected);

  std::atomic<bool> stop = false;
  std::vector<std::jthread> posters;
  // Three threads post status notifications for this connection without pause while the calls
  // below settle at once.
  for (int i = 0; i < 3; ++i) {
    posters.emplace_back([&] {
      while (!stop.load()) {
        NotificationCenter::defaultCenter().postNotificationName(netext::VPNStatusDidChangeNotification,
                                                                 manager->connection().get());
      }
    });
  }
  std::vector<PromiseProbe> probes(3000);
  for (auto& probe : probes) startOrStopTunnel(manager, probe.resolveBlock(), probe.rejectBlock());
  stop = true;
  // Clearing the jthreads joins them, after `stop` was set, so no notification is posted once the
  // checks begin.
  posters.clear();

  for (auto& probe : probes) {
    auto settlement = probe.wait();
    // Every call resolves with null, whether the call itself or a racing notification settled it.
    ASSERT_TRUE(settlement && settlement->resolved && settlement->value.is_null());
    ASSERT_EQ(probe.settleCount(), 1);
    ASSERT_TRUE(probe.blocksReleased()) << "an observer outlived its call";
  }
}

}  // namespace
}  // namespace capture
