#include "store/schema.h"

#include <memory>
#include <string>
#include <string_view>

#include "store/printed_line.h"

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
  );
)";

// SQLite's error text, released when it goes.
using ErrorText = std::unique_ptr<char, decltype(&sqlite3_free)>;

struct ExecOutcome {
  int code;
  ErrorText message;
  std::string_view text() const { return message ? std::string_view(message.get()) : std::string_view(); }
};

ExecOutcome exec(sqlite3* database, const char* sql) {
  char* message = nullptr;
  int code = sqlite3_exec(database, sql, nullptr, nullptr, &message);
  return {code, ErrorText(message, &sqlite3_free)};
}

// The one failure that means the script's change is in place already.
bool isDuplicateColumn(const ExecOutcome& outcome) {
  return outcome.code == SQLITE_ERROR && outcome.text().starts_with("duplicate column name");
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
  auto outcome = exec(database, createTablesSql);
  if (outcome.code == SQLITE_OK) {
    printLine("tables created");
    return true;
  }
  printLine("creating tables failed " + std::string(outcome.text()));
  return false;
}

bool runMigrations(sqlite3* database) {
  bool allInPlace = true;
  for (const char* script : schemaMigrations) {
    auto outcome = exec(database, script);
    if (outcome.code == SQLITE_OK) continue;
    printLine("migration failed " + std::string(outcome.text()));
    allInPlace = allInPlace && isDuplicateColumn(outcome);
  }
  return allInPlace;
}

}  // namespace store
