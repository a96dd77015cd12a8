// Times exportHar and exportCsv over 20,000 captured pairs shaped like real
// traffic (1 KiB request and 4 KiB response bodies, mostly escape-heavy API JSON
// and non-ASCII text; see captured_pairs.h) against the sqlite3 shell building the
// same kind of output from the same file, and measures the peak resident memory of the
// exporting process. Each side runs three times in its own process; the best
// time counts. The export's time runs from the module call to the promise's
// resolution, as in the running app, whose start-up is no part of an export;
// the whole process time is shown beside it.
//
// Targets: exportHar at most 0.35 of the shell's time and at most 64 MiB peak
// memory; exportCsv at most 0.25 of the shell's time.
//
// usage: bench_export_vs_sqlite_shell [pairs] [device-directory]
// (run by hand; needs the sqlite3 shell on PATH). A device directory given is
// kept, with the database and the last exports in it, for comparing outputs.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/captured_pairs.h"
#include "capture/vpn_manager.h"
#include "platform/foundation/run_loop.h"
#include "store/app_group_container.h"
#include "store/csv_export.h"
#include "store/database.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0;
  long peakKiB = 0;
  double exportSeconds = 0;  // ours only: the export within the process
};

// Runs a program to its end with stdout sent to `output`; its wall time and peak resident size.
Run runProcess(const std::vector<std::string>& arguments, const fs::path& output) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  auto start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  Run run{std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed\n", argv[0]);
    std::exit(1);
  }
  return run;
}

// The best of `times` runs; `timing`, when given, is where our child writes its export time.
Run best(int times, const std::vector<std::string>& arguments, const fs::path& output, const fs::path& timing = {}) {
  Run fastest{1e300, 0, 1e300};
  for (int i = 0; i < times; ++i) {
    Run run = runProcess(arguments, output);
    if (!timing.empty()) {
      std::FILE* in = std::fopen(timing.c_str(), "r");
      if (!in || std::fscanf(in, "%lf", &run.exportSeconds) != 1) {
        std::fprintf(stderr, "no export time\n");
        std::exit(1);
      }
      std::fclose(in);
    }
    double key = timing.empty() ? run.seconds : run.exportSeconds;
    if (key < (timing.empty() ? fastest.seconds : fastest.exportSeconds)) fastest = run;
    fastest.peakKiB = std::max(fastest.peakKiB, run.peakKiB);
  }
  return fastest;
}

std::string harQuery() {
  auto headerList = [](const char* column) {
    return std::string("(SELECT json_group_array(json_object('name', key, 'value', value)) FROM json_each(") + column +
           "))";
  };
  return "SELECT json_object('log', json_object('version', '1.2', 'creator', "
         "json_object('name', 'Bramblecourt', 'version', '1.0'), 'entries', json_group_array(json_object("
         "'startedDateTime', strftime('%Y-%m-%dT%H:%M:%SZ', Date, 'unixepoch'), "
         "'request', json_object('method', Method, 'url', 'https://' || coalesce(RequestHeaders->>'Host', '') || URL, "
         "'headers', json(" +
         headerList("RequestHeaders") +
         "), 'httpVersion', '1.1', 'cookies', json_array(), "
         "'queryString', json_array(), 'headersSize', -1, 'bodySize', -1, "
         "'postData', json_object('mimeType', 'application/json', 'text', CAST(RequestBody AS TEXT))), "
         "'response', json_object('status', Status, 'statusText', StatusMessage, "
         "'headers', json(" +
         headerList("ResponseHeaders") +
         "), "
         "'content', json_object('mimeType', 'application/json', 'text', CAST(ResponseBody AS TEXT), "
         "'size', length(ResponseBody)), 'httpVersion', '1.1', 'cookies', json_array(), 'redirectURL', '', "
         "'headersSize', -1, 'bodySize', -1), 'time', 0, 'cache', json_object(), "
         "'timings', json_object('send', 0, 'wait', 0, 'receive', 0))))) FROM HttpPairs";
}

std::string csvQuery() {
  std::string sql = "SELECT Method, URL, Status, StatusMessage, Date";
  for (auto name : store::csvHeaderNames) {
    std::string n(name);
    sql += ", coalesce(RequestHeaders->>'" + n + "', '') || '|' || coalesce(ResponseHeaders->>'" + n + "', '')";
  }
  return sql + " FROM HttpPairs";
}

