/*
 * Tests openDatabase against combinations of database file shape and the schema version stored
 * beforehand in the shared defaults suite. For each combination it checks the lines printed to
 * stdout, the resulting table columns and the version left behind. prepareFile builds the file in
 * one FileState before openDatabase runs. schemaOf then reads every table's columns back as text
 * for comparison with currentSchema, and sharedDefaults reaches the suite where the tests set and
 * read "schema_version". Further tests hold the file under another process's lock, make the
 * defaults suite or the container unavailable, or put a directory where the database file belongs.
 */
#include "store/database.h"

#include <gtest/gtest.h>

#include <fstream>

#include "build_settings.h"
#include "platform/foundation/user_defaults.h"
#include "store/app_group_container.h"
#include "tests/store/http_pairs_fixture.h"
#include "tests/support/temporary_device.h"

namespace store {
namespace {

// Callers dereference the result without checking it, so these helpers assume the suite opens; the
// tests that block it never call this.
std::optional<foundation::UserDefaults> sharedDefaults() {
  return foundation::UserDefaults::initWithSuiteName(build_settings::appGroupIdentifier);
}

// Fails the test without aborting it when the SQL reports an error, so later checks still run;
// sqlite3_free accepts the null left when no error was set.
void execute(sqlite3* database, const char* sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
}

// Produces one line per table, "Name:col,col,...", sorted by table name, so a whole schema
// compares as a single string against currentSchema.
std::string schemaOf(const std::filesystem::path& file) {
  auto connection = test_support::openPairsDatabase(file);  // leaves an existing table alone
  std::string text;
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(
      connection.get(),
      "SELECT m.name || ':' || group_concat(p.name, ',') FROM sqlite_master m, pragma_table_info(m.name) p "
      "WHERE m.type = 'table' GROUP BY m.name ORDER BY m.name",
      -1, &raw, nullptr);
  PreparedStatement statement(raw);
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    text += reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    text += "\n";
  }
  return text;
}

// The schema every successful open must leave: three tables in name order, HttpPairs holding its
// ten original columns followed by seven added ones, seventeen in all.
constexpr const char* currentSchema =
    "BlockedUrls:Id,Url\n"
    "HttpOverrides:Id,Method,Url,Data,OverrideType\n"
    "HttpPairs:Id,Method,Date,Status,StatusMessage,RequestBody,ResponseBody,RequestHeaders,ResponseHeaders,URL,"
    "RequestStartTime,RequestEndTime,ResponseStartTime,ResponseEndTime,RequestRawHttp,ResponseRawHttp,OverrideType\n";

// none leaves no file; firstTenColumns is exactly what openPairsDatabase creates;
// allSeventeenColumnsNoRules adds the seven later HttpPairs columns but neither of the other
// tables; current matches currentSchema; partlyMigrated adds only RequestStartTime.
enum class FileState { none, current, firstTenColumns, allSeventeenColumnsNoRules, partlyMigrated };

void prepareFile(FileState state, const std::filesystem::path& file) {
  // Returns before any connection opens, so for none no file exists at all.
  if (state == FileState::none) return;
  auto connection = test_support::openPairsDatabase(file);  // HttpPairs with its first ten columns
  // firstTenColumns reaches the default branch because the file opened above already has that
  // shape.
  switch (state) {
    case FileState::current:
    case FileState::allSeventeenColumnsNoRules:
      // current and allSeventeenColumnsNoRules share the seven column additions; only current then
      // adds the two extra tables.
      execute(
          connection.get(),
          "ALTER TABLE HttpPairs ADD COLUMN RequestStartTime INTEGER; ALTER TABLE HttpPairs ADD COLUMN RequestEndTime "
          "INTEGER;"
          "ALTER TABLE HttpPairs ADD COLUMN ResponseStartTime INTEGER; ALTER TABLE HttpPairs ADD COLUMN "
          "ResponseEndTime INTEGER;"
          "ALTER TABLE HttpPairs ADD COLUMN RequestRawHttp TEXT; ALTER TABLE HttpPairs ADD COLUMN ResponseRawHttp TEXT;"
          "ALTER TABLE HttpPairs ADD COLUMN OverrideType INT NULL;");
      if (state == FileState::current) {
        execute(connection.get(),
                "CREATE TABLE HttpOverrides (Id INTEGER PRIMARY KEY NOT NULL, Method TEXT NOT NULL, Url TEXT NOT NULL, "
                "Data BLOB, OverrideType INTEGER NOT NULL); CREATE TABLE BlockedUrls (Id INTEGER PRIMARY KEY NOT NULL, "
                "Url TEXT NOT NULL);");
      }
      break;
    case FileState::partlyMigrated:
      execute(connection.get(), "ALTER TABLE HttpPairs ADD COLUMN RequestStartTime INTEGER;");
      break;
    default:
      break;
  }
}

// Each case gives a file shape, an optional stored version (nullopt means none is set), and the
// expected printed lines, schema and version. For example, "file deleted, a newer version left as
// it is" starts with no file and version 5, expects both creation lines, and ends at 5, so a
// version above 4 is never lowered. "all columns, no version" expects seven duplicate-column
// failures, one per ALTER, and still reaches version 4.
TEST(OpenDatabase, DecisionTableOverFileAndStoredVersion) {
  struct Case {
    const char* name;
    FileState file;
    std::optional<long long> storedVersion;
    std::string lines;
    std::string schema;
    long long versionAfter;
  };
  const Case cases[] = {
      {"first run", FileState::none, std::nullopt, "tables created\n", currentSchema, 4},
      {"file deleted, version kept", FileState::none, 4, "tables created\ntables created from scratch, version 4\n",
       currentSchema, 4},
      {"file deleted, a newer version left as it is", FileState::none, 5,
       "tables created\ntables created from scratch, version 4\n", currentSchema, 5},
      {"current", FileState::current, 4, "migration not needed\n", currentSchema, 4},
      {"newer version", FileState::current, 5, "migration not needed\n", currentSchema, 5},
      {"first ten columns", FileState::firstTenColumns, std::nullopt, "migration completed, version 4\n", currentSchema,
       4},
      {"first ten columns at version 3", FileState::firstTenColumns, 3, "migration completed, version 4\n",
       currentSchema, 4},
      {"all columns, no version", FileState::allSeventeenColumnsNoRules, 0,
       "migration failed duplicate column name: RequestStartTime\n"
       "migration failed duplicate column name: RequestEndTime\n"
       "migration failed duplicate column name: ResponseStartTime\n"
       "migration failed duplicate column name: ResponseEndTime\n"
       "migration failed duplicate column name: RequestRawHttp\n"
       "migration failed duplicate column name: ResponseRawHttp\n"
       "migration failed duplicate column name: OverrideType\n"
       "migration completed, version 4\n",
       currentSchema, 4},
      {"a column already there does not keep the rest of its script from running", FileState::partlyMigrated, 2,
       "migration failed duplicate column name: RequestStartTime\nmigration completed, version 4\n", currentSchema, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own device, so files and defaults from one case cannot reach the next.
    test_support::TemporaryDevice device;
    auto file = *appGroupFilePath("db.sqlite");
    prepareFile(c.file, file);
    if (c.storedVersion) sharedDefaults()->setInteger(*c.storedVersion, "schema_version");

    // Only the output of openDatabase is captured, so setup helpers cannot add lines to the
    // comparison.
    testing::internal::CaptureStdout();
    auto opened = openDatabase();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.lines);
    ASSERT_TRUE(std::holds_alternative<DatabaseConnection>(opened));
    // Closes the connection under test before schemaOf opens a second one on the same file.
    std::get<DatabaseConnection>(opened).close();
    EXPECT_EQ(schemaOf(file), c.schema);
    EXPECT_EQ(sharedDefaults()->integerForKey("schema_version"), c.versionAfter);
  }
}

// With another process holding a lock during migration, the open still yields a connection and
// prints "database is locked", and the version stays unset (read as 0). A later open without the
// lock then completes the migration to version 4.
TEST(OpenDatabase, VersionStaysWhenTheSchemaStepMeetsALock) {
  test_support::TemporaryDevice device;
  auto file = *appGroupFilePath("db.sqlite");
  prepareFile(FileState::firstTenColumns, file);
  {
    test_support::LockHeldByAnotherProcess lock(file);
    testing::internal::CaptureStdout();
    auto opened = openDatabase();
    std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::holds_alternative<DatabaseConnection>(opened));
    EXPECT_NE(lines.find("database is locked"), std::string::npos) << lines;
    EXPECT_EQ(sharedDefaults()->integerForKey("schema_version"), 0);
  }
  testing::internal::CaptureStdout();
  auto reopened = openDatabase();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "migration completed, version 4\n");
  std::get<DatabaseConnection>(reopened).close();
  EXPECT_EQ(schemaOf(file), currentSchema);
  EXPECT_EQ(sharedDefaults()->integerForKey("schema_version"), 4);
}

