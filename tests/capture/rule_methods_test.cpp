/*
 * Runs VPNManager's rule methods through the same resolve and reject blocks the host passes, and
 * checks that each call settles exactly once and rejects with no code, message or error object.
 * `settle` builds a fresh module for every call, captures standard output around it and records
 * what happened; `expectResolved` and `expectRejected` then compare the value and the printed
 * text. The fixture opens the store once in SetUp, so each later call prints "migration not
 * needed" followed by its own lines. The cases are missing arguments, array elements that are not
 * text, a zero byte inside a URL, a write lock held by another process, a missing container, and a
 * file that is not a database.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "capture/vpn_manager.h"
#include "store/app_group_container.h"
#include "store/database.h"
#include "tests/store/http_pairs_fixture.h"
#include "tests/support/temporary_device.h"

// The rule methods as the host calls them: argument conversion, settling
// exactly once, and rejections without code, message or error object.
namespace capture {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

// What one call did: how many times either block ran, the resolved value, whether the rejection
// carried no code, message or error, and everything printed while the call ran.
struct Settlement {
  int settledCount = 0;
  bool resolved = false;
  host::Value value;
  bool rejectedPlainly = false;
  std::string printed;
};

using Call = std::function<void(VPNManager&, PromiseResolveBlock, PromiseRejectBlock)>;

// The count is checked as soon as `call` returns, so every method under test must settle before it
// returns. A block that is never called fails the check, and so does one that is called twice.
Settlement settle(const Call& call) {
  Settlement s;
  VPNManager module;
  testing::internal::CaptureStdout();
  call(
      module,
      [&](host::Value value) {
        ++s.settledCount;
        s.resolved = true;
        s.value = std::move(value);
      },
      [&](auto code, auto message, auto error) {
        ++s.settledCount;
        // True only when the code, the message and the error are all empty.
        s.rejectedPlainly = !code && !message && !error;
      });
  s.printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s.settledCount, 1);
  return s;
}

// Every resolution passes through the store, so the output starts with its "migration not needed"
// line; reads pass "" because they print nothing more.
void expectResolved(const Settlement& s, const host::Value& value, const std::string& lineAfterOpen) {
  EXPECT_TRUE(s.resolved);
  EXPECT_EQ(s.value, value);
  EXPECT_EQ(s.printed, "migration not needed\n" + lineAfterOpen);
}

// The printed text is compared whole, so "" proves the call printed nothing at all, not even the
// store's opening line.
void expectRejected(const Settlement& s, const std::string& printed) {
  EXPECT_FALSE(s.resolved);
  EXPECT_TRUE(s.rejectedPlainly);
  EXPECT_EQ(s.printed, printed);
}

// Each factory captures its arguments by value, so the returned Call can safely outlive them;
// std::nullopt is an argument that was left out.
Call toggle(std::optional<std::string> url) {
  return [url](VPNManager& m, auto resolve, auto reject) { m.toggleBlockRequestUrl(url, resolve, reject); };
}
Call blockedUrls() {
  return [](VPNManager& m, auto resolve, auto reject) { m.getBlockedRequestUrls(resolve, reject); };
}
Call overrideHttp(std::optional<std::string> method, std::optional<std::string> url, std::optional<std::string> raw,
                  std::optional<std::string> type) {
  return [=](VPNManager& m, auto resolve, auto reject) { m.overrideHttp(method, url, raw, type, resolve, reject); };
}
Call deleteOverride(std::optional<std::string> method, std::optional<std::string> url,
                    std::optional<std::string> type) {
  return [=](VPNManager& m, auto resolve, auto reject) { m.deleteOverride(method, url, type, resolve, reject); };
}
Call overrides() {
  return [](VPNManager& m, auto resolve, auto reject) { m.getOverrides(resolve, reject); };
}
Call deleteHost(std::optional<std::string> host) {
  return [host](VPNManager& m, auto resolve, auto reject) { m.deleteHostGroup(host, resolve, reject); };
}
Call deleteAgents(std::optional<host::Array> agents) {
  return [agents](VPNManager& m, auto resolve, auto reject) { m.deleteAppGroup(agents, resolve, reject); };
}
Call clearDb() {
  return [](VPNManager& m, auto resolve, auto reject) { m.clearDb(resolve, reject); };
}

// Every method that opens the store.
std::vector<std::pair<const char*, Call>> everyStoreCall() {
  // Every argument is present here, so each call passes its argument checks and reaches the store.
  return {{"clearDb", clearDb()},
          {"deleteHostGroup", deleteHost("a")},
          {"deleteAppGroup", deleteAgents(host::Array{"a"})},
          {"toggleBlockRequestUrl", toggle("u")},
          {"getBlockedRequestUrls", blockedUrls()},
          {"overrideHttp", overrideHttp("GET", "u", "r", "request")},
          {"deleteOverride", deleteOverride("GET", "u", "request")},
          {"getOverrides", overrides()}};
}

// A device whose store has been opened once, so later calls print only their own lines.
class RuleMethods : public testing::Test {
 protected:
  // The captured output of the first open is thrown away. std::get throws if openDatabase returned
  // its error alternative, and that fails the setup.
  void SetUp() override {
    testing::internal::CaptureStdout();
    std::get<store::DatabaseConnection>(store::openDatabase()).close();
    testing::internal::GetCapturedStdout();
  }
  std::filesystem::path file() const { return *store::appGroupFilePath("db.sqlite"); }
  // Returns -1 when the query yields no row, so a failed query cannot pass for an empty table.
  long long pairCount() const {
    auto connection = test_support::openPairsDatabase(file());
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection.get(), "SELECT count(*) FROM HttpPairs", -1, &raw, nullptr);
    store::PreparedStatement statement(raw);
    return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
  }

  // Built before SetUp runs, so the store opened there lives inside this temporary device.
  test_support::TemporaryDevice device_;
};

// An empty printed text shows that every rejection happens before the store is opened, so no
// "migration not needed" line appears.
TEST_F(RuleMethods, AMissingArgumentRejectsBeforeTheStoreIsOpened) {
  const std::vector<Call> calls = {
      toggle(std::nullopt),
      deleteHost(std::nullopt),
      deleteAgents(std::nullopt),
      overrideHttp(std::nullopt, "u", "r", "request"),
      overrideHttp("GET", std::nullopt, "r", "request"),
      overrideHttp("GET", "u", std::nullopt, "request"),
      overrideHttp("GET", "u", "r", std::nullopt),
      deleteOverride(std::nullopt, "u", "request"),
      deleteOverride("GET", std::nullopt, "request"),
      deleteOverride("GET", "u", std::nullopt),
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    expectRejected(settle(calls[i]), "");
  }
}

// Each mixed array is rejected after the store is opened, yet the matching row survives, so the
// whole array is checked before anything is deleted.
TEST_F(RuleMethods, AnyElementThatIsNoTextRejectsTheWholeUserAgentDeletion) {
  test_support::PairRow pair;
  pair.requestHeaders = R"({"User-Agent":"App/1"})"s;
  test_support::insertPairs(test_support::openPairsDatabase(file()).get(), {pair});
  for (const host::Value& odd : {host::Value(5), host::Value(nullptr), host::Value::array({"App/1"})}) {
    SCOPED_TRACE(odd.dump());
    expectRejected(settle(deleteAgents(host::Array{"App/1", odd})), "migration not needed\n");
  }
  EXPECT_EQ(pairCount(), 1);
  // With the odd element gone, the same request resolves with null and the row goes.
  expectResolved(settle(deleteAgents(host::Array{"App/1"})), nullptr, "\ndeleted app requests\n");
  EXPECT_EQ(pairCount(), 0);
}

TEST_F(RuleMethods, AUrlWithAZeroCharacterIsToggledAsItIsStored) {
  // The URL is bound up to its first zero byte; the toggle must find that rule again.
  expectResolved(settle(toggle("https://a.example/\0tail"s)), true, "\nSuccessfully inserted row.\n");
  // Only the text before the zero byte was stored.
  expectResolved(settle(blockedUrls()), Texts{"https://a.example/"}, "");
  // The second toggle finds that same rule and removes it, so it resolves false where the
  // insertion resolved true.
  expectResolved(settle(toggle("https://a.example/\0tail"s)), false, "\ndeleted group\n");
  expectResolved(settle(blockedUrls()), Texts{}, "");
}

TEST_F(RuleMethods, AWriteLockOfAnotherProcessFailsWritesAtOnceAndLosesNothing) {
  // These rules are written before the lock is taken, and their results are not checked.
  settle(toggle("kept"));
  settle(overrideHttp("GET", "kept", "raw", "response"));
  test_support::PairRow pair;
  pair.requestHeaders = R"({"Host":"a","User-Agent":"a"})"s;
  test_support::insertPairs(test_support::openPairsDatabase(file()).get(), {pair});
  {
    // While this lock is held, each write below rejects at once and prints its own failure line.
    test_support::LockHeldByAnotherProcess tunnel(file(), test_support::LockHeldByAnotherProcess::Kind::write);
    const std::string notInserted = "\nCould not insert row.\n", notDeleted = "\nerror when deleting.\n";
    expectRejected(settle(toggle("new")), "migration not needed\n" + notInserted);
    expectRejected(settle(toggle("kept")), "migration not needed\n" + notDeleted);
    expectRejected(settle(overrideHttp("GET", "new", "raw", "request")), "migration not needed\n" + notInserted);
    expectRejected(settle(deleteOverride("GET", "kept", "response")), "migration not needed\n" + notDeleted);
    expectRejected(settle(deleteHost("a")), "migration not needed\n" + notDeleted);
    expectRejected(settle(deleteAgents(host::Array{"a"})), "migration not needed\n" + notDeleted);
    // clearDb prints that the table was not dropped and that tables were created, and it still
    // rejects.
    expectRejected(settle(clearDb()), "migration not needed\n\ntable is not dropped.\ntables created\n");
    // Reads still work while another process writes.
    expectResolved(settle(blockedUrls()), Texts{"kept"}, "");
    // The response override shows up as "GET kept" in the second list. The first list stays empty
    // because the request override was never written.
    expectResolved(settle(overrides()), host::Value::array({Texts{}, Texts{"GET kept"}}), "");
  }
  // Once the lock is released, the write that failed now succeeds.
  expectResolved(settle(toggle("new")), true, "\nSuccessfully inserted row.\n");
  expectResolved(settle(blockedUrls()), (Texts{"kept", "new"}), "");
  expectResolved(settle(overrides()), host::Value::array({Texts{}, Texts{"GET kept"}}), "");
  // None of the rejected deletions removed the stored pair.
  EXPECT_EQ(pairCount(), 1);
}

TEST(RuleMethodsWithoutAStore, EveryMethodRejectsWhenThereIsNoContainer) {
  test_support::TemporaryDevice device;
  // A plain file where the AppGroup directory belongs stops the container from being made, so
  // every call rejects without printing anything.
  std::ofstream(device.path() / "AppGroup") << "a file where the container belongs";
  for (const auto& [name, call] : everyStoreCall()) {
    SCOPED_TRACE(name);
    expectRejected(settle(call), "");
  }
}

TEST(RuleMethodsWithoutAStore, EveryMethodRejectsOnAFileThatIsNoDatabaseAndLeavesIt) {
  test_support::TemporaryDevice device;
  auto file = *store::appGroupFilePath("db.sqlite");
  // 8192 identical filler bytes that carry no database header.
  const std::string garbage(8192, '\x17');
  std::ofstream(file, std::ios::binary) << garbage;
  for (const auto& [name, call] : everyStoreCall()) {
    SCOPED_TRACE(name);
    auto s = settle(call);
    EXPECT_FALSE(s.resolved);
    EXPECT_TRUE(s.rejectedPlainly);
    // rfind at position 0 tests only the start; whatever follows the first line is not checked.
    EXPECT_EQ(s.printed.rfind("creating tables failed file is not a database\n", 0), 0u) << s.printed;
  }
  // The file must come back byte for byte, so no method replaced it or recreated it.
  EXPECT_EQ(test_support::readFile(file), garbage);
}

}  // namespace
}  // namespace capture
