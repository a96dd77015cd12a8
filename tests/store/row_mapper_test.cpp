/*
 * Tests the row mapper, which fills the fields of a struct from a query's columns by name,
 * ignoring case. It also checks that values of the wrong storage class leave the default in place,
 * how text is decoded, and that an error marks the result incomplete while keeping the rows
 * already read. The in-memory HttpOverrides rows cover a NULL blob, an empty blob and an integer
 * wider than 32 bits.
 */
#include "store/row_mapper.h"

#include <gtest/gtest.h>

namespace store {
namespace {

struct MemoryDatabase {
  DatabaseConnection connection;
  MemoryDatabase() {
    sqlite3* handle = nullptr;
    // The results of open and exec are not checked; a failure shows up later as missing rows.
    sqlite3_open(":memory:", &handle);
    connection = DatabaseConnection(handle);
    sqlite3_exec(
        handle,
        "CREATE TABLE HttpOverrides (Id INTEGER PRIMARY KEY NOT NULL, Method TEXT NOT NULL, Url TEXT NOT NULL, "
        "Data BLOB, OverrideType INTEGER NOT NULL);"
        "INSERT INTO HttpOverrides VALUES (1, 'GET', 'https://a', NULL, 0);"
        "INSERT INTO HttpOverrides VALUES (2, 'PUT', 'https://b', x'', 1);"
        "INSERT INTO HttpOverrides VALUES (3, 'POST', 'https://c', x'00ff', 4294967297);",
        nullptr, nullptr, nullptr);
  }
};

TEST(RowMapper, FillsPropertiesByColumnNameWithoutRegardToCase) {
  MemoryDatabase db;
  auto result = queryOverrides(
      db.connection.get(), "SELECT id AS ID, METHOD, Url AS url, Data, OverrideType, 7 AS Other FROM HttpOverrides;");
  ASSERT_TRUE(result.complete);
  ASSERT_EQ(result.rows.size(), 3u);
  EXPECT_EQ(result.rows[0].Id, 1);
  EXPECT_EQ(result.rows[0].Method, "GET");
  EXPECT_EQ(result.rows[0].Url, "https://a");
  EXPECT_TRUE(result.rows[0].Data.empty());  // NULL
  EXPECT_TRUE(result.rows[1].Data.empty());  // zero-length blob
  EXPECT_EQ(result.rows[2].Data, (std::vector<std::uint8_t>{0x00, 0xff}));
  EXPECT_EQ(result.rows[2].OverrideType, 1);  // low 32 bits of 2^32 + 1
}

TEST(RowMapper, ValuesOfAnotherClassKeepDefaultsAndTheLaterColumnWins) {
  MemoryDatabase db;
  // The REAL 2.5 leaves the integer Id at 0, and of the two columns named Url in different cases,
  // the last one is kept.
  auto result = queryRows<BlockedUrl>(db.connection.get(), "SELECT 2.5 AS Id, 'first' AS Url, 'second' AS URL;");
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0].Id, 0);
  EXPECT_EQ(result.rows[0].Url, "second");

  auto exists = queryRows<TableExistsRow>(db.connection.get(),
                                          "SELECT 1 as \"exists\" FROM sqlite_master WHERE name='HttpOverrides';");
  ASSERT_EQ(exists.rows.size(), 1u);
  EXPECT_EQ(exists.rows[0].Exists, 1);
}

TEST(RowMapper, TextEndsAtItsFirstZeroByteAndIllFormedBytesAreReplaced) {
  MemoryDatabase db;
  auto result = queryBlockedUrls(db.connection.get(),
                                 "SELECT CAST(X'61FF62' AS TEXT) AS Url UNION ALL SELECT CAST(X'610062' AS TEXT);");
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0].Url, "a\uFFFDb");
  EXPECT_EQ(result.rows[1].Url, "a");
}

TEST(RowMapper, FailuresGiveAnIncompleteResult) {
  MemoryDatabase db;
  // The table does not exist, so preparing fails before any row is read.
  auto missing = queryBlockedUrls(db.connection.get(), "SELECT Id, Url FROM BlockedUrls;");
  EXPECT_TRUE(missing.rows.empty());
  EXPECT_FALSE(missing.complete);
  // json() raises on the second row, after the first was read.
  auto partial = queryBlockedUrls(
      db.connection.get(), "SELECT Id, json(CASE Id WHEN 1 THEN '\"ok\"' ELSE '{' END) AS Url FROM HttpOverrides;");
  EXPECT_EQ(partial.rows.size(), 1u);
  EXPECT_FALSE(partial.complete);
}

}  // namespace
}  // namespace store