// A current file at version 4 under a lock prints only the table-creation failure, with no "tables
// created" line, and keeps version 4.
TEST(OpenDatabase, TablesKeptOutByALockAreNotClaimedCreated) {
  test_support::TemporaryDevice device;
  auto file = *appGroupFilePath("db.sqlite");
  prepareFile(FileState::current, file);
  sharedDefaults()->setInteger(4, "schema_version");
  test_support::LockHeldByAnotherProcess lock(file);
  testing::internal::CaptureStdout();
  auto opened = openDatabase();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "creating tables failed database is locked\n");
  EXPECT_TRUE(std::holds_alternative<DatabaseConnection>(opened));
  EXPECT_EQ(sharedDefaults()->integerForKey("schema_version"), 4);
}

// Under a write lock, four "migration failed" lines appear and no completion line, and the version
// stays 0.
TEST(OpenDatabase, AMigrationKeptFromItsEndByAWriteLockClaimsNoCompletion) {
  test_support::TemporaryDevice device;
  auto file = *appGroupFilePath("db.sqlite");
  prepareFile(FileState::firstTenColumns, file);
  test_support::LockHeldByAnotherProcess lock(file, test_support::LockHeldByAnotherProcess::Kind::write);
  testing::internal::CaptureStdout();
  auto opened = openDatabase();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "migration failed database is locked\nmigration failed database is locked\n"
            "migration failed database is locked\nmigration failed database is locked\n");
  EXPECT_TRUE(std::holds_alternative<DatabaseConnection>(opened));
  EXPECT_EQ(sharedDefaults()->integerForKey("schema_version"), 0);
}

