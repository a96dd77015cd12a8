// deleteHostGroup over 100,000 captured pairs, end to end through the module
// (open, schema check, DELETE, close), against the sqlite3 shell running the
// same DELETE on a copy of the same file. Median of five rounds, each on fresh
// copies.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "bench/bench_support.h"
#include "capture/vpn_manager.h"
#include "store/app_group_container.h"
#include "store/database.h"

// Handed to posix_spawnp so the sqlite3 child runs with this process's environment.
extern char** environ;

namespace {

constexpr int pairCount = 100000;
// Rows cycle through hosts by i % hostCount, so each host holds 100,000 / 10 = 10,000 pairs.
constexpr int hostCount = 10;
constexpr int rounds = 5;
const std::string deletedHost = "host-3.example";

// All inserts share one transaction; returns true only if every insert finished and COMMIT
// succeeded.
bool fillPairs(sqlite3* database) {
  sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      database,
      "INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestHeaders, ResponseHeaders, URL) "
      "VALUES ('GET', ?1, 200, 'OK', ?2, ?3, ?4)",
      -1, &insert, nullptr);
  if (!insert) return false;
  bool ok = true;
  // The loop stops at the first insert whose step does not reach SQLITE_DONE.
  for (int i = 0; i < pairCount && ok; ++i) {
    std::string host = "host-" + std::to_string(i % hostCount) + ".example";
    nlohmann::ordered_json request = {{"Host", host},
                                      {"User-Agent", "App/" + std::to_string(i % 7) + " CFNetwork/1410 Darwin/22.6.0"},
                                      {"Accept", "application/json"},
                                      {"Accept-Language", "en-GB,en;q=0.9"},
                                      {"Accept-Encoding", "gzip, deflate, br"}};
    nlohmann::ordered_json response = {{"Content-Type", "application/json"}, {"Content-Length", "512"}};
    std::string requestText = request.dump(), responseText = response.dump();
    std::string url = "https://" + host + "/v1/items/" + std::to_string(i);
    // Dates 1.7e9 + i give every row a distinct, increasing time.
    sqlite3_bind_double(insert, 1, 1.7e9 + i);
    // SQLITE_TRANSIENT makes SQLite copy the text, since these strings are destroyed at the end of
    // each iteration.
    sqlite3_bind_text(insert, 2, requestText.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, responseText.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, url.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    // Reset lets the same prepared statement run again with the next row's bindings.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  return ok && sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Returns -1 when the resolve callback has not run by the time deleteHostGroup returns, since no
// run loop is turned here.
double timeModule() {
  capture::VPNManager module;
  bool resolved = false;
  auto start = std::chrono::steady_clock::now();
  {
    // The scope closes before the clock is read, so restoring stdout counts in the module's time.
    bench::QuietStdout quiet;
    module.deleteHostGroup(
        deletedHost, [&](host::Value) { resolved = true; }, [](auto, auto, auto) {});
  }
  double seconds = bench::secondsSince(start);
  return resolved ? seconds : -1;
}

// Process start-up of the shell is inside the timing, as the module's open and close are on the
// other side.
double timeShell(const std::filesystem::path& copy) {
  std::string sql = "DELETE FROM HttpPairs\nWHERE json(RequestHeaders)->>'Host' = '" + deletedHost + "';";
  std::string file = copy.string();
  char* argv[] = {const_cast<char*>("sqlite3"), file.data(), sql.data(), nullptr};
  auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  if (posix_spawnp(&child, "sqlite3", nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  double seconds = bench::secondsSince(start);
  // -1 if the shell did not exit normally with status 0.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace

int main() {
  // Must exist before appGroupFilePath is called, since it sets the device directory that the path
  // resolves under.
  bench::ScratchDevice device;
  auto database = *store::appGroupFilePath("db.sqlite");
  auto master = device.path() / "master.sqlite";
  auto copy = device.path() / "copy.sqlite";
  {
    bench::QuietStdout quiet;
    auto opened = store::openDatabase();
    auto* connection = std::get_if<store::DatabaseConnection>(&opened);
    if (!connection || !fillPairs(connection->get())) return 1;
  }
  std::filesystem::copy_file(database, master);

  std::vector<double> module, shell;
  for (int round = 0; round < rounds; ++round) {
    // Each round restores both files from the master, so every delete starts from the same 100,000
    // rows.
    std::filesystem::copy_file(master, database, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(master, copy, std::filesystem::copy_options::overwrite_existing);
    module.push_back(timeModule());
    shell.push_back(timeShell(copy));
    if (module.back() < 0 || shell.back() < 0) {
      std::fprintf(stderr, "a delete failed (is the sqlite3 shell installed?)\n");
      return 1;
    }
  }
  // With five rounds the median is the third-fastest time.
  double moduleSeconds = bench::median(module), shellSeconds = bench::median(shell);
  // The deleted count is computed as 100,000 / 10, not read back from the database.
  std::printf("deleteHostGroup, %d pairs, %d deleted\n", pairCount, pairCount / hostCount);
  std::printf("module (open + delete + close): %8.1f ms\n", moduleSeconds * 1e3);
  std::printf("sqlite3 shell, same DELETE:     %8.1f ms\n", shellSeconds * 1e3);
  std::printf("ratio: %.2fx (target: at most 1.1x)\n", moduleSeconds / shellSeconds);
  return 0;
}
