#include "store/row_mapper.h"

#include <gtest/gtest.h>

#include "tests/store/pairs_writer.h"

namespace store {
namespace {

class RowMapper : public testing::Test {
 protected:
  void SetUp() override {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
    database_ = DatabaseConnection(handle);
  }
  sqlite3* db() const { return database_.get(); }

  DatabaseConnection database_;
};

constexpr const char* existenceQuery =
    "  SELECT 1 as \"exists\"\n  FROM sqlite_master\n  WHERE type='table' AND name='HttpPairs';";

TEST_F(RowMapper, TheExistenceQueryFillsExistsThroughItsLowerCaseAlias) {
  auto missing = queryRows<TableExistsRow>(db(), existenceQuery);
  EXPECT_TRUE(missing.readToEnd);
  EXPECT_TRUE(missing.rows.empty());

  test_support::createTenColumnPairsTable(db());
  auto present = queryRows<TableExistsRow>(db(), existenceQuery);
  EXPECT_TRUE(present.readToEnd);
  ASSERT_EQ(present.rows.size(), 1u);
  EXPECT_EQ(present.rows[0].Exists, 1);
}

TEST_F(RowMapper, FillsOverridesByColumnNameWithoutRegardToCase) {
  test_support::execOrFail(db(),
                           "CREATE TABLE HttpOverrides (Id INTEGER PRIMARY KEY NOT NULL, Method TEXT NOT NULL, "
                           "Url TEXT NOT NULL, Data BLOB, OverrideType INTEGER NOT NULL);"
                           "INSERT INTO HttpOverrides VALUES (7, 'GET', 'https://a/', X'00FF41', 1),"
                           "(8, 'PUT', 'u', NULL, 0), (9, 'POST', 'v', X'', 4294967297), (10, 'X', 'w', 'text', -1);");
  auto result = queryOverrides(db(), "SELECT id, METHOD, url AS URL, data, overridetype FROM HttpOverrides;");
  ASSERT_TRUE(result.readToEnd);
  ASSERT_EQ(result.rows.size(), 4u);
  const auto& first = result.rows[0];
  EXPECT_EQ(first.Id, 7);
  EXPECT_EQ(first.Method, "GET");
  EXPECT_EQ(first.Url, "https://a/");
  EXPECT_EQ(first.Data, (Bytes{0x00, 0xFF, 0x41}));
  EXPECT_EQ(first.OverrideType, 1);
  EXPECT_TRUE(result.rows[1].Data.empty());             // NULL
  EXPECT_TRUE(result.rows[2].Data.empty());             // a zero-length blob
  EXPECT_EQ(result.rows[2].OverrideType, 1);            // the low 32 bits
  EXPECT_TRUE(result.rows[3].Data.empty());             // a text where bytes belong
  EXPECT_EQ(result.rows[3].OverrideType, -1);
}

TEST_F(RowMapper, ValuesOfAnUnsuitableStorageClassLeaveTheDefault) {
  auto result = queryBlockedUrls(db(), "SELECT 2.5 AS Id, NULL AS Url UNION ALL SELECT 'seven', 42;");
  ASSERT_TRUE(result.readToEnd);
  ASSERT_EQ(result.rows.size(), 2u);
  for (const auto& row : result.rows) {
    EXPECT_EQ(row.Id, 0);
    EXPECT_EQ(row.Url, "");
  }
}

TEST_F(RowMapper, TheLaterOfTwoColumnsOfOneNameWinsAndOthersAreIgnored) {
  auto result = queryBlockedUrls(db(), "SELECT 1 AS Id, 'x' AS Other, 2 AS ID, 'u' AS Url;");
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0].Id, 2);
  EXPECT_EQ(result.rows[0].Url, "u");
}

TEST_F(RowMapper, TextEndsAtItsFirstZeroByteAndIllFormedBytesBecomeReplacementCharacters) {
  auto result = queryBlockedUrls(db(), "SELECT CAST(X'61FF62' AS TEXT) AS Url UNION ALL SELECT CAST(X'610062' AS TEXT);");
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0].Url, "a\uFFFDb");
  EXPECT_EQ(result.rows[1].Url, "a");
}

TEST_F(RowMapper, TellsWhenItDidNotReadToTheEnd) {
  auto unprepared = queryBlockedUrls(db(), "SELECT Id, Url FROM BlockedUrls;");
  EXPECT_FALSE(unprepared.readToEnd);
  EXPECT_TRUE(unprepared.rows.empty());

  // json() raises its error only when the step reaches the malformed row.
  auto cutShort = queryBlockedUrls(db(), "SELECT json(column1) AS Url FROM (VALUES ('\"a\"'), ('{bad'), ('\"c\"'));");
  EXPECT_FALSE(cutShort.readToEnd);
  ASSERT_EQ(cutShort.rows.size(), 1u);
  EXPECT_EQ(cutShort.rows[0].Url, "\"a\"");
}

}  // namespace
}  // namespace store
