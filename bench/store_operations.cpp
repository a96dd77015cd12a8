// deleteHostGroup over 100,000 captured pairs against the sqlite3 shell running
// the same DELETE on a copy of the same file; and one openDatabase + close
// against a bare open, one SELECT and close. Both in one run, as ratios.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "build_settings.h"
#include "platform/foundation/user_defaults.h"
#include "store/app_group_container.h"
#include "store/database.h"
#include "store/rules.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void fill(const std::filesystem::path& file, int pairs) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  store::DatabaseConnection connection(db);
  std::string sql =
      "BEGIN;"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(pairs) +
      ") INSERT INTO HttpPairs (Method, Date, Status, RequestHeaders, URL) "
      "SELECT 'GET', 1.7e9 + i, 200, json_object('Host', 'host' || (i % 10) || '.example', 'User-Agent', 'agent'), "
      "'https://example/' || i FROM n;"
      "COMMIT;";
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace

int main() {
  std::string device = (std::filesystem::temp_directory_path() / "bramblecourt-bench.XXXXXX").string();
  ::setenv("BRAMBLECOURT_DEVICE_DIR", ::mkdtemp(device.data()), 1);
  std::freopen("/dev/null", "w", stdout);  // the store's lines would swamp the report
  FILE* report = std::fopen("/dev/tty", "w");
  if (!report) report = stderr;

  std::get<store::DatabaseConnection>(store::openDatabase()).close();
  auto file = *store::appGroupFilePath("db.sqlite");
  fill(file, 100000);
  auto copy = std::filesystem::path(device) / "copy.sqlite";
  std::filesystem::copy_file(file, copy);

  auto start = Clock::now();
  store::deleteHostGroup("host3.example");
  double ours = secondsSince(start);

  std::string shell = "sqlite3 '" + copy.string() +
                      "' \"DELETE FROM HttpPairs WHERE json(RequestHeaders)->>'Host' = 'host3.example';\"";
  start = Clock::now();
  int status = std::system(shell.c_str());
  double theirs = secondsSince(start);
  std::fprintf(report, "deleteHostGroup, 100,000 pairs: %.1f ms; sqlite3 shell: %.1f ms; ratio %.2fx (target <= 1.1x)%s\n",
               ours * 1e3, theirs * 1e3, ours / theirs, status == 0 ? "" : " [shell failed]");

  constexpr int opens = 500;
  start = Clock::now();
  for (int i = 0; i < opens; ++i) std::get<store::DatabaseConnection>(store::openDatabase()).close();
  double open = secondsSince(start) / opens;
  start = Clock::now();
  for (int i = 0; i < opens; ++i) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='HttpPairs';", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  double bare = secondsSince(start) / opens;
  std::fprintf(report, "openDatabase + close: %.1f us; bare open + SELECT + close: %.1f us; ratio %.2fx (target <= 2.0x)\n",
               open * 1e6, bare * 1e6, open / bare);
  std::filesystem::remove_all(device);
  return 0;
}
