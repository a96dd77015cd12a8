/*
 * Runs one call per table row against a prepared device and checks everything the call leaves
 * behind. Each Row gives the saved profiles, the first profile's tunnel status, a device.json
 * behaviour and whether the database path is broken. The single TEST_P writes these into a fresh
 * TemporaryDevice, starts the tunnel when the row needs one, calls through a fresh VPNManager and
 * waits for the settlement. It then compares the settlement, the "EnableVPN" lines printed, the
 * saved preferences file and the tunnel status seen through a manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "build_settings.h"
#include "capture/vpn_manager.h"
#include "tests/capture/tunnel_test_support.h"
#include "tests/support/temporary_device.h"

namespace capture {
namespace {

using namespace capture::testing;
using netext::VPNStatus;
using nlohmann::json;

// Chooses which VPNManager method `call` invokes; toggleOn and toggleOff both call toggleVPN, with
// true and with false.
enum class Call { enableVPN, toggleOn, toggleOff, isInstalled, isRunning };
// null, yes and no are resolutions with null, true and false; the two rejections differ only in
// whether an error object was passed.
enum class Settled { null, yes, no, rejectedWithoutError, rejectedWithError };

// Texts written to device.json for the test layer. longConnect is the 600000 ms delay that keeps a
// tunnel connecting after the call.
constexpr const char* longConnect = R"({"vpnConnectDelayMs": 600000})";
constexpr const char* loadFails = R"({"vpnLoadFails": true})";
constexpr const char* saveFails = R"({"vpnSaveFails": true})";
constexpr const char* startRefused = R"({"vpnStartRefused": "The tunnel was refused."})";
constexpr const char* connectFails = R"({"vpnConnectFails": true})";

struct Row {
  const char* name;
  // Given: saved profiles (the first one enabled or not), the first one's
  // tunnel, the device's behaviour, and whether the database can be opened.
  int profiles;
  // Applies only to the first profile; every other profile is saved disabled.
  bool enabled;
  VPNStatus status;
  const char* device;
  bool databaseBroken;
  Call call;
  // Then: how the call settles, the first profile's saved enabled and
  // on-demand flags (none: no profile saved), its tunnel afterwards, and the
  // "EnableVPN failed" line printed (empty: none).
  Settled settled;
  // Checked against both the "enabled" and the "onDemandEnabled" flags of the first saved profile.
  std::optional<bool> enabledAfter;
  VPNStatus statusAfter;
  // Defaults to "", so only rows that print an EnableVPN failure set it.
  const char* printed = "";
};

// Rows with a connecting status pair it with longConnect, because without the delay the tunnel
// could finish connecting before the call.
const Row rows[] = {
    // Creating and starting.
    {"enable with no profile creates, saves and starts it", 0, false, VPNStatus::disconnected, "{}", false,
     Call::enableVPN, Settled::null, true, VPNStatus::connected},
    {"enable while connected saves again and resolves at once", 1, true, VPNStatus::connected, "{}", false,
     Call::enableVPN, Settled::null, true, VPNStatus::connected},
    {"enable while connecting resolves at once", 1, true, VPNStatus::connecting, longConnect, false, Call::enableVPN,
     Settled::null, true, VPNStatus::connecting},
    {"enable on a disabled profile enables and starts it", 1, false, VPNStatus::disconnected, "{}", false,
     Call::enableVPN, Settled::null, true, VPNStatus::connected},
    // Toggling.
    {"toggle on while connecting resolves at once", 1, false, VPNStatus::connecting, longConnect, false, Call::toggleOn,
     Settled::null, true, VPNStatus::connecting},
    {"toggle off while connected stops the tunnel", 1, true, VPNStatus::connected, "{}", false, Call::toggleOff,
     Settled::null, false, VPNStatus::disconnected},
    {"toggle off while disconnected saves the disabled profile", 1, true, VPNStatus::disconnected, "{}", false,
     Call::toggleOff, Settled::null, false, VPNStatus::disconnected},
    {"toggle off while connecting does not stop it", 1, true, VPNStatus::connecting, longConnect, false,
     Call::toggleOff, Settled::null, false, VPNStatus::connecting},
    {"toggle on a disabled, disconnected profile starts it", 1, false, VPNStatus::disconnected, "{}", false,
     Call::toggleOn, Settled::null, true, VPNStatus::connected},
    {"toggle with no profile rejects and creates nothing", 0, false, VPNStatus::disconnected, "{}", false,
     Call::toggleOn, Settled::rejectedWithoutError, std::nullopt, VPNStatus::disconnected},
    // Reporting.
    {"running is false with no profile", 0, false, VPNStatus::disconnected, "{}", false, Call::isRunning, Settled::no,
     std::nullopt, VPNStatus::disconnected},
    {"running is false while connecting", 1, true, VPNStatus::connecting, longConnect, false, Call::isRunning,
     Settled::no, true, VPNStatus::connecting},
    {"running is true while connected", 1, true, VPNStatus::connected, "{}", false, Call::isRunning, Settled::yes, true,
     VPNStatus::connected},
    {"installed is false with no profile", 0, false, VPNStatus::disconnected, "{}", false, Call::isInstalled,
     Settled::no, std::nullopt, VPNStatus::disconnected},
    {"installed is true with a profile, even when not running", 1, false, VPNStatus::disconnected, "{}", false,
     Call::isInstalled, Settled::yes, false, VPNStatus::disconnected},
    // Only the first of two profiles counts.
    {"two profiles: toggle on touches the first", 2, false, VPNStatus::disconnected, "{}", false, Call::toggleOn,
     Settled::null, true, VPNStatus::connected},
    {"two profiles: enable configures the first", 2, false, VPNStatus::disconnected, "{}", false, Call::enableVPN,
     Settled::null, true, VPNStatus::connected},
    {"two profiles: running reports the first", 2, true, VPNStatus::connected, "{}", false, Call::isRunning,
     Settled::yes, true, VPNStatus::connected},
    // Failures.
    {"load failure rejects enable", 1, false, VPNStatus::disconnected, loadFails, false, Call::enableVPN,
     Settled::rejectedWithError, false, VPNStatus::disconnected},
    {"load failure rejects toggle", 1, false, VPNStatus::disconnected, loadFails, false, Call::toggleOn,
     Settled::rejectedWithError, false, VPNStatus::disconnected},
    {"load failure rejects installed", 1, false, VPNStatus::disconnected, loadFails, false, Call::isInstalled,
     Settled::rejectedWithError, false, VPNStatus::disconnected},
    {"load failure rejects running", 1, false, VPNStatus::disconnected, loadFails, false, Call::isRunning,
     Settled::rejectedWithError, false, VPNStatus::disconnected},
    {"save failure rejects enable and starts nothing", 0, false, VPNStatus::disconnected, saveFails, false,
     Call::enableVPN, Settled::rejectedWithError, std::nullopt, VPNStatus::disconnected},
    {"save failure in toggle is ignored", 1, false, VPNStatus::disconnected, saveFails, false, Call::toggleOn,
     Settled::null, false, VPNStatus::connected},
    {"database that cannot be opened: rejected, nothing started", 1, false, VPNStatus::disconnected, "{}", true,
     Call::toggleOn, Settled::rejectedWithoutError, true, VPNStatus::disconnected},
    {"refused start prints one line and rejects with its error", 1, false, VPNStatus::disconnected, startRefused, false,
     Call::toggleOn, Settled::rejectedWithError, true, VPNStatus::disconnected,
     "EnableVPN failed: The tunnel was refused.\n"},
    {"refused start in enable likewise", 0, false, VPNStatus::disconnected, startRefused, false, Call::enableVPN,
     Settled::rejectedWithError, true, VPNStatus::disconnected, "EnableVPN failed: The tunnel was refused.\n"},
    {"connect that falls back to disconnected rejects", 1, false, VPNStatus::disconnected, connectFails, false,
     Call::toggleOn, Settled::rejectedWithoutError, true, VPNStatus::disconnected},
};

// Makes gtest print a failing row by its name instead of the struct's bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// A saved profile as the system keeps it; each row has profiles of its own.
json savedProfile(const std::string& identifier, bool enabled, const char* description) {
  // One flag sets enabled, onDemandEnabled and the single connect rule together. The other fields
  // differ from what enableVPN writes, so a rewrite shows.
  return {{"identifier", identifier},
          {"enabled", enabled},
          {"onDemandEnabled", enabled},
          {"onDemandRules", enabled ? json::array({{{"action", "connect"}}}) : json::array()},
          {"localizedDescription", description},
          {"protocolConfiguration",
           {{"providerBundleIdentifier", "com.example.old"},
            {"serverAddress", "Old"},
            {"disconnectOnSleep", true},
            {"providerConfiguration", json::object()}}}};
}

std::filesystem::path preferencesFile(const test_support::TemporaryDevice& device) {
  return device.path() / "VPN" / "preferences.json";
}

// A missing file yields a null json. Malformed text yields a discarded value instead of throwing.
json readPreferences(const test_support::TemporaryDevice& device) {
  std::ifstream in(preferencesFile(device));
  if (!in) return json();
  return json::parse(in, nullptr, false);
}

// Uses a fresh module each time; every case returns the void result of its call, so no case falls
// through.
void call(Call which, const PromiseProbe& probe) {
  VPNManager module;
  switch (which) {
    case Call::enableVPN:
      return module.enableVPN(probe.resolveBlock(), probe.rejectBlock());
    case Call::toggleOn:
      return module.toggleVPN(true, probe.resolveBlock(), probe.rejectBlock());
    case Call::toggleOff:
      return module.toggleVPN(false, probe.resolveBlock(), probe.rejectBlock());
    case Call::isInstalled:
      return module.isVPNProfileInstalled(probe.resolveBlock(), probe.rejectBlock());
    case Call::isRunning:
      return module.isVPNRunning(probe.resolveBlock(), probe.rejectBlock());
  }
}

// Keeps only the lines that start with "EnableVPN", so store lines and other output do not affect
// the comparison.
std::string enableVPNLines(const std::string& output) {
  std::istringstream lines(output);
  std::string line, found;
  while (std::getline(lines, line)) {
    if (line.starts_with("EnableVPN")) found += line + "\n";
  }
  return found;
}

class TunnelProfileTable : public ::testing::TestWithParam<Row> {};

TEST_P(TunnelProfileTable, Row) {
  const Row& row = GetParam();
  test_support::TemporaryDevice device;
  std::ofstream(device.path() / "device.json") << row.device;
  // The static counter gives each row identifiers of its own within the process; the pre-increment
  // makes the first prefix "ROW-1-".
  static std::atomic<int> rowNumber = 0;
  std::string prefix = "ROW-" + std::to_string(++rowNumber) + "-";
  json fixture = json::array();
  for (int i = 0; i < row.profiles; ++i) {
    fixture.push_back(
        savedProfile(prefix + std::to_string(i), i == 0 ? row.enabled : false, i == 0 ? "First" : "Second"));
  }
  // With no profiles, no preferences file is written at all, and readPreferences later sees null.
  if (row.profiles > 0) {
    std::filesystem::create_directories(preferencesFile(device).parent_path());
    std::ofstream(preferencesFile(device)) << fixture.dump();
  }
  std::shared_ptr<netext::TunnelProviderManager> first;
  // For connecting and connected rows the tunnel is started before the call. Only connected rows
  // wait, while longConnect holds connecting rows in place.
  if (row.status != VPNStatus::disconnected) {
    first = loadFirstManager();
    ASSERT_TRUE(first);
    std::optional<foundation::Error> error;
    ASSERT_TRUE(first->connection()->startVPNTunnelAndReturnError(error));
    if (row.status == VPNStatus::connected) {
      ASSERT_TRUE(waitForStatus(*first->connection(), VPNStatus::connected));
    }
  }
  auto container = device.path() / "AppGroup" / build_settings::appGroupIdentifier;
  // A directory at the database path makes opening the database fail.
  if (row.databaseBroken) std::filesystem::create_directories(container / "db.sqlite");

  PromiseProbe probe;
  ::testing::internal::CaptureStdout();
  call(row.call, probe);
  auto settlement = probe.wait();
  // The layer's queue is drained before stdout is collected, so lines printed by late work on that
  // queue are still captured.
  drainLayerQueue();
  std::string output = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(settlement) << "the call never settled";

  switch (row.settled) {
    case Settled::null:
      EXPECT_TRUE(settlement->resolved && settlement->value.is_null());
      break;
    case Settled::yes:
      EXPECT_TRUE(settlement->resolved && settlement->value == true);
      break;
    case Settled::no:
      EXPECT_TRUE(settlement->resolved && settlement->value == false);
      break;
    case Settled::rejectedWithoutError:
      EXPECT_TRUE(!settlement->resolved && !settlement->error);
      break;
    case Settled::rejectedWithError:
      EXPECT_FALSE(settlement->resolved);
      ASSERT_TRUE(settlement->error);
      EXPECT_EQ(settlement->error->domain, netext::VPNErrorDomain);
      break;
  }
  // No row may settle with a code or a message.
  EXPECT_FALSE(settlement->codeOrMessage);
  // Completions and the status observer alike run on the layer's queue.
  EXPECT_EQ(settlement->queue, &netext::networkExtensionQueue());
  EXPECT_EQ(probe.settleCount(), 1);
  EXPECT_TRUE(probe.blocksReleased()) << "a settled call still holds its blocks";
  EXPECT_EQ(enableVPNLines(output), row.printed);

  auto saved = readPreferences(device);
  if (!row.enabledAfter) {
    EXPECT_TRUE(saved.is_null() || saved.empty()) << saved.dump();
  } else {
    // An enable with no profile saves one, hence at least one entry. With two profiles, both must
    // still be there.
    ASSERT_TRUE(saved.is_array() && saved.size() == std::max<size_t>(1, row.profiles)) << saved.dump();
    EXPECT_EQ(saved[0]["enabled"], *row.enabledAfter);
    EXPECT_EQ(saved[0]["onDemandEnabled"], *row.enabledAfter);
    if (row.profiles == 2) {
      // The second profile is compared whole with what was written, so any change to it fails.
      EXPECT_EQ(saved[1], fixture[1]) << "the second profile was touched";
    }
  }

  // The tunnel as any manager of the profile sees it; loading may be what fails.
  if (auto watched = first ? first : loadFirstManager()) {
    EXPECT_EQ(watched->connection()->status(), row.statusAfter);
  }
  if (row.profiles == 2) {
    auto all = loadAllManagers();
    ASSERT_EQ(all.size(), 2u);
    // The second profile's tunnel was never started.
    EXPECT_EQ(all[1]->connection()->status(), VPNStatus::disconnected);
  }
  // A row whose call started the tunnel needs db.sqlite to exist as a regular file, which shows
  // the schema was made first.
  if (row.statusAfter == VPNStatus::connected && row.status != VPNStatus::connected) {
    EXPECT_TRUE(std::filesystem::is_regular_file(container / "db.sqlite")) << "started before the schema was made";
  }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, TunnelProfileTable, ::testing::ValuesIn(rows), [](const auto& info) {
  std::string name;
  // gtest names allow only letters, digits and underscores, so every other character of the row
  // name becomes '_'.
  for (char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
  return name;
});

}  // namespace
}  // namespace capture
