/*
 * Runs the store's rule functions (blocking URLs, overrides, deleting pairs by host or user agent,
 * clearing) on a temporary device. Each test checks the return value, the lines printed and the
 * row counts afterwards. SetUp opens the store once so that it exists; later calls then print
 * "migration not needed" before their own lines, and linesOf strips that prefix. Rows are seeded
 * and counted through a separate connection with the permissive HttpPairs layout.
 */
#include "store/rules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "store/app_group_container.h"
#include "store/database.h"
#include "store/row_mapper.h"
#include "tests/store/http_pairs_fixture.h"
#include "tests/support/temporary_device.h"

namespace store {
namespace {

// A device whose store has been opened once, with the lines of that open dropped.
class RulesTest : public testing::Test {
 protected:
  void SetUp() override {
    testing::internal::CaptureStdout();
    // std::get throws if the open returned anything other than a connection, which fails the test
    // at once.
    std::get<DatabaseConnection>(openDatabase()).close();
    testing::internal::GetCapturedStdout();
  }

  std::filesystem::path file() const { return *appGroupFilePath("db.sqlite"); }

  void insertPairsWithHeaders(const std::vector<std::string>& requestHeaders) {
    auto connection = test_support::openPairsDatabase(file());
    std::vector<test_support::PairRow> rows;
    for (const auto& headers : requestHeaders) {
      test_support::PairRow row;
      row.requestHeaders = headers;
      rows.push_back(row);
    }
    test_support::insertPairs(connection.get(), rows);
  }

  // count(*) is aliased to "exists" so that TableExistsRow can carry it; an empty result, e.g.
  // from a missing table, gives -1.
  long long count(const char* table) {
    auto connection = test_support::openPairsDatabase(file());
    auto rows = queryRows<TableExistsRow>(connection.get(),
                                          (std::string("SELECT count(*) AS \"exists\" FROM ") + table).c_str());
    return rows.rows.empty() ? -1 : rows.rows[0].Exists;
  }

  // Runs `call` and gives the lines it printed after the open's own line.
  template <typename Call>
  std::string linesOf(Call call) {
    testing::internal::CaptureStdout();
    call();
    std::string out = testing::internal::GetCapturedStdout();
    const std::string open = "migration not needed\n";
    // rfind with position 0 only tests for a prefix, so the open's line is removed only when it
    // comes first.
    return out.rfind(open, 0) == 0 ? out.substr(open.size()) : out;
  }

  test_support::TemporaryDevice device;
};

TEST_F(RulesTest, ToggleAddsThenRemovesAndComparesTextsCanonically) {
  EXPECT_EQ(linesOf([] { EXPECT_EQ(toggleBlockRequestUrl("https://a.example/caf\u00e9"), true); }),
            "\nSuccessfully inserted row.\n");
  EXPECT_EQ(*getBlockedRequestUrls(), std::vector<std::string>{"https://a.example/caf\u00e9"});
  // The same text in decomposed form is the same URL.
  EXPECT_EQ(linesOf([] { EXPECT_EQ(toggleBlockRequestUrl("https://a.example/cafe\u0301"), false); }),
            "\ndeleted group\n");
  EXPECT_TRUE(getBlockedRequestUrls()->empty());

  // Host case and a trailing slash are not normalised, so these three are distinct entries.
  for (const char* url : {"https://A.example/", "https://a.example", "https://a.example/"}) {
    EXPECT_EQ(toggleBlockRequestUrl(url), true) << url;
  }
  EXPECT_EQ(getBlockedRequestUrls()->size(), 3u);
}

TEST_F(RulesTest, ToggleRemovesDuplicatesOneAtATime) {
  insertPairsWithHeaders({});
  {
    auto connection = test_support::openPairsDatabase(file());
    // Two identical rows, added directly, bypass the toggle's own check.
    sqlite3_exec(connection.get(), "INSERT INTO BlockedUrls (Url) VALUES ('u'), ('u');", nullptr, nullptr, nullptr);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(toggleBlockRequestUrl("u"), false);
  EXPECT_EQ(toggleBlockRequestUrl("u"), false);
  // Each of the first two toggles deletes one copy and reports false; only once none is left does
  // the third insert again.
  EXPECT_EQ(toggleBlockRequestUrl("u"), true);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(count("BlockedUrls"), 1);
}

TEST_F(RulesTest, OverridesAreListedByTypeAndDeletedByTypeCode) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(*getOverrides(), (std::array<std::vector<std::string>, 2>{}));
  EXPECT_TRUE(overrideHttp("GET", "https://x", "HTTP/1.1 200 OK\r\n\r\n", "request"));
  EXPECT_TRUE(overrideHttp("GET", "https://x", "HTTP/1.1 200 OK\r\n\r\n", "request"));
  // Only the exact lowercase "request" selects list 0; "Request" lands in list 1 together with the
  // "response" override.
  EXPECT_TRUE(overrideHttp("POST", "https://y", "", "Request"));  // any other text is a response override
  EXPECT_TRUE(overrideHttp("GET", "https://x", "raw", "response"));
  testing::internal::GetCapturedStdout();
  auto lists = *getOverrides();
  EXPECT_EQ(lists[0], (std::vector<std::string>{"GET https://x", "GET https://x"}));
  EXPECT_EQ(lists[1], (std::vector<std::string>{"POST https://y", "GET https://x"}));

  {
    auto connection = test_support::openPairsDatabase(file());
    // typeof(Data) is aliased to Method so that the overrides mapper can return it as text.
    auto rows = queryOverrides(connection.get(),
                               "SELECT Data, typeof(Data) AS Method FROM HttpOverrides WHERE Url = 'https://y';");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].Method, "blob");  // zero-length, not NULL
  }

