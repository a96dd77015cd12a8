/*
 * Tests the VPN connection of a saved tunnel profile: a start posts two status changes ending in
 * connected, a stop posts two ending in disconnected, and every loaded copy of one profile sees
 * the same tunnel. A scripted failure ends in disconnected, while a refused or unsaved start
 * returns an error and leaves the status as it was. Each test builds a temporary device, whose
 * device.json can script failures, then saves a manager so its connection has a profile. A
 * StatusNotifications is always created before the call under test, so no change can be posted
 * before its observer is in place.
 */
#include "platform/netext/vpn_connection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>

#include "platform/foundation/notification_center.h"
#include "platform/netext/tunnel_provider_manager.h"
#include "tests/support/temporary_device.h"

namespace netext {
namespace {

using foundation::NotificationCenter;

// Blocks until the save callback runs, so the profile exists before a test touches its connection;
// capturing the promise by reference holds only because this function waits on it.
std::shared_ptr<TunnelProviderManager> savedManager() {
  auto manager = TunnelProviderManager::make();
  manager->setEnabled(true);
  std::promise<void> saved;
  manager->saveToPreferences([&](auto error) {
    EXPECT_FALSE(error);
    saved.set_value();
  });
  saved.get_future().wait();
  return manager;
}

std::shared_ptr<TunnelProviderManager> loadFirst() {
  std::promise<std::shared_ptr<TunnelProviderManager>> loaded;
  // at(0) throws std::out_of_range on an empty list, so a load that finds no saved profile fails
  // loudly instead of giving a null manager.
  TunnelProviderManager::loadAllFromPreferences([&](std::optional<TunnelProviderManager::Managers> managers, auto) {
    loaded.set_value(managers.value_or(TunnelProviderManager::Managers{}).at(0));
  });
  return loaded.get_future().get();
}

// Waits for a number of status notifications posted for one connection and
// gives the status once the last one has arrived.
class StatusNotifications {
 public:
  // The observer only listens to this one connection object, and seen_ is atomic so the count
  // holds if notifications arrive on another thread.
  StatusNotifications(const VPNConnection& connection, int expected) : expected_(expected) {
    token_ = NotificationCenter::defaultCenter().addObserverForName(
        VPNStatusDidChangeNotification, &connection, nullptr, [this, &connection](const auto& notification) {
          EXPECT_EQ(notification.object, &connection);
          // Only the notification that makes the count equal expected_ sets the promise, so it is
          // set once; with expected 2, the first makes seen_ 1, the second makes it 2 and records
          // the status then.
          if (++seen_ == expected_) done_.set_value(connection.status());
        });
  }
  ~StatusNotifications() { NotificationCenter::defaultCenter().removeObserver(token_); }

  // Blocks until the expected count arrives; a second call would throw, since a promise's future
  // can be taken only once.
  VPNStatus finalStatus() { return done_.get_future().get(); }

 private:
  int expected_;
  std::atomic<int> seen_ = 0;
  std::promise<VPNStatus> done_;
  NotificationCenter::ObserverToken token_ = 0;
};

TEST(VPNConnection, StartConnectsAndStopDisconnectsPostingEachChange) {
  test_support::TemporaryDevice device;
  auto manager = savedManager();
  auto& connection = *manager->connection();
  {
    // Right after the call the status already reads connecting; connected is what the second
    // change finds.
    StatusNotifications changes(connection, 2);
    std::optional<foundation::Error> error;
    EXPECT_TRUE(connection.startVPNTunnelAndReturnError(error));
    EXPECT_FALSE(error);
    EXPECT_EQ(connection.status(), VPNStatus::connecting);
    EXPECT_EQ(changes.finalStatus(), VPNStatus::connected);
  }
  {
    StatusNotifications changes(connection, 2);
    connection.stopVPNTunnel();
    EXPECT_EQ(connection.status(), VPNStatus::disconnecting);
    EXPECT_EQ(changes.finalStatus(), VPNStatus::disconnected);
  }
}

TEST(VPNConnection, EveryConnectionOfTheProfileSeesTheSameTunnel) {
  test_support::TemporaryDevice device;
  auto saved = savedManager();
  auto copy = loadFirst();
  // Both observers are in place before the start, on two distinct connection objects, so a start
  // through the loaded copy must reach the saved manager's connection too.
  StatusNotifications savedChanges(*saved->connection(), 2);
  StatusNotifications copyChanges(*copy->connection(), 2);
  std::optional<foundation::Error> error;
  EXPECT_TRUE(copy->connection()->startVPNTunnelAndReturnError(error));
  EXPECT_EQ(savedChanges.finalStatus(), VPNStatus::connected);
  EXPECT_EQ(copyChanges.finalStatus(), VPNStatus::connected);
}

TEST(VPNConnection, FailedConnectFallsBackToDisconnected) {
  test_support::TemporaryDevice device;
  // The device file makes the connect attempt fail; the second of the two changes finds the
  // connection disconnected again.
  std::ofstream(device.path() / "device.json") << R"({"vpnConnectFails": true, "vpnConnectDelayMs": 1})";
  auto manager = savedManager();
  StatusNotifications changes(*manager->connection(), 2);
  std::optional<foundation::Error> error;
  EXPECT_TRUE(manager->connection()->startVPNTunnelAndReturnError(error));
  EXPECT_EQ(changes.finalStatus(), VPNStatus::disconnected);
}

TEST(VPNConnection, RefusedOrUnsavedStartsGiveAnErrorAndChangeNothing) {
  test_support::TemporaryDevice device;
  // The refusal text comes back as the error's description, and no status change happens, so the
  // connection stays disconnected.
  std::ofstream(device.path() / "device.json") << R"({"vpnStartRefused": "No tunnel today."})";
  auto manager = savedManager();
  std::optional<foundation::Error> error;
  EXPECT_FALSE(manager->connection()->startVPNTunnelAndReturnError(error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description(), "No tunnel today.");
  EXPECT_EQ(manager->connection()->status(), VPNStatus::disconnected);

  auto unsaved = TunnelProviderManager::make();
  // Cleared so the earlier refusal cannot satisfy the check below; a manager never saved has an
  // invalid connection whose start fails.
  error.reset();
  EXPECT_FALSE(unsaved->connection()->startVPNTunnelAndReturnError(error));
  EXPECT_TRUE(error);
  EXPECT_EQ(unsaved->connection()->status(), VPNStatus::invalid);
}

}  // namespace
}  // namespace netext
