/*
 * Tests expandListParams, which turns each {{list_params}} marker into one "?" per given text,
 * binds the texts and hands back a statement that tests as false when preparing or binding fails.
 * Each test gets a fresh in-memory Agents table, and `matching` runs an IN query over it to show
 * which stored names a list selects.
 */
#include "store/list_params.h"

#include <gtest/gtest.h>

#include "tests/store/pairs_writer.h"

namespace store {
namespace {

using namespace std::string_literals;

class ListParams : public testing::Test {
 protected:
  void SetUp() override {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
    database_ = DatabaseConnection(handle);
    // The fourth name holds the precomposed "é", so byte-wise matching can be told apart from
    // canonical matching.
    test_support::execOrFail(db(), "CREATE TABLE Agents (Name TEXT); "
                                   "INSERT INTO Agents VALUES ('a'), ('b'), ('c'), ('a\u00e9');");
  }
  sqlite3* db() const { return database_.get(); }

  // A failed expansion is recorded as a test failure, but the loop is guarded so the result is
  // then just empty.
  std::vector<std::string> matching(const std::vector<std::string>& texts) {
    auto statement = expandListParams(db(), "SELECT Name FROM Agents WHERE Name in ({{list_params}}) ORDER BY Name;",
                                      texts);
    EXPECT_TRUE(statement) << sqlite3_errmsg(db());
    std::vector<std::string> names;
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW) {
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
    }
    return names;
  }

  DatabaseConnection database_;
};

TEST_F(ListParams, ExpandsOnePlaceholderPerTextAndBindsThemInOrder) {
  auto statement = expandListParams(db(), "SELECT {{list_params}};", {"x", "y", "z"});
  ASSERT_TRUE(statement);
  EXPECT_STREQ(sqlite3_sql(statement.get()), "SELECT ?, ?, ?;");
  ASSERT_EQ(sqlite3_step(statement.get()), SQLITE_ROW);
  // "xyz"[i] picks the i-th letter, so column i must hold the i-th text bound.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), i)), std::string(1, "xyz"[i]));
  }
}

TEST_F(ListParams, MatchesExactlyTheListedTexts) {
  EXPECT_EQ(matching({"c", "a"}), (std::vector<std::string>{"a", "c"}));
  // Case and a trailing space both count: neither "A" nor "b " selects a row.
  EXPECT_EQ(matching({"A", "b "}), std::vector<std::string>{});
  // Byte-wise: the decomposed form of "é" is another text inside SQL.
  EXPECT_EQ(matching({"ae\u0301"}), std::vector<std::string>{});
  EXPECT_EQ(matching({"a\u00e9"}), std::vector<std::string>{"a\u00e9"});
}

TEST_F(ListParams, AnEmptyListMatchesNoRow) {
  auto statement = expandListParams(db(), "SELECT Name FROM Agents WHERE Name in ({{list_params}});", {});
  ASSERT_TRUE(statement);
  // SQLite accepts the empty list "()", so an empty vector still prepares and the query simply
  // returns no row.
  EXPECT_STREQ(sqlite3_sql(statement.get()), "SELECT Name FROM Agents WHERE Name in ();");
  EXPECT_EQ(sqlite3_step(statement.get()), SQLITE_DONE);
}

TEST_F(ListParams, ReplacesEveryMarker) {
  auto statement = expandListParams(db(), "SELECT 1 WHERE 'a' in ({{list_params}}) OR 'b' in ({{list_params}});",
                                    {"a", "b"});
  ASSERT_TRUE(statement);
  // Every marker gets as many placeholders as there are texts: two markers and two texts give
  // four.
  EXPECT_STREQ(sqlite3_sql(statement.get()), "SELECT 1 WHERE 'a' in (?, ?) OR 'b' in (?, ?);");
}

TEST_F(ListParams, BindsATextUpToItsFirstZeroByte) {
  // The "s" literal keeps the zero byte inside the std::string, yet only "b" is matched.
  EXPECT_EQ(matching({"b\0tail"s}), std::vector<std::string>{"b"});
}

TEST_F(ListParams, GivesNoStatementWhenPreparingOrBindingFails) {
  // The first case is a syntax error; the second fails to prepare because the table is missing,
  // even with no texts to bind.
  EXPECT_FALSE(expandListParams(db(), "SELECT FROM nowhere {{list_params}}", {"a"}));
  EXPECT_FALSE(expandListParams(db(), "SELECT Name FROM Missing WHERE Name in ({{list_params}});", {}));
  // Without the marker the texts have no place to go.
  EXPECT_FALSE(expandListParams(db(), "SELECT Name FROM Agents;", {"a"}));
}

}  // namespace
}  // namespace store