  // "Request" deletes by the response type code, so both request overrides stay and only the GET
  // entry leaves list 1.
  EXPECT_EQ(linesOf([] { EXPECT_TRUE(deleteOverride("GET", "https://x", "Request")); }), "\ndeleted override\n");
  lists = *getOverrides();
  EXPECT_EQ(lists[0].size(), 2u);
  EXPECT_EQ(lists[1], (std::vector<std::string>{"POST https://y"}));
  testing::internal::CaptureStdout();
  // Both identical request overrides go in one call, unlike the toggle, which removes one row per
  // call.
  EXPECT_TRUE(deleteOverride("GET", "https://x", "request"));
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE((*getOverrides())[0].empty());
}

TEST_F(RulesTest, DeletesByWholeHostAndByUserAgents) {
  insertPairsWithHeaders({R"({"Host":"a.example"})", R"({"Host":"a.example:8443"})", R"({"host":"a.example"})",
                          R"({"User-Agent":"curl/8"})", R"({"User-Agent":"Safari"})", R"({"User-Agent":"Chrome"})"});
  // Only the exact Host value matches: the row with ":8443" and the one with a lowercase "host"
  // key remain, leaving 5 of 6.
  EXPECT_EQ(linesOf([] { EXPECT_TRUE(deleteHostGroup("a.example")); }), "\ndeleted group\n");
  EXPECT_EQ(count("HttpPairs"), 5);
  EXPECT_EQ(linesOf([] { EXPECT_TRUE(deleteAppGroup({})); }), "\ndeleted app requests\n");
  EXPECT_EQ(count("HttpPairs"), 5);
  // A list that holds nullopt is rejected with no output and no rows removed.
  EXPECT_TRUE(linesOf([] { EXPECT_FALSE(deleteAppGroup({"curl/8", std::nullopt})); }).empty());
  EXPECT_EQ(count("HttpPairs"), 5);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(deleteAppGroup({"curl/8", "Safari"}));
  testing::internal::GetCapturedStdout();
  // The two listed agents remove two rows; the Chrome row and the others stay.
  EXPECT_EQ(count("HttpPairs"), 3);
}

TEST_F(RulesTest, AMalformedHeaderRowMakesFilteredDeletesRemoveNothingAndReject) {
  insertPairsWithHeaders({R"({"Host":"a.example","User-Agent":"x"})", "not json", R"({"Host":"a.example"})"});
  // The unparsable "not json" row makes the whole filtered delete fail, including the rows that
  // would have matched.
  EXPECT_EQ(linesOf([] { EXPECT_FALSE(deleteHostGroup("a.example")); }), "\nerror when deleting.\n");
  EXPECT_EQ(linesOf([] { EXPECT_FALSE(deleteAppGroup({"x"})); }), "\nerror when deleting.\n");
  EXPECT_EQ(count("HttpPairs"), 3);
}

TEST_F(RulesTest, ClearEmptiesPairsKeepsRulesAndMakesAMissingTable) {
  insertPairsWithHeaders({"{}", "{}"});
  testing::internal::CaptureStdout();
  toggleBlockRequestUrl("kept");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(linesOf([] { EXPECT_TRUE(clearDb()); }), "\ntable is dropped.\ntables created\n");
  EXPECT_EQ(count("HttpPairs"), 0);
  EXPECT_EQ(count("BlockedUrls"), 1);

  {
    auto connection = test_support::openPairsDatabase(file());
    sqlite3_exec(connection.get(), "DROP TABLE HttpPairs;", nullptr, nullptr, nullptr);
  }
  // The open makes the missing table before the drop, so the clear still succeeds.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(clearDb());
  // The leading lines come from the open recreating the dropped table before clearDb drops and
  // recreates it.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "tables created\ntables created from scratch, version 4\n\ntable is dropped.\ntables created\n");
  EXPECT_EQ(count("HttpPairs"), 0);
  EXPECT_EQ(count("BlockedUrls"), 1);
}

TEST_F(RulesTest, ALockHeldByAnotherProcessRejectsAtOnceAndLosesNothing) {
  testing::internal::CaptureStdout();
  toggleBlockRequestUrl("first");
  testing::internal::GetCapturedStdout();
  {
    // While the child holds the exclusive lock, every call fails at once instead of waiting.
    test_support::LockHeldByAnotherProcess lock(file());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(toggleBlockRequestUrl("second"));
    EXPECT_FALSE(getBlockedRequestUrls());
    EXPECT_FALSE(overrideHttp("GET", "u", "raw", "request"));
    EXPECT_FALSE(clearDb());
    testing::internal::GetCapturedStdout();
  }
  testing::internal::CaptureStdout();
  // The failed calls left no trace: "second" is new, "first" remains, and no request override was
  // stored.
  EXPECT_EQ(toggleBlockRequestUrl("second"), true);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(*getBlockedRequestUrls(), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE((*getOverrides())[0].empty());
}

TEST(Rules, AFileThatIsNotADatabaseRejectsAndIsLeftAsItWas) {
  test_support::TemporaryDevice device;
  auto file = *appGroupFilePath("db.sqlite");
  // A file of 4096 identical bytes that SQLite cannot read as a database; the check at the end
  // requires it unchanged, byte for byte.
  std::ofstream(file) << std::string(4096, '\x5a');
  testing::internal::CaptureStdout();
  EXPECT_FALSE(toggleBlockRequestUrl("u"));
  EXPECT_FALSE(getOverrides());
  EXPECT_FALSE(clearDb());
  EXPECT_FALSE(deleteHostGroup("h"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(test_support::readFile(file), std::string(4096, '\x5a'));
}

}  // namespace
}  // namespace store
