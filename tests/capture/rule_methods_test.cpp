#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "capture/vpn_manager.h"
#include "store/database.h"
#include "tests/store/lock_holder.h"
#include "tests/store/pairs_writer.h"
#include "tests/store/store_test_support.h"
#include "tests/support/temporary_device.h"

namespace capture {
namespace {

using namespace std::string_literals;
using namespace test_support;
using Texts = std::vector<std::string>;

// How one call settled, and what it printed meanwhile.
struct Settlement {
  int settledCount = 0;
  bool resolved = false;
  host::Value value;
  bool rejectedWithoutCodeMessageOrError = false;
  std::string printed;
};

using Call = std::function<void(VPNManager&, PromiseResolveBlock, PromiseRejectBlock)>;

Settlement settle(const Call& call) {
  Settlement settlement;
  VPNManager module;
  settlement.printed = printedBy([&] {
    call(
        module,
        [&](host::Value value) {
          ++settlement.settledCount;
          settlement.resolved = true;
          settlement.value = std::move(value);
        },
        [&](auto code, auto message, auto error) {
          ++settlement.settledCount;
          settlement.rejectedWithoutCodeMessageOrError = !code && !message && !error;
        });
  });
  EXPECT_EQ(settlement.settledCount, 1);
  return settlement;
}

void expectResolved(const Settlement& s, const host::Value& value, const std::string& line) {
  EXPECT_TRUE(s.resolved);
  EXPECT_EQ(s.value, value);
  EXPECT_EQ(s.printed, "migration not needed\n" + line);
}

void expectRejected(const Settlement& s, const std::string& printed) {
  EXPECT_FALSE(s.resolved);
  EXPECT_TRUE(s.rejectedWithoutCodeMessageOrError);
  EXPECT_EQ(s.printed, printed);
}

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

const std::string inserted = "\nSuccessfully inserted row.\n";
const std::string deletedGroup = "\ndeleted group\n";
const std::string deletedOverride = "\ndeleted override\n";
const std::string errorWhenDeleting = "\nerror when deleting.\n";

// A device whose store has been opened once, so later calls print only their own lines.
class RuleMethods : public testing::Test {
 protected:
  void SetUp() override {
    printedBy([] { ASSERT_TRUE(std::holds_alternative<store::DatabaseConnection>(store::openDatabase())); });
  }
  store::DatabaseConnection extension() const { return openAsExtension(databaseFile()); }
  Texts rows(const std::string& sql) const { return queryTexts(extension().get(), sql); }
  Texts hostsLeft() const { return rows("SELECT json(RequestHeaders)->>'Host' FROM HttpPairs ORDER BY Id"); }

