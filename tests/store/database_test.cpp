#include "store/database.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/user_defaults.h"
#include "store/schema.h"
#include "tests/store/lock_holder.h"
#include "tests/store/pairs_writer.h"
#include "tests/store/store_test_support.h"
#include "tests/support/temporary_device.h"

namespace store {
namespace {

using namespace test_support;
using Columns = std::vector<std::string>;

const Columns tenColumns = {"Id",     "Method",       "Date",           "Status",          "StatusMessage",
                            "RequestBody", "ResponseBody", "RequestHeaders", "ResponseHeaders", "URL"};
const Columns laterColumns = {"RequestStartTime", "RequestEndTime", "ResponseStartTime", "ResponseEndTime",
                              "RequestRawHttp",   "ResponseRawHttp", "OverrideType"};
const Columns allTables = {"BlockedUrls", "HttpOverrides", "HttpPairs"};

Columns allColumns() {
  Columns columns = tenColumns;
  columns.insert(columns.end(), laterColumns.begin(), laterColumns.end());
  return columns;
}

enum class FileState { none, tenColumns, tenColumnsAndRequestStartTime, currentPairsTableOnly, currentTables };
enum class Suite { keyMissing, holds, unavailable };

struct MigrationCase {
  const char* name;
  FileState file;
  Suite suite;
  long long storedVersion;
  Columns pairsColumnsAfter;
  Columns tablesAfter;
  std::optional<long long> versionAfter;  // checked only when the suite is available
  std::string printed;
};

void PrintTo(const MigrationCase& c, std::ostream* out) { *out << c.name; }

void prepareFile(FileState state) {
  if (state == FileState::none) return;
  auto connection = openAsExtension(databaseFile());
  if (state == FileState::currentPairsTableOnly || state == FileState::currentTables) {
    testing::internal::CaptureStdout();
    createTables(connection.get());
    testing::internal::GetCapturedStdout();
    if (state == FileState::currentPairsTableOnly) execOrFail(connection.get(), "DROP TABLE BlockedUrls; DROP TABLE HttpOverrides;");
    return;
  }
  createTenColumnPairsTable(connection.get());
  if (state == FileState::tenColumnsAndRequestStartTime) {
    execOrFail(connection.get(), "ALTER TABLE HttpPairs ADD COLUMN RequestStartTime INTEGER;");
  }
}

void prepareSuite(const MigrationCase& c, const TemporaryDevice& device) {
  if (c.suite == Suite::unavailable) {
    std::ofstream(device.path() / "Preferences") << "a file where the directory belongs";
  } else if (c.suite == Suite::holds) {
    sharedSuite()->setInteger(c.storedVersion, "schema_version");
  }
}

class Migration : public testing::TestWithParam<MigrationCase> {};

TEST_P(Migration, BringsTheFileToTheCurrentSchema) {
  const MigrationCase& c = GetParam();
  TemporaryDevice device;
  prepareFile(c.file);
  prepareSuite(c, device);

  std::string printed = printedBy([] {
    auto opened = openDatabase();
    ASSERT_TRUE(std::holds_alternative<DatabaseConnection>(opened));
  });

  EXPECT_EQ(printed, c.printed);
  auto connection = openAsExtension(databaseFile());
  EXPECT_EQ(columnNames(connection.get(), "HttpPairs"), c.pairsColumnsAfter);
  EXPECT_EQ(tableNames(connection.get()), c.tablesAfter);
  if (c.suite == Suite::unavailable) {
    EXPECT_TRUE(std::filesystem::is_regular_file(device.path() / "Preferences"));
  } else {
    EXPECT_EQ(storedSchemaVersion(), c.versionAfter);
  }
}

Columns tenAndScriptsAfterTheFirst() {
  Columns columns = tenColumns;
  columns.insert(columns.end(), {"RequestStartTime", "RequestRawHttp", "ResponseRawHttp", "OverrideType"});
  return columns;
}

const std::string threeDuplicateColumnLines =
    "migration failed duplicate column name: RequestStartTime\n"
    "migration failed duplicate column name: RequestRawHttp\n"
    "migration failed duplicate column name: OverrideType\n";

INSTANTIATE_TEST_SUITE_P(
    Store, Migration,
    testing::Values(
        MigrationCase{"FirstRun", FileState::none, Suite::keyMissing, 0, allColumns(), allTables, 4, "tables created\n"},
        MigrationCase{"FileDeletedWhileTheSuiteHoldsFour", FileState::none, Suite::holds, 4, allColumns(), allTables, 4,
                      "tables created\ntables created from scratch, version 4\n"},
        MigrationCase{"FileDeletedWhileTheSuiteHoldsFiveLeavesItAlone", FileState::none, Suite::holds, 5,
                      allColumns(), allTables, 5, "tables created\ntables created from scratch, version 4\n"},
        MigrationCase{"NoFileAndStoredZero", FileState::none, Suite::holds, 0, allColumns(), allTables, 4,
                      "tables created\n"},
        MigrationCase{"TenColumnsWithoutVersion", FileState::tenColumns, Suite::keyMissing, 0, allColumns(),
                      allTables, 4, "migration completed, version 4\n"},
        MigrationCase{"TenColumnsAtVersionThree", FileState::tenColumns, Suite::holds, 3, allColumns(), allTables, 4,
                      "migration completed, version 4\n"},
        MigrationCase{"AllColumnsWithoutVersionNorRuleTables", FileState::currentPairsTableOnly, Suite::keyMissing, 0,
                      allColumns(), allTables, 4, threeDuplicateColumnLines + "migration completed, version 4\n"},
        MigrationCase{"ScriptStopsAtItsFirstExistingColumn", FileState::tenColumnsAndRequestStartTime,
                      Suite::keyMissing, 0, tenAndScriptsAfterTheFirst(), allTables, 4,
                      "migration failed duplicate column name: RequestStartTime\nmigration completed, version 4\n"},
        MigrationCase{"CurrentTablesAtVersionFour", FileState::currentTables, Suite::holds, 4, allColumns(), allTables,
                      4, "migration not needed\n"},
        MigrationCase{"VersionFiveCountsAsCurrentAndNothingRuns", FileState::tenColumns, Suite::holds, 5, tenColumns,
                      {"HttpPairs"}, 5, "migration not needed\n"},
        MigrationCase{"SuiteUnavailableOnFirstRun", FileState::none, Suite::unavailable, 0, allColumns(), allTables,
                      std::nullopt, "tables created\n"},
        MigrationCase{"SuiteUnavailableWithTenColumns", FileState::tenColumns, Suite::unavailable, 0, allColumns(),
                      allTables, std::nullopt, "migration completed, version 4\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenDatabase, SecondOpenFindsTheSchemaCurrent) {
  TemporaryDevice device;
  printedBy([] { openDatabase(); });
  EXPECT_EQ(printedBy([] { openDatabase(); }), "migration not needed\n");
}

void expectOpenFailure(const std::variant<DatabaseConnection, foundation::Error>& opened) {
  auto* error = std::get_if<foundation::Error>(&opened);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->domain, "Could not open database");
  EXPECT_EQ(error->code, 1);
  EXPECT_FALSE(error->localizedDescription);
}

TEST(OpenDatabase, FailsWithoutAContainer) {
  TemporaryDevice device;
  std::ofstream(device.path() / "AppGroup") << "no directory";
  std::string printed = printedBy([] { expectOpenFailure(openDatabase()); });
  EXPECT_EQ(printed, "");
}

TEST(OpenDatabase, FailsWhenADirectoryStandsInPlaceOfTheFile) {
  TemporaryDevice device;
  std::filesystem::create_directories(databaseFile());
  printedBy([] { expectOpenFailure(openDatabase()); });
  EXPECT_TRUE(std::filesystem::is_directory(databaseFile()));
}

TEST(OpenDatabase, LeavesAFileThatIsNoDatabaseAsItIs) {
  TemporaryDevice device;
  const std::string garbage(4096, '\x5a');
  std::filesystem::create_directories(databaseFile().parent_path());
  std::ofstream(databaseFile(), std::ios::binary) << garbage;

  std::string printed = printedBy([] { EXPECT_TRUE(std::holds_alternative<DatabaseConnection>(openDatabase())); });

  EXPECT_EQ(printed, "creating tables failed file is not a database\n");
  std::ifstream in(databaseFile(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
  EXPECT_EQ(storedSchemaVersion(), std::nullopt);
}

TEST(OpenDatabase, OpensAtAContainerPathWithASpace) {
  TemporaryDevice device;
  auto spaced = device.path() / "with space";
  std::filesystem::create_directories(spaced);
  ::setenv("BRAMBLECOURT_DEVICE_DIR", spaced.c_str(), 1);
  printedBy([] { EXPECT_TRUE(std::holds_alternative<DatabaseConnection>(openDatabase())); });
  EXPECT_TRUE(std::filesystem::exists(spaced / "AppGroup" / build_settings::appGroupIdentifier / "db.sqlite"));
}

TEST(OpenDatabase, ALockedFileKeepsItsVersionSoTheNextOpenMigrates) {
  TemporaryDevice device;
  {
    auto connection = openAsExtension(databaseFile());
    createTenColumnPairsTable(connection.get());
  }
  ExclusiveLockHolder extension(databaseFile());
  ASSERT_TRUE(extension.holdsLock());

  std::string printed = printedBy([] { EXPECT_TRUE(std::holds_alternative<DatabaseConnection>(openDatabase())); });
  EXPECT_EQ(printed, "creating tables failed database is locked\n");
  EXPECT_EQ(storedSchemaVersion(), std::nullopt);

  extension.release();
  EXPECT_EQ(printedBy([] { openDatabase(); }), "migration completed, version 4\n");
  EXPECT_EQ(columnNames(openAsExtension(databaseFile()).get(), "HttpPairs"), allColumns());
  EXPECT_EQ(storedSchemaVersion(), 4);
}

}  // namespace
}  // namespace store
