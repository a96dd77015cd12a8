#include "store/schema.h"

#include <string>
#include <string_view>
#include <vector>

#include "store/diagnostics.h"

namespace store {
namespace {

constexpr const char* createTablesSql = R"(
  CREATE TABLE IF NOT EXISTS HttpPairs (
    Id INTEGER PRIMARY KEY NOT NULL,
    Method TEXT NOT NULL,
    Date REAL NOT NULL,
    Status INTEGER NOT NULL,
    StatusMessage TEXT NULL,
    RequestBody BLOB NULL,
    ResponseBody BLOB NULL,
    RequestHeaders TEXT NOT NULL,
    ResponseHeaders TEXT NULL,
    URL TEXT NOT NULL,
    RequestStartTime INTEGER,
    RequestEndTime INTEGER,
    ResponseStartTime INTEGER,
    ResponseEndTime INTEGER,
    RequestRawHttp TEXT NULL,
    ResponseRawHttp TEXT NULL,
    OverrideType INT NULL
  );
  CREATE TABLE IF NOT EXISTS HttpOverrides (
    Id INTEGER PRIMARY KEY NOT NULL,
    Method TEXT NOT NULL,
    Url TEXT NOT NULL,
    Data BLOB,
    OverrideType INTEGER NOT NULL
  );
  CREATE TABLE IF NOT EXISTS BlockedUrls (
    Id INTEGER PRIMARY KEY NOT NULL,
    Url TEXT NOT NULL
  );)";

// Runs `sql`; on failure prints `prefix` and SQLite's error text, which is then released.
bool execute(sqlite3* database, const char* sql, std::string_view prefix, std::string* failure) {
  char* error = nullptr;
  int result = sqlite3_exec(database, sql, nullptr, nullptr, &error);
  if (result == SQLITE_OK) return true;
  std::string text = error ? error : sqlite3_errstr(result);
  sqlite3_free(error);
  printLine(std::string(prefix) + text);
  if (failure) *failure = text;
  return false;
}

// The statements of `script` in order, each with its closing semicolon, as
// SQLite's exec would run them one after another.
std::vector<std::string> statementsOf(std::string_view script) {
  std::vector<std::string> statements;
  std::string statement;
  for (char c : script) {
    statement += c;
    if (c == ';' && sqlite3_complete(statement.c_str())) {
      statements.push_back(std::move(statement));
      statement.clear();
    }
  }
  if (statement.find_first_not_of(" \t\n") != std::string::npos) statements.push_back(std::move(statement));
  return statements;
}

}  // namespace

const std::array<const char*, 4> schemaMigrations = {
    "ALTER TABLE HttpPairs ADD COLUMN RequestStartTime INTEGER;\n"
    "ALTER TABLE HttpPairs ADD COLUMN RequestEndTime INTEGER;\n"
    "ALTER TABLE HttpPairs ADD COLUMN ResponseStartTime INTEGER;\n"
    "ALTER TABLE HttpPairs ADD COLUMN ResponseEndTime INTEGER;",
    "ALTER TABLE HttpPairs ADD COLUMN RequestRawHttp TEXT;\n"
    "ALTER TABLE HttpPairs ADD COLUMN ResponseRawHttp TEXT;",
    "  CREATE TABLE IF NOT EXISTS BlockedUrls (\n"
    "    Id INTEGER PRIMARY KEY NOT NULL,\n"
    "    Url TEXT NOT NULL\n"
    "  );",
    "  CREATE TABLE IF NOT EXISTS HttpOverrides (\n"
    "    Id INTEGER PRIMARY KEY NOT NULL,\n"
    "    Method TEXT NOT NULL,\n"
    "    Url TEXT NOT NULL,\n"
    "    Data BLOB,\n"
    "    OverrideType INTEGER NOT NULL\n"
    "  );\n"
    "  ALTER TABLE HttpPairs ADD COLUMN OverrideType INT NULL;",
};

bool createTables(sqlite3* database) {
  if (!execute(database, createTablesSql, "creating tables failed ", nullptr)) return false;
  printLine("tables created");
  return true;
}

bool runMigrations(sqlite3* database) {
  bool settled = true;
  for (const char* script : schemaMigrations) {
    for (const std::string& statement : statementsOf(script)) {
      std::string failure;
      if (execute(database, statement.c_str(), "migration failed ", &failure)) continue;
      // A column that is already there is this statement's change in place;
      // the later statements of the script still bring theirs.
      if (failure.rfind("duplicate column name", 0) == 0) continue;
      // Anything else (a lock, I/O) ends the script; the next open runs it again.
      settled = false;
      break;
    }
  }
  return settled;
}

}  // namespace store
