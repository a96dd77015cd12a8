#include "store/database.h"

#include <optional>
#include <string>

#include "build_settings.h"
#include "platform/foundation/user_defaults.h"
#include "store/app_group_container.h"
#include "store/printed_line.h"
#include "store/row_mapper.h"
#include "store/schema.h"

namespace store {
namespace {

constexpr const char* schemaVersionKey = "schema_version";

constexpr const char* pairsTableExistsSql =
    "  SELECT 1 as \"exists\"\n"
    "  FROM sqlite_master\n"
    "  WHERE type='table' AND name='HttpPairs';";

foundation::Error openFailure() { return {"Could not open database", 1, std::nullopt}; }

struct TableCheck {
  bool exists;
  // False when the query could not run (a lock, a file that is no database):
  // then the table counts as missing, but nothing is known for sure.
  bool answered;
};

TableCheck pairsTableExists(sqlite3* database) {
  auto result = queryRows<TableExistsRow>(database, pairsTableExistsSql);
  return {!result.rows.empty() && result.rows.front().Exists > 0, result.readToEnd};
}

void bringSchemaToCurrentVersion(sqlite3* database) {
  const TableCheck table = pairsTableExists(database);
  auto defaults = foundation::UserDefaults::initWithSuiteName(build_settings::appGroupIdentifier);
  const long long storedVersion = defaults ? defaults->integerForKey(schemaVersionKey) : 0;
  const bool outOfDate = storedVersion < currentSchemaVersion;
  const std::string version = std::to_string(currentSchemaVersion);

  if (table.exists && !outOfDate) {
    printLine("migration not needed");
    return;
  }
  const bool stepSucceeded = table.exists ? runMigrations(database) : createTables(database);
  if (!outOfDate) {
    printLine("tables created from scratch, version " + version);
    return;
  }
  // Storing the version after a step that did not take would skip it for good.
  if (defaults && table.answered && stepSucceeded) {
    defaults->setInteger(currentSchemaVersion, schemaVersionKey);
    defaults->synchronize();
  }
  if (table.exists) printLine("migration completed, version " + version);
}

}  // namespace

std::variant<DatabaseConnection, foundation::Error> openDatabase() {
  auto path = appGroupFilePath("db.sqlite");
  if (!path) return openFailure();
  sqlite3* handle = nullptr;
  const int result = sqlite3_open(path->c_str(), &handle);
  DatabaseConnection connection(handle);  // closes a handle given with a failure
  if (result != SQLITE_OK || !connection) return openFailure();
  bringSchemaToCurrentVersion(connection.get());
  return connection;
}

}  // namespace store
