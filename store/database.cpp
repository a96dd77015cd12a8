#include "store/database.h"

#include <string>

#include "build_settings.h"
#include "platform/foundation/user_defaults.h"
#include "store/app_group_container.h"
#include "store/diagnostics.h"
#include "store/row_mapper.h"
#include "store/schema.h"

namespace store {
namespace {

constexpr const char* schemaVersionKey = "schema_version";

foundation::Error openFailure() { return foundation::Error{"Could not open database", 1, std::nullopt}; }

}  // namespace

std::variant<DatabaseConnection, foundation::Error> openDatabase() {
  auto path = appGroupFilePath("db.sqlite");
  if (!path) return openFailure();
  sqlite3* handle = nullptr;
  int result = sqlite3_open(path->c_str(), &handle);
  DatabaseConnection connection(handle);  // closed on every path below that fails
  if (result != SQLITE_OK || !connection) return openFailure();

  auto existence = queryRows<TableExistsRow>(connection.get(),
                                             "  SELECT 1 as \"exists\"\n  FROM sqlite_master\n"
                                             "  WHERE type='table' AND name='HttpPairs';");
  bool pairsExist = !existence.rows.empty() && existence.rows.front().Exists > 0;

  auto defaults = foundation::UserDefaults::initWithSuiteName(build_settings::appGroupIdentifier);
  long long storedVersion = defaults ? defaults->integerForKey(schemaVersionKey) : 0;
  bool current = storedVersion >= currentSchemaVersion;

  bool stepSucceeded = true;
  if (pairsExist && !current) {
    stepSucceeded = runMigrations(connection.get());
  } else if (!pairsExist) {
    stepSucceeded = createTables(connection.get());
  }

  // The version moves to current only when the step really brought the schema
  // there; after a lock or I/O failure the next open must run it again.
  bool mayStore = stepSucceeded && existence.complete;
  if (!current && defaults && mayStore) {
    defaults->setInteger(currentSchemaVersion, schemaVersionKey);
    defaults->synchronize();
  }
  if (pairsExist && !current) {
    // Claimed only when nothing kept the version from moving to current.
    if (mayStore) printLine("migration completed, version " + std::to_string(currentSchemaVersion));
  } else if (pairsExist) {
    printLine("migration not needed");
  } else if (current && stepSucceeded) {
    // Claimed only when the tables were made: a lock may have kept them out.
    printLine("tables created from scratch, version " + std::to_string(currentSchemaVersion));
  }
  return connection;
}

}  // namespace store