// A regular file at Preferences inside the device makes the defaults suite unavailable; opening
// still succeeds, prints only "tables created" and creates the database file.
TEST(OpenDatabase, WorksWithoutTheSuiteAndInAContainerPathWithASpace) {
  test_support::TemporaryDevice device;
  std::ofstream(device.path() / "Preferences") << "not a directory";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(std::holds_alternative<DatabaseConnection>(openDatabase()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "tables created\n");
  EXPECT_TRUE(std::filesystem::exists(*appGroupFilePath("db.sqlite")));
}

TEST(OpenDatabase, MigratesWithoutTheSuiteAndStoresNothing) {
  test_support::TemporaryDevice device;
  auto file = *appGroupFilePath("db.sqlite");
  prepareFile(FileState::firstTenColumns, file);
  std::ofstream(device.path() / "Preferences") << "not a directory";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(std::holds_alternative<DatabaseConnection>(openDatabase()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "migration completed, version 4\n");
  EXPECT_EQ(schemaOf(file), currentSchema);
  // Preferences is still a regular file, so the migration stored nothing there.
  EXPECT_TRUE(std::filesystem::is_regular_file(device.path() / "Preferences"));
}

// A regular file at AppGroup stands where the container belongs. openDatabase prints nothing and
// returns an Error with domain "Could not open database", code 1 and no localized description.
TEST(OpenDatabase, FailsWithItsErrorWithoutAContainer) {
  test_support::TemporaryDevice device;
  std::ofstream(device.path() / "AppGroup") << "a file where the container belongs";
  testing::internal::CaptureStdout();
  auto opened = openDatabase();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(std::holds_alternative<foundation::Error>(opened));
  EXPECT_EQ(std::get<foundation::Error>(opened).domain, "Could not open database");
  EXPECT_EQ(std::get<foundation::Error>(opened).code, 1);
  EXPECT_FALSE(std::get<foundation::Error>(opened).localizedDescription);
}

TEST(OpenDatabase, FailsWithItsErrorWhenNothingCanBeOpened) {
  test_support::TemporaryDevice device;
  // A directory at the database path leaves nothing openable, and the test expects the same Error
  // domain and code.
  std::filesystem::create_directories(*appGroupFilePath("db.sqlite"));  // a directory in its place
  auto opened = openDatabase();
  ASSERT_TRUE(std::holds_alternative<foundation::Error>(opened));
  EXPECT_EQ(std::get<foundation::Error>(opened).domain, "Could not open database");
  EXPECT_EQ(std::get<foundation::Error>(opened).code, 1);
}

}  // namespace
}  // namespace store