  TemporaryDevice device_;
};

TEST_F(RuleMethods, TogglingAUrlTwiceBlocksThenUnblocksIt) {
  expectResolved(settle(toggle("https://a.example/x")), true, inserted);
  EXPECT_EQ(rows("SELECT Url FROM BlockedUrls"), Texts{"https://a.example/x"});
  expectResolved(settle(toggle("https://a.example/x")), false, deletedGroup);
  EXPECT_EQ(rows("SELECT Url FROM BlockedUrls"), Texts{});
}

TEST_F(RuleMethods, UrlsDifferingInCaseOrATrailingSlashAreSeparateRules) {
  for (const char* url :
       {"https://a.example/x", "https://A.example/x", "https://a.example/x/", "https://a.example:443/x"}) {
    expectResolved(settle(toggle(url)), true, inserted);
  }
  expectResolved(settle(blockedUrls()),
                 Texts{"https://a.example/x", "https://A.example/x", "https://a.example/x/", "https://a.example:443/x"},
                 "");
}

TEST_F(RuleMethods, CanonicallyEquivalentUrlsAreOneRule) {
  expectResolved(settle(toggle("https://caf\u00e9.example/")), true, inserted);
  expectResolved(settle(toggle("https://cafe\u0301.example/")), false, deletedGroup);
  EXPECT_EQ(rows("SELECT Url FROM BlockedUrls"), Texts{});
}

TEST_F(RuleMethods, AUrlWithAZeroCharacterIsMatchedAsItWasStored) {
  expectResolved(settle(toggle("https://a.example/\0tail"s)), true, inserted);
  EXPECT_EQ(rows("SELECT Url FROM BlockedUrls"), Texts{"https://a.example/"});
  expectResolved(settle(toggle("https://a.example/\0tail"s)), false, deletedGroup);
}

TEST_F(RuleMethods, DuplicateRulesWrittenByAnotherHandGoOneToggleAtATime) {
  execOrFail(extension().get(), "INSERT INTO BlockedUrls (Id, Url) VALUES (5, 'u'), (3, 'other'), (9, 'u');");
  expectResolved(settle(toggle("u")), false, deletedGroup);
  EXPECT_EQ(rows("SELECT Id FROM BlockedUrls ORDER BY Id"), (Texts{"3", "9"}));
  expectResolved(settle(toggle("u")), false, deletedGroup);
  expectResolved(settle(toggle("u")), true, inserted);
  EXPECT_EQ(rows("SELECT Url FROM BlockedUrls ORDER BY Id"), (Texts{"other", "u"}));
}

TEST_F(RuleMethods, OverridesAreListedAsMethodAndUrlByTypeAndDeletedTogether) {
  expectResolved(settle(overrides()), host::Value::array({Texts{}, Texts{}}), "");
  expectResolved(settle(overrideHttp("GET", "https://a/", "HTTP/1.1 200 OK\r\n\r\n", "response")), nullptr, inserted);
  expectResolved(settle(overrideHttp("GET", "https://a/", "HTTP/1.1 200 OK\r\n\r\n", "response")), nullptr, inserted);
  expectResolved(settle(overrideHttp("POST", "https://b/", "POST / HTTP/1.1\r\n\r\n", "request")), nullptr, inserted);
  expectResolved(settle(overrideHttp("PUT", "https://c/", "", "Request")), nullptr, inserted);
  execOrFail(extension().get(),
             "INSERT INTO HttpOverrides (Method, Url, Data, OverrideType) VALUES ('X', 'y', NULL, 2);");
  expectResolved(
      settle(overrides()),
      host::Value::array({Texts{"POST https://b/"}, Texts{"GET https://a/", "GET https://a/", "PUT https://c/"}}), "");

  expectResolved(settle(deleteOverride("GET", "https://a/", "response")), nullptr, deletedOverride);
  expectResolved(settle(overrides()), host::Value::array({Texts{"POST https://b/"}, Texts{"PUT https://c/"}}), "");
}

TEST_F(RuleMethods, DeletingWithTypeCapitalRequestRemovesResponseOverrides) {
  settle(overrideHttp("GET", "u", "a", "request"));
  settle(overrideHttp("GET", "u", "b", "response"));
  expectResolved(settle(deleteOverride("GET", "u", "Request")), nullptr, deletedOverride);
  expectResolved(settle(overrides()), host::Value::array({Texts{"GET u"}, Texts{}}), "");
}

TEST_F(RuleMethods, OverrideDataHoldsEveryByteOfTheRawText) {
  settle(overrideHttp("GET", "u", "", "request"));
  settle(overrideHttp("GET", "u", "caf\u00e9\0after"s, "request"));
  EXPECT_EQ(rows("SELECT typeof(Data) || ':' || length(Data) || ':' || hex(Data) FROM HttpOverrides ORDER BY Id"),
            (Texts{"blob:0:", "blob:11:636166C3A9006166746572"}));
}

TEST_F(RuleMethods, DeletingByHostMatchesTheWholeHostValuePortIncluded) {
  writePairs(extension().get(), {pairWithRequestHeaders(headersJson({{"Host", "a.example"}})),
                                 pairWithRequestHeaders(headersJson({{"Host", "a.example:8443"}})),
                                 pairWithRequestHeaders(headersJson({{"host", "a.example"}})),
                                 pairWithRequestHeaders(headersJson({{"Host", "b.example"}}))});
  expectResolved(settle(deleteHost("a.example")), nullptr, deletedGroup);
  EXPECT_EQ(hostsLeft().size(), 3u);
  expectResolved(settle(deleteHost("a.example:8443")), nullptr, deletedGroup);
  EXPECT_EQ(rows("SELECT RequestHeaders FROM HttpPairs ORDER BY Id"),
            (Texts{headersJson({{"host", "a.example"}}), headersJson({{"Host", "b.example"}})}));
}

TEST_F(RuleMethods, DeletingByUserAgentsRemovesTheirPairsOnly) {
  writePairs(extension().get(), {pairWithRequestHeaders(headersJson({{"Host", "1"}, {"User-Agent", "App/1"}})),
                                 pairWithRequestHeaders(headersJson({{"Host", "2"}, {"User-Agent", "App/2"}})),
                                 pairWithRequestHeaders(headersJson({{"Host", "3"}, {"User-Agent", "Other"}})),
                                 pairWithRequestHeaders(headersJson({{"Host", "4"}}))});
  expectResolved(settle(deleteAgents(host::Array{})), nullptr, "\ndeleted app requests\n");
  EXPECT_EQ(hostsLeft().size(), 4u);
  expectResolved(settle(deleteAgents(host::Array{"App/2", "App/1", "app/3"})), nullptr, "\ndeleted app requests\n");
  EXPECT_EQ(hostsLeft(), (Texts{"3", "4"}));
}

TEST_F(RuleMethods, AnElementThatIsNoTextRejectsTheWholeDeletion) {
  writePairs(extension().get(), {pairWithRequestHeaders(headersJson({{"User-Agent", "App/1"}}))});
  for (const host::Value& odd : {host::Value(5), host::Value(nullptr), host::Value::array({"App/1"})}) {
    auto s = settle(deleteAgents(host::Array{"App/1", odd}));
    expectRejected(s, "migration not needed\n");
  }
  EXPECT_EQ(rows("SELECT count(*) FROM HttpPairs"), Texts{"1"});
}

TEST_F(RuleMethods, AMalformedHeaderRowMakesFilteredDeletesRemoveNothingAndReject) {
  writePairs(extension().get(), {pairWithRequestHeaders(headersJson({{"Host", "a"}, {"User-Agent", "App"}})),
                                 pairWithRequestHeaders("not json"),
                                 pairWithRequestHeaders(headersJson({{"Host", "a"}, {"User-Agent", "App"}}))});
  expectRejected(settle(deleteHost("a")), "migration not needed\n" + errorWhenDeleting);
  expectRejected(settle(deleteAgents(host::Array{"App"})), "migration not needed\n" + errorWhenDeleting);
  EXPECT_EQ(rows("SELECT count(*) FROM HttpPairs"), Texts{"3"});
}

TEST_F(RuleMethods, ClearingEmptiesThePairsAndKeepsRulesAndVersion) {
  writePairs(extension().get(), {{}, {}});
  settle(toggle("kept"));
  settle(overrideHttp("GET", "kept", "raw", "request"));
  expectResolved(settle(clearDb()), nullptr, "\ntable is dropped.\ntables created\n");
  EXPECT_EQ(rows("SELECT count(*) FROM HttpPairs"), Texts{"0"});
  EXPECT_EQ(columnNames(extension().get(), "HttpPairs").size(), 17u);
  EXPECT_EQ(rows("SELECT Url FROM BlockedUrls"), Texts{"kept"});
  EXPECT_EQ(rows("SELECT Url FROM HttpOverrides"), Texts{"kept"});
  EXPECT_EQ(storedSchemaVersion(), 4);
}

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

// Every method that opens the store, with the lines it prints after the open.
struct StoreCall {
  const char* name;
  Call call;
};
std::vector<StoreCall> everyStoreCall() {
  return {{"clearDb", clearDb()},
          {"deleteHostGroup", deleteHost("a")},
          {"deleteAppGroup", deleteAgents(host::Array{"a"})},
          {"toggleBlockRequestUrl", toggle("u")},
          {"getBlockedRequestUrls", blockedUrls()},
          {"overrideHttp", overrideHttp("GET", "u", "r", "request")},
          {"deleteOverride", deleteOverride("GET", "u", "request")},
          {"getOverrides", overrides()}};
}

TEST(RuleMethodsWithoutAStore, EveryMethodRejectsWhenTheStoreCannotBeOpened) {
  TemporaryDevice device;
  std::ofstream(device.path() / "AppGroup") << "no directory";
  for (const auto& [name, call] : everyStoreCall()) {
    SCOPED_TRACE(name);
    expectRejected(settle(call), "");
  }
}

TEST(RuleMethodsWithoutAStore, EveryMethodRejectsOnAFileThatIsNoDatabaseAndLeavesIt) {
  TemporaryDevice device;
  const std::string garbage(8192, '\x17');
  std::filesystem::create_directories(databaseFile().parent_path());
  std::ofstream(databaseFile(), std::ios::binary) << garbage;
  for (const auto& [name, call] : everyStoreCall()) {
    SCOPED_TRACE(name);
    auto s = settle(call);
    EXPECT_FALSE(s.resolved);
    EXPECT_TRUE(s.rejectedWithoutCodeMessageOrError);
    EXPECT_TRUE(s.printed.starts_with("creating tables failed file is not a database\n")) << s.printed;
  }
  EXPECT_EQ(std::filesystem::file_size(databaseFile()), garbage.size());
  std::ifstream in(databaseFile(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(RuleMethods, AWriteLockOfAnotherProcessFailsWritesAtOnceAndLosesNoRule) {
  settle(toggle("kept"));
  settle(overrideHttp("GET", "kept", "raw", "response"));
  writePairs(extension().get(), {pairWithRequestHeaders(headersJson({{"Host", "a"}}))});
  LockHolder tunnel(databaseFile(), LockHolder::Kind::reserved);
  ASSERT_TRUE(tunnel.holdsLock());

  expectRejected(settle(toggle("new")), "migration not needed\n\nCould not insert row.\n");
  expectRejected(settle(toggle("kept")), "migration not needed\n" + errorWhenDeleting);
  expectRejected(settle(overrideHttp("GET", "new", "raw", "request")),
                 "migration not needed\n\nCould not insert row.\n");
  expectRejected(settle(deleteOverride("GET", "kept", "response")), "migration not needed\n" + errorWhenDeleting);
  expectRejected(settle(deleteHost("a")), "migration not needed\n" + errorWhenDeleting);
  expectRejected(settle(deleteAgents(host::Array{"a"})), "migration not needed\n" + errorWhenDeleting);
  expectRejected(settle(clearDb()), "migration not needed\n\ntable is not dropped.\ntables created\n");
  // Reads still work under a write lock.
  expectResolved(settle(blockedUrls()), Texts{"kept"}, "");
  expectResolved(settle(overrides()), host::Value::array({Texts{}, Texts{"GET kept"}}), "");

  tunnel.release();
  expectResolved(settle(toggle("new")), true, inserted);
  expectResolved(settle(blockedUrls()), (Texts{"kept", "new"}), "");
  EXPECT_EQ(hostsLeft(), Texts{"a"});
}

TEST_F(RuleMethods, AnExclusiveLockOfAnotherProcessFailsReadsTooAndTheToggleWritesNothing) {
  settle(toggle("kept"));
  LockHolder tunnel(databaseFile(), LockHolder::Kind::exclusive);
  ASSERT_TRUE(tunnel.holdsLock());
  // The table counts as missing, and the stored version as current.
  const std::string locked = "creating tables failed database is locked\ntables created from scratch, version 4\n";

  expectRejected(settle(toggle("kept")), locked);
  expectRejected(settle(blockedUrls()), locked);
  expectRejected(settle(overrides()), locked);
  expectRejected(settle(overrideHttp("GET", "u", "r", "request")), locked + "\nINSERT statement is not prepared.\n");
  expectRejected(settle(deleteHost("a")), locked + "\nstatement is not prepared.\n");
  expectRejected(settle(clearDb()),
                 locked + "\nDROP TABLE statement is not prepared.\ncreating tables failed database is locked\n");

  tunnel.release();
  expectResolved(settle(blockedUrls()), Texts{"kept"}, "");
  EXPECT_EQ(storedSchemaVersion(), 4);
}

}  // namespace
}  // namespace capture
