// deleteHostGroup over 100,000 captured pairs against the sqlite3 shell running
// the same DELETE on a copy of the same file; and one openDatabase + close
// against a bare open, one SELECT and close. Both in one run, as ratios; the
// delete is the median of five rounds, each on fresh copies.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "build_settings.h"
#include "platform/foundation/user_defaults.h"
#include "store/app_group_container.h"
#include "store/database.h"
#include "store/rules.h"

extern char** environ;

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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The shell itself, not through /bin/sh, so that only its own start-up counts.
double shellDelete(const std::filesystem::path& file, bool& failed) {
  std::string path = file.string();
  std::string sql = "DELETE FROM HttpPairs\nWHERE json(RequestHeaders)->>'Host' = 'host3.example';";
  char* argv[] = {const_cast<char*>("sqlite3"), path.data(), sql.data(), nullptr};
  auto start = Clock::now();
  pid_t child = -1;
  int status = -1;
  if (posix_spawnp(&child, "sqlite3", nullptr, nullptr, argv, environ) == 0) ::waitpid(child, &status, 0);
  double seconds = secondsSince(start);
  failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  return seconds;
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
  auto filled = std::filesystem::path(device) / "filled.sqlite";
  auto copy = std::filesystem::path(device) / "copy.sqlite";
  std::filesystem::copy_file(file, filled);

  std::vector<double> ours, theirs;
  bool failed = false;
  for (int round = 0; round < 5; ++round) {
    std::filesystem::copy_file(filled, file, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(filled, copy, std::filesystem::copy_options::overwrite_existing);
    auto start = Clock::now();
    failed = !store::deleteHostGroup("host3.example") || failed;
    ours.push_back(secondsSince(start));
    theirs.push_back(shellDelete(copy, failed));
  }
  std::fprintf(
      report, "deleteHostGroup, 100,000 pairs: %.1f ms; sqlite3 shell: %.1f ms; ratio %.2fx (target <= 1.1x)%s\n",
      median(ours) * 1e3, median(theirs) * 1e3, median(ours) / median(theirs), failed ? " [a delete failed]" : "");

  constexpr int opens = 500;
  auto start = Clock::now();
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
  std::fprintf(report,
               "openDatabase + close: %.1f us; bare open + SELECT + close: %.1f us; ratio %.2fx (target <= 2.0x)\n",
               open * 1e6, bare * 1e6, open / bare);
  std::filesystem::remove_all(device);
  return 0;
}
