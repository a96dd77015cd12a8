/*
 * Test helpers that build an HttpPairs table in the layout the tunnel extension writes, fill it
 * with captured pairs and read values back. Errors become googletest failures, not exceptions, so
 * each reader also returns an empty or -1 result for callers to check.
 */
#include "tests/store/pairs_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace test_support {
namespace {

void bindOptionalText(sqlite3_stmt* statement, int position, const std::optional<std::string>& text) {
  if (!text) {
    sqlite3_bind_null(statement, position);
  } else {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before the step.
    sqlite3_bind_text(statement, position, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
  }
}

// An empty but present string is bound as a zero-length blob, not as NULL.
void bindOptionalBlob(sqlite3_stmt* statement, int position, const std::optional<std::string>& bytes) {
  if (!bytes) {
    sqlite3_bind_null(statement, position);
  } else {
    sqlite3_bind_blob(statement, position, bytes->data(), static_cast<int>(bytes->size()), SQLITE_TRANSIENT);
  }
}

// Hands back the statement even when preparing fails; the wrapper then holds a null handle and
// callers must test it.
store::PreparedStatement prepareOrFail(sqlite3* database, const std::string& sql) {
  sqlite3_stmt* handle = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &handle, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(database);
  return store::PreparedStatement(handle);
}

}  // namespace

std::string headersJson(const std::vector<std::pair<std::string, std::string>>& headers) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // ordered_json keeps the order of insertion; a repeated name overwrites the earlier value, so
  // {("A","1"),("A","2")} gives {"A":"2"}.
  for (const auto& [name, value] : headers) object[name] = value;
  return object.dump();
}

store::DatabaseConnection openAsExtension(const std::filesystem::path& file) {
  sqlite3* handle = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &handle), SQLITE_OK);
  return store::DatabaseConnection(handle);
}

void createTenColumnPairsTable(sqlite3* database) {
  execOrFail(database,
             "CREATE TABLE HttpPairs (Id INTEGER PRIMARY KEY NOT NULL, Method TEXT NOT NULL, Date REAL NOT NULL, "
             "Status INTEGER NOT NULL, StatusMessage TEXT NULL, RequestBody BLOB NULL, ResponseBody BLOB NULL, "
             "RequestHeaders TEXT NOT NULL, ResponseHeaders TEXT NULL, URL TEXT NOT NULL);");
}

void writePairs(sqlite3* database, const std::vector<CapturedPair>& pairs) {
  // Id is left out so that the INTEGER PRIMARY KEY takes the next rowid.
  auto statement = prepareOrFail(database,
                                 "INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestBody, "
                                 "ResponseBody, RequestHeaders, ResponseHeaders, URL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  ASSERT_TRUE(statement);
  sqlite3_stmt* handle = statement.get();
  // All rows go in one transaction, so they are committed together.
  execOrFail(database, "BEGIN");
  for (const auto& pair : pairs) {
    sqlite3_bind_text(handle, 1, pair.method.data(), static_cast<int>(pair.method.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(handle, 2, pair.date);
    sqlite3_bind_int(handle, 3, pair.status);
    bindOptionalText(handle, 4, pair.statusMessage);
    bindOptionalBlob(handle, 5, pair.requestBody);
    bindOptionalBlob(handle, 6, pair.responseBody);
    bindOptionalText(handle, 7, pair.requestHeaders);
    bindOptionalText(handle, 8, pair.responseHeaders);
    bindOptionalText(handle, 9, pair.url);
    ASSERT_EQ(sqlite3_step(handle), SQLITE_DONE) << sqlite3_errmsg(database);
    // The reset lets the same statement run again; every parameter is bound anew on each pass, so
    // nothing from an earlier pair carries over.
    sqlite3_reset(handle);
  }
  execOrFail(database, "COMMIT");
}

void execOrFail(sqlite3* database, const std::string& sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
  sqlite3_free(error);
}

std::vector<std::string> columnNames(sqlite3* database, const std::string& table) {
  // The table name is pasted into quotes unescaped; cid order is the order in which the columns
  // were declared.
  return queryTexts(database, "SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid");
}

std::vector<std::string> tableNames(sqlite3* database) {
  return queryTexts(database, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

long long queryInteger(sqlite3* database, const std::string& sql) {
  auto statement = prepareOrFail(database, sql);
  // -1 covers both a failed prepare and a query with no rows, so a stored -1 cannot be told apart
  // from these.
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return -1;
  return sqlite3_column_int64(statement.get(), 0);
}

std::vector<std::string> queryTexts(sqlite3* database, const std::string& sql) {
  std::vector<std::string> texts;
  auto statement = prepareOrFail(database, sql);
  if (!statement) return texts;
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    // A NULL value in the first column gives the empty text.
    texts.emplace_back(text ? text : "");
  }
  return texts;
}

}  // namespace test_support
