/*
 * Exercises TunnelProviderManager against a temporary device: load and save wrap the
 * completion-callback calls in a promise and block until it is set, so each test reads results in
 * order. The tests cover an empty store, a save and reload round trip, failures switched on
 * through device.json, and a damaged preferences file. Saved managers live in VPN/preferences.json
 * under the device path.
 */
#include "platform/netext/tunnel_provider_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "platform/foundation/dispatch_queue.h"
#include "platform/netext/simulated_tunnels.h"
#include "tests/support/temporary_device.h"

namespace netext {
namespace {

using Managers = TunnelProviderManager::Managers;

struct Loaded {
  std::optional<Managers> managers;
  std::optional<foundation::Error> error;
  // Set when the completion ran on networkExtensionQueue, which the first test requires.
  bool onLayerQueue = false;
};

Loaded load() {
  std::promise<Loaded> done;
  // load blocks on the future until this callback sets a value, so results are read only after
  // loading has finished.
  TunnelProviderManager::loadAllFromPreferences([&](auto managers, auto error) {
    done.set_value(
        {std::move(managers), std::move(error), foundation::DispatchQueue::current() == &networkExtensionQueue()});
  });
  return done.get_future().get();
}

// Returns no error on success, so EXPECT_FALSE(save(...)) asserts a successful save.
std::optional<foundation::Error> save(TunnelProviderManager& manager) {
  std::promise<std::optional<foundation::Error>> done;
  manager.saveToPreferences([&](auto error) { done.set_value(std::move(error)); });
  return done.get_future().get();
}

// device.json at the device root carries the switches the failure test uses to make loading and
// saving fail.
void writeDeviceSettings(const test_support::TemporaryDevice& device, const char* json) {
  std::ofstream(device.path() / "device.json") << json;
}

std::shared_ptr<TunnelProviderManager> configuredManager() {
  auto manager = TunnelProviderManager::make();
  manager->setLocalizedDescription("Profile");
  TunnelProviderProtocol protocol;
  protocol.providerBundleIdentifier = "com.example.tunnel";
  protocol.serverAddress = "Server";
  protocol.disconnectOnSleep = true;
  protocol.providerConfiguration = nlohmann::json::object_t{{"key", "value"}};
  manager->setProtocolConfiguration(protocol);
  manager->setOnDemandEnabled(true);
  manager->setOnDemandRules({OnDemandRuleConnect()});
  manager->setEnabled(true);
  return manager;
}

TEST(TunnelProviderManager, NothingSavedLoadsAnEmptyListOnTheLayersQueue) {
  test_support::TemporaryDevice device;
  auto loaded = load();
  ASSERT_TRUE(loaded.managers);
  EXPECT_TRUE(loaded.managers->empty());
  EXPECT_FALSE(loaded.error);
  EXPECT_TRUE(loaded.onLayerQueue);
}

TEST(TunnelProviderManager, SavedSettingsLoadBackAsCopies) {
  test_support::TemporaryDevice device;
  auto manager = configuredManager();
  // A manager reports invalid until saved and disconnected once the save succeeds.
  EXPECT_EQ(manager->connection()->status(), VPNStatus::invalid);
  EXPECT_FALSE(save(*manager));
  EXPECT_EQ(manager->connection()->status(), VPNStatus::disconnected);
  EXPECT_TRUE(std::filesystem::exists(device.path() / "VPN" / "preferences.json"));

  auto loaded = load();
  ASSERT_TRUE(loaded.managers);
  ASSERT_EQ(loaded.managers->size(), 1u);
  auto copy = loaded.managers->front();
  // Loading gives new objects, not the one that was saved.
  EXPECT_NE(copy, manager);
  EXPECT_EQ(copy->localizedDescription(), "Profile");
  EXPECT_EQ(copy->protocolConfiguration(), manager->protocolConfiguration());
  EXPECT_TRUE(copy->isOnDemandEnabled());
  EXPECT_EQ(copy->onDemandRules().size(), 1u);
  EXPECT_TRUE(copy->isEnabled());

  copy->setEnabled(false);
  EXPECT_TRUE(load().managers->front()->isEnabled());  // unsaved changes stay in the copy
  // Saving the copy updates the stored entry rather than adding one, as the size check below
  // shows.
  EXPECT_FALSE(save(*copy));
  auto reloaded = load();
  ASSERT_EQ(reloaded.managers->size(), 1u);  // saved again, not added
  EXPECT_FALSE(reloaded.managers->front()->isEnabled());
}

TEST(TunnelProviderManager, DeviceCanMakeLoadingAndSavingFail) {
  test_support::TemporaryDevice device;
  writeDeviceSettings(device, R"({"vpnLoadFails": true, "vpnSaveFails": true})");
  auto loaded = load();
  EXPECT_FALSE(loaded.managers);
  ASSERT_TRUE(loaded.error);
  EXPECT_EQ(loaded.error->domain, VPNErrorDomain);
  auto manager = configuredManager();
  EXPECT_TRUE(save(*manager));
  EXPECT_FALSE(std::filesystem::exists(device.path() / "VPN" / "preferences.json"));
  // A failed save leaves the status invalid and writes no file.
  EXPECT_EQ(manager->connection()->status(), VPNStatus::invalid);
}

TEST(TunnelProviderManager, DamagedPreferencesFailToLoadAndAreNotOverwritten) {
  test_support::TemporaryDevice device;
  std::filesystem::create_directories(device.path() / "VPN");
  std::ofstream(device.path() / "VPN" / "preferences.json") << "{not json";
  EXPECT_TRUE(load().error);
  // Saving fails too when the existing file cannot be read, and the text read back shows it was
  // left as written.
  EXPECT_TRUE(save(*configuredManager()));
  std::ifstream in(device.path() / "VPN" / "preferences.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "{not json");
}

}  // namespace
}  // namespace netext
