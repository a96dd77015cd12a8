/*
 * Tests the module's four export methods: CSV and HAR, each either whole or filtered. The fixture
 * installs a window with a root view controller, stores captured request pairs in the shared
 * database, and calls each method the way the host does. call captures stdout, runs the method,
 * and can disturb the file system before the main queue runs. It then drains the queue and records
 * how, and on which thread, the promise settled exactly once. Tests inspect the share sheet on the
 * root, the files in Documents and tmp, and the printed lines. These tell a share apart from a
 * bare rejection caused by database, query, lock or row-reading failures.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "build_settings.h"
#include "capture/vpn_manager.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/run_loop.h"
#include "platform/uikit/activity_view_controller.h"
#include "platform/uikit/application.h"
#include "store/app_group_container.h"
#include "store/database.h"
#include "tests/store/http_pairs_fixture.h"
#include "tests/support/temporary_device.h"
#include "tests/support/test_delegates.h"

namespace capture {
namespace {

using test_support::Null;
using test_support::PairRow;

// How one call settled, and where.
struct Settlement {
  // Every settlement increments this count, so the fixture can require exactly one.
  int count = 0;
  bool resolved = false;
  host::Value value;
  // True when reject received no code, message or error.
  bool rejectionIsBare = false;
  // The thread that settled, compared with the thread the main run loop runs on.
  std::thread::id thread;
};

struct ExportMethods : ::testing::Test {
  ExportMethods() {
    // Presentation reaches this root through the delegate's window, and sheet() reads the result
    // back from it.
    window->rootViewController = root;
    uikit::Application::sharedApplication().setDelegate(std::make_unique<test_support::DelegateWithWindow>(window));
  }
  ~ExportMethods() override { uikit::Application::sharedApplication().setDelegate(nullptr); }

  // Rows in the shared database, its schema made as on first use.
  void store(const std::vector<PairRow>& rows) {
    auto opened = store::openDatabase();
    ASSERT_TRUE(std::holds_alternative<store::DatabaseConnection>(opened));
    test_support::insertPairs(std::get<store::DatabaseConnection>(opened).get(), rows);
  }

  // Calls the method as the host does, then runs the main queue until idle.
  template <typename Call>
  Settlement call(Call method, std::function<void()> beforeMainQueue = {}) {
    Settlement settlement;
    PromiseResolveBlock resolve = [&](host::Value value) {
      ++settlement.count, settlement.resolved = true, settlement.value = value;
      settlement.thread = std::this_thread::get_id();
    };
    PromiseRejectBlock reject = [&](auto code, auto message, auto error) {
      ++settlement.count;
      settlement.rejectionIsBare = !code && !message && !error;
      settlement.thread = std::this_thread::get_id();
    };
    // Capture spans both the call and the queue drain, so lines printed by posted work also land
    // in printed.
    testing::internal::CaptureStdout();
    method(module, resolve, reject);
    // Runs after the method returns but before its posted work, so it can change the files that
    // work will read.
    if (beforeMainQueue) beforeMainQueue();
    EXPECT_EQ(foundation::RunLoop::main().run(), 0);
    printed = testing::internal::GetCapturedStdout();
    // Checked after draining, so a settlement made from the main queue still counts.
    EXPECT_EQ(settlement.count, 1);
    return settlement;
  }

  std::shared_ptr<uikit::ActivityViewController> sheet() const {
    // Null when nothing is presented or when the presented controller is not a share sheet.
    return std::dynamic_pointer_cast<uikit::ActivityViewController>(root->presentedViewController());
  }
  std::vector<std::string> files(const char* directory) const {
    return test_support::directoryEntries(device.path() / directory);
  }

  test_support::TemporaryDevice device;
  std::shared_ptr<uikit::Window> window = std::make_shared<uikit::Window>();
  std::shared_ptr<uikit::ViewController> root = std::make_shared<uikit::ViewController>();
  VPNManager module;
  std::string printed;
};

// Initialized statically on the process's main thread, which is the thread the main run loop runs
// on in these tests.
const std::thread::id testThread = std::this_thread::get_id();

TEST_F(ExportMethods, ExportCsvSharesTheFileFromTheRootAndResolvesNullOnTheMainQueue) {
  store({{"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{}, R"({"Host":"a.example"})", Null{}, "/"}});
  auto settled = call([](VPNManager& m, auto resolve, auto reject) { m.exportCsv(std::nullopt, resolve, reject); });
  EXPECT_TRUE(settled.resolved);
  // The export resolves with null, not a path. The file reaches the user only through the sheet.
  EXPECT_EQ(settled.value, nullptr);
  ASSERT_TRUE(sheet());
  ASSERT_EQ(sheet()->activityItems().size(), 1u);
  EXPECT_EQ(sheet()->activityItems()[0].path().parent_path(), device.path() / "Documents");
  // The default phone idiom gets no popover.
  EXPECT_EQ(sheet()->popoverPresentationController(), nullptr);
  EXPECT_EQ(files("Documents").size(), 1u);
}

TEST_F(ExportMethods, ExportHarByAgentsUsesOnlyTheTextsOfTheList) {
  store({{"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{}, R"({"User-Agent":"A"})", Null{}, "/a"},
         {"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{}, R"({"User-Agent":"1"})", Null{}, "/1"},
         {"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{}, R"({"User-Agent":"B"})", Null{}, "/b"}});
  // The number, null and nested array are skipped, so only "B" and "A" filter. The row with agent
  // "1" is left out because 1 is a number, not the text "1".
  host::Array agents = {1, "B", nullptr, "A", host::Array{"1"}};
  auto settled = call([&](VPNManager& m, auto resolve, auto reject) { m.exportHarByAgents(agents, resolve, reject); });
  EXPECT_TRUE(settled.resolved);
  ASSERT_TRUE(sheet());
  auto har = nlohmann::json::parse(test_support::readFile(sheet()->activityItems()[0].path()));
  ASSERT_EQ(har["log"]["entries"].size(), 2u);
  // These rows have no Host header, so the URL has an empty host. Entries follow row order, not
  // the order of the list.
  EXPECT_EQ(har["log"]["entries"][0]["request"]["url"], "https:///a");
  EXPECT_EQ(har["log"]["entries"][1]["request"]["url"], "https:///b");
  // HAR files are written into tmp, and their location is printed.
  EXPECT_NE(printed.find("HAR file generated at file://" + (device.path() / "tmp").string()), std::string::npos);
}

// With an empty database, every export still resolves, and it settles on the run loop's thread.
TEST_F(ExportMethods, EveryExportResolvesWithAnEmptyListOrNullAndNoRows) {
  using Method = std::function<void(VPNManager&, PromiseResolveBlock, PromiseRejectBlock)>;
  const Method methods[] = {
      [](VPNManager& m, auto resolve, auto reject) { m.exportCsv(std::nullopt, resolve, reject); },
      [](VPNManager& m, auto resolve, auto reject) { m.exportHar("", resolve, reject); },
      [](VPNManager& m, auto resolve, auto reject) { m.exportCsvByAgents(std::nullopt, resolve, reject); },
      [](VPNManager& m, auto resolve, auto reject) { m.exportHarByAgents(host::Array{}, resolve, reject); },
  };
  for (const auto& method : methods) {
    auto settled = call(method);
    EXPECT_TRUE(settled.resolved);
    EXPECT_EQ(settled.thread, testThread);  // the run loop's thread
  }
  // Empty exports still write files: CSV files go into Documents and HAR files into tmp.
  EXPECT_FALSE(files("Documents").empty());
  EXPECT_FALSE(files("tmp").empty());
}

TEST_F(ExportMethods, WithoutAWindowNothingIsShownAndTheExportStillResolves) {
  // Replaces the fixture's delegate for this test only. The destructor clears whatever delegate is
  // installed.
  uikit::Application::sharedApplication().setDelegate(std::make_unique<test_support::WindowlessDelegate>());
  auto settled = call([](VPNManager& m, auto resolve, auto reject) { m.exportHar(std::nullopt, resolve, reject); });
  EXPECT_TRUE(settled.resolved);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(files("tmp").size(), 1u);
}

TEST_F(ExportMethods, AFileGoneBeforeTheSheetIsReportedAndTheExportStillResolves) {
  auto settled = call([](VPNManager& m, auto resolve, auto reject) { m.exportCsv(std::nullopt, resolve, reject); },
                      [&] {
                        // Deletes every CSV after it is written but before the posted presentation
                        // runs, so the sheet finds its file missing.
                        for (const auto& name : files("Documents"))
                          std::filesystem::remove(device.path() / "Documents" / name);
                      });
  EXPECT_TRUE(settled.resolved);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // The printed path is the Documents directory followed by the export's file-name prefix and a
  // space.
  EXPECT_NE(printed.find("File not found at path: " + (device.path() / "Documents").string() + "/Bramblecourt "),
            std::string::npos)
      << printed;
}

TEST_F(ExportMethods, OnThePadTheSheetIsAPopoverOverTheRootView) {
  // Changing the idiom after the fixture is built still takes effect when the sheet is presented.
  std::ofstream(device.path() / "device.json") << R"({"idiom":"pad"})";
  root->view()->setBounds({{0, 0}, {1000, 800}});
  call([](VPNManager& m, auto resolve, auto reject) { m.exportHar(std::nullopt, resolve, reject); });
  ASSERT_TRUE(sheet());
  ASSERT_NE(sheet()->popoverPresentationController(), nullptr);
  // The anchor is a zero-size rect at (500, 200) within the 1000 by 800 root bounds.
  EXPECT_EQ(sheet()->popoverPresentationController()->sourceRect, (uikit::Rect{{500, 200}, {0, 0}}));
}

TEST_F(ExportMethods, AnUnopenableDatabaseRejectsBareAndWritesNothing) {
  // A plain file where the app group directory should be makes the database impossible to open.
  std::ofstream(device.path() / "AppGroup") << "not a directory";
  using Method = std::function<void(VPNManager&, PromiseResolveBlock, PromiseRejectBlock)>;
  const Method methods[] = {
      [](VPNManager& m, auto resolve, auto reject) { m.exportCsv(std::nullopt, resolve, reject); },
      [](VPNManager& m, auto resolve, auto reject) { m.exportHar(std::nullopt, resolve, reject); },
      [](VPNManager& m, auto resolve, auto reject) { m.exportCsvByAgents(host::Array{"A"}, resolve, reject); },
      [](VPNManager& m, auto resolve, auto reject) { m.exportHarByAgents(host::Array{"A"}, resolve, reject); },
  };
  for (const auto& method : methods) {
    auto settled = call(method);
    EXPECT_FALSE(settled.resolved);
    EXPECT_TRUE(settled.rejectionIsBare);
  }
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(files("Documents").size() + files("tmp").size(), 0u);
}

TEST_F(ExportMethods, AQueryThatCannotBePreparedRejectsBareAndWritesNothing) {
  int most = 0;
  {
    auto opened = store::openDatabase();
    // A limit argument of -1 reads SQLite's current variable limit without changing it.
    most = sqlite3_limit(std::get<store::DatabaseConnection>(opened).get(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
  }
  host::Array agents(static_cast<size_t>(most) + 1, "A");  // one more parameter than SQLite takes
  for (bool har : {false, true}) {
    auto settled = call([&](VPNManager& m, auto resolve, auto reject) {
      har ? m.exportHarByAgents(agents, resolve, reject) : m.exportCsvByAgents(agents, resolve, reject);
    });
    EXPECT_TRUE(settled.rejectionIsBare);
    // Opening prints that no migration was needed. Preparing the query then fails on the parameter
    // count before any file is made.
    EXPECT_EQ(printed, "migration not needed\nQuery failed: too many SQL variables\n") << "har " << har;
  }
  EXPECT_EQ(files("Documents").size() + files("tmp").size(), 0u);
}

TEST_F(ExportMethods, ALockHeldByTheTunnelRejectsBareAndWritesNothing) {
  store({{"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{}, "{}", Null{}, "/"}});
  auto databaseFile = store::appGroupFilePath("db.sqlite");
  ASSERT_TRUE(databaseFile);
  // The lock is held by another process on the database file, as the tunnel would hold it. Both
  // creating tables and querying then report the database as locked.
  test_support::LockHeldByAnotherProcess lock(*databaseFile);
  using Method = std::function<void(VPNManager&, PromiseResolveBlock, PromiseRejectBlock)>;
  const Method methods[] = {
      [](VPNManager& m, auto resolve, auto reject) { m.exportCsv(std::nullopt, resolve, reject); },
      [](VPNManager& m, auto resolve, auto reject) { m.exportHarByAgents(host::Array{}, resolve, reject); },
  };
  for (const auto& method : methods) {
    auto settled = call(method);
    EXPECT_FALSE(settled.resolved);
    EXPECT_TRUE(settled.rejectionIsBare);
    EXPECT_EQ(printed, "creating tables failed database is locked\nQuery failed: database is locked\n");
  }
  EXPECT_EQ(files("Documents").size() + files("tmp").size(), 0u);
}

TEST_F(ExportMethods, AStepErrorUnderAFilterRejectsRatherThanShareATruncatedFile) {
  // The second row's headers are cut-off JSON, so reading the rows fails partway through a
  // filtered export.
  store({{"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{}, R"({"Host":"h"})", Null{}, "/1"},
         {"GET", 1.0, std::int64_t{200}, "OK", Null{}, Null{}, R"({"Host":)", Null{}, "/2"}});
  for (bool har : {false, true}) {
    auto settled = call([har](VPNManager& m, auto resolve, auto reject) {
      har ? m.exportHar("h", resolve, reject) : m.exportCsv("h", resolve, reject);
    });
    EXPECT_TRUE(settled.rejectionIsBare);
    EXPECT_EQ(printed, "migration not needed\nExport failed: reading the captured pairs failed: malformed JSON\n");
    EXPECT_EQ(settled.thread, testThread);
  }
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // Neither a sheet nor a partly written file is left behind.
  EXPECT_EQ(files("Documents").size() + files("tmp").size(), 0u);
}

}  // namespace
}  // namespace capture
