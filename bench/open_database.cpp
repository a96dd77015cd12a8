// One openDatabase and close (open, existence query, defaults read, schema
// decision) against a bare sqlite3_open, one SELECT and close of the same file.
#include <cstdio>
#include <variant>

#include "bench/bench_support.h"
#include "store/app_group_container.h"
#include "store/database.h"

namespace {

constexpr int opens = 2000;
constexpr int rounds = 5;

double timeOpenDatabase() {
  bench::QuietStdout quiet;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < opens; ++i) {
    auto opened = store::openDatabase();
    if (!std::holds_alternative<store::DatabaseConnection>(opened)) return -1;
  }
  return bench::secondsSince(start) / opens;
}

double timeBareOpen(const std::string& file) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < opens; ++i) {
    sqlite3* database = nullptr;
    sqlite3_open(file.c_str(), &database);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(database, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='HttpPairs';", -1, &select,
                       nullptr);
    bool found = select && sqlite3_step(select) == SQLITE_ROW;
    sqlite3_finalize(select);
    sqlite3_close(database);
    if (!found) return -1;
  }
  return bench::secondsSince(start) / opens;
}

}  // namespace

int main() {
  bench::ScratchDevice device;
  if (timeOpenDatabase() < 0) return 1;  // creates the schema and stores the version
  const std::string file = store::appGroupFilePath("db.sqlite")->string();

  std::vector<double> full, bare;
  for (int round = 0; round < rounds; ++round) {
    full.push_back(timeOpenDatabase());
    bare.push_back(timeBareOpen(file));
    if (full.back() < 0 || bare.back() < 0) return 1;
  }
  double fullSeconds = bench::median(full), bareSeconds = bench::median(bare);
  std::printf("openDatabase + close:               %7.1f us\n", fullSeconds * 1e6);
  std::printf("sqlite3_open + one SELECT + close:  %7.1f us\n", bareSeconds * 1e6);
  std::printf("ratio: %.2fx (target: at most 2.0x)\n", fullSeconds / bareSeconds);
  return 0;
}