fs::path newestFile(const fs::path& directory) {
  fs::path newest;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (newest.empty() || entry.last_write_time() > fs::last_write_time(newest)) newest = entry.path();
  }
  return newest;
}

// The child: one export through the module, as the JavaScript side calls it;
// writes the time from the call to the resolution into `timing`.
int exportOnce(const std::string& kind, const char* timing) {
  capture::VPNManager module;
  bool resolved = false;
  Clock::time_point start, end;
  auto resolve = [&](host::Value) {
    end = Clock::now();
    resolved = true;
  };
  auto reject = [](auto, auto, auto) {};
  start = Clock::now();
  if (kind == "har") module.exportHar(std::nullopt, resolve, reject);
  if (kind == "csv") module.exportCsv(std::nullopt, resolve, reject);
  foundation::RunLoop::main().run();
  if (!resolved) return 1;
  std::FILE* out = std::fopen(timing, "w");
  if (!out) return 1;
  std::fprintf(out, "%.6f\n", std::chrono::duration<double>(end - start).count());
  return std::fclose(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--export") return exportOnce(argv[2], argv[3]);
  int pairs = argc > 1 ? std::atoi(argv[1]) : 20000;

  std::string pattern = (fs::temp_directory_path() / "bramblecourt-bench.XXXXXX").string();
  const bool keep = argc > 2;
  fs::path device = keep ? fs::path(argv[2]) : fs::path(::mkdtemp(pattern.data()));
  if (keep) fs::create_directories(device);
  if (keep && !fs::is_empty(device)) return std::fprintf(stderr, "%s is not an empty directory\n", argv[2]), 1;
  ::setenv("BRAMBLECOURT_DEVICE_DIR", device.c_str(), 1);
  fs::path database;
  {
    auto opened = store::openDatabase();
    auto* connection = std::get_if<store::DatabaseConnection>(&opened);
    if (!connection) return std::fprintf(stderr, "cannot open the database\n"), 1;
    bench::fillCapturedPairs(connection->get(), pairs);
    database = *store::appGroupFilePath("db.sqlite");
  }
  std::printf("%d pairs, database %.1f MiB\n", pairs, fs::file_size(database) / 1048576.0);

  const fs::path self = fs::canonical("/proc/self/exe");
  const fs::path log = device / "export.out", shellOut = device / "shell.out", timing = device / "export.time";
  struct Kind {
    const char* name;
    const char* directory;
    std::string query;
    std::vector<std::string> mode;
    double timeTarget;
    double memoryTargetMiB;  // 0: none
  };
  const Kind kinds[] = {{"har", "tmp", harQuery(), {}, 0.35, 64}, {"csv", "Documents", csvQuery(), {"-csv"}, 0.25, 0}};
  bool allMet = true;
  for (const auto& kind : kinds) {
    Run ours = best(3, {self.string(), "--export", kind.name, timing.string()}, log, timing);
    fs::path file = newestFile(device / kind.directory);
    double outputMiB = fs::file_size(file) / 1048576.0;
    std::vector<std::string> shell = {"sqlite3"};
    shell.insert(shell.end(), kind.mode.begin(), kind.mode.end());
    shell.push_back(database.string());
    shell.push_back(kind.query);
    Run theirs = best(3, shell, shellOut);
    double ratio = ours.exportSeconds / theirs.seconds;
    double peakMiB = ours.peakKiB / 1024.0;
    bool timeMet = ratio <= kind.timeTarget;
    bool memoryMet = kind.memoryTargetMiB == 0 || peakMiB <= kind.memoryTargetMiB;
    allMet = allMet && timeMet && memoryMet;
    std::printf("export%s: %.3f s (whole process %.3f s), sqlite3 shell %.3f s: ratio %.2f, target %.2f: %s\n",
                kind.name == std::string("har") ? "Har" : "Csv", ours.exportSeconds, ours.seconds, theirs.seconds,
                ratio, kind.timeTarget, timeMet ? "met" : "MISSED");
    std::printf("  peak resident memory %.1f MiB", peakMiB);
    if (kind.memoryTargetMiB > 0) {
      std::printf(", target %.0f MiB: %s", kind.memoryTargetMiB, memoryMet ? "met" : "MISSED");
    }
    std::printf("; file %.1f MiB, shell output %.1f MiB\n", outputMiB, fs::file_size(shellOut) / 1048576.0);
  }
  if (!keep) fs::remove_all(device);
  return allMet ? 0 : 2;
}
