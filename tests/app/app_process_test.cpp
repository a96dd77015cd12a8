#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "platform/foundation/user_defaults.h"
#include "tests/support/temporary_device.h"

namespace {

struct Run {
  int status;
  std::string output;  // standard output and error together
};

// Runs `command` in the shell and gathers what it printed.
Run runCommand(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> chunk;
  while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Runs the app binary on `script` in the device directory of the test.
Run runApp(const std::filesystem::path& root, const std::optional<std::string>& script) {
  auto bundle = root / "bundle";
  std::filesystem::create_directories(bundle);
  if (script) std::ofstream(bundle / "main.jsbundle") << *script;
  std::string command = "BRAMBLECOURT_BUNDLE_DIR='" + bundle.string() +
                        "' LSAN_OPTIONS=suppressions=" BRAMBLECOURT_APP_LSAN_SUPPRESSIONS
                        ":print_suppressions=0 " BRAMBLECOURT_APP " 2>&1";
  return runCommand(command);
}

// Runs the app with `environment` (assignments as the shell takes them) before
// the test's own, with the device directory of the test unless it names one.
Run runAppWith(const std::string& environment) {
  std::string command = environment + " LSAN_OPTIONS=suppressions=" BRAMBLECOURT_APP_LSAN_SUPPRESSIONS
                                      ":print_suppressions=0 " BRAMBLECOURT_APP " 2>&1";
  return runCommand(command);
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Starts the app on `script` with its standard output into a pipe, reads
// until `line` arrives or `limit` passes, then ends the app as the system
// would, without a chance to flush. Gives what was read.
std::string outputBeforeKill(const std::filesystem::path& root, const std::string& script, std::string_view line,
                             std::chrono::seconds limit) {
  auto bundle = root / "bundle";
  std::filesystem::create_directories(bundle);
  std::ofstream(bundle / "main.jsbundle") << script;
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  ::setenv("BRAMBLECOURT_BUNDLE_DIR", bundle.c_str(), 1);
  char* argv[] = {const_cast<char*>(BRAMBLECOURT_APP), nullptr};
  pid_t child = -1;
  int spawned = posix_spawn(&child, BRAMBLECOURT_APP, &actions, nullptr, argv, environ);
  ::unsetenv("BRAMBLECOURT_BUNDLE_DIR");
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string output;
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (spawned == 0 && output.find(line) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{out[0], POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    std::array<char, 512> chunk;
    ssize_t n = ::read(out[0], chunk.data(), chunk.size());
    if (n <= 0) break;
    output.append(chunk.data(), static_cast<size_t>(n));
  }
  if (spawned == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  ::close(out[0]);
  return output;
}

TEST(AppProcess, APrintedLineIsOutBeforeTheSystemEndsTheApp) {
  test_support::TemporaryDevice device;
  std::string output = outputBeforeKill(device.path(), R"(
    Host.registerRoot('Bramblecourt', async () => {
      await Host.modules.VPNManager.exportHar(null);
      setTimeout(() => {}, 600000);
    });)",
                                        "HAR file generated at ", std::chrono::seconds(20));
  EXPECT_NE(output.find("HAR file generated at file://"), std::string::npos) << output;
}

TEST(AppProcess, AnotherProcessReadsTheSwitchesTheAppWrote) {
  test_support::TemporaryDevice device;
  auto run = runApp(device.path(), R"(
    Host.registerRoot('Bramblecourt', async () => {
      await Host.modules.VPNManager.toggleLocalDNS();
      await Host.modules.VPNManager.enableCapture();
    });)");
  ASSERT_EQ(run.status, 0) << run.output;
  auto defaults = foundation::UserDefaults::initWithSuiteName(build_settings::appGroupIdentifier);
  ASSERT_TRUE(defaults);
  EXPECT_TRUE(defaults->boolForKey("localDNSFlag"));
  EXPECT_TRUE(defaults->boolForKey("capture_enabled"));
}

TEST(AppProcess, FailuresToStartAreReportedWithANonZeroExit) {
  struct Case {
    std::optional<std::string> script;
    std::string reported;
  };
  const Case cases[] = {
      {std::nullopt, "No bundle URL present"},
      {"let x = ;", "SyntaxError"},
      {"function f() { throw new Error('boom'); }\nf();", "main.jsbundle:1:"},
      {"Host.registerRoot('Other', () => {});", "No root component registered under \"Bramblecourt\""},
      {"Host.registerRoot('Bramblecourt', () => { Promise.reject(new Error('lost')); });",
       "Unhandled promise rejection: Error: lost"},
  };
  for (const auto& c : cases) {
    test_support::TemporaryDevice device;
    auto run = runApp(device.path(), c.script);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(c.reported), std::string::npos) << run.output;
  }
}

TEST(AppProcess, HostExitReportsOnlyAStatusItCanGiveAsIs) {
  struct Case {
    const char* call;
    int status;
    const char* refused;  // the value as the line on standard error shows it, or none
  };
  const Case cases[] = {
      {"Host.exit()", 0, nullptr},
      {"Host.exit(3)", 3, nullptr},
      {"Host.exit(255)", 255, nullptr},
      {"Host.exit(256)", 1, "256"},
      {"Host.exit(-1)", 1, "-1"},
      {"Host.exit(2.5)", 1, "2.5"},
      {"Host.exit(1e300)", 1, "1e+300"},
      // What JavaScript would turn into a whole number is still no status.
      {"Host.exit(null)", 1, "null"},
      {"Host.exit('')", 1, "\"\""},
      {"Host.exit(false)", 1, "false"},
      {"Host.exit([])", 1, "[]"},
      {"Host.exit('3')", 1, "\"3\""},
      {"Host.exit([5])", 1, "[5]"},
      {"Host.exit(true)", 1, "true"},
      {"Host.exit(undefined)", 1, "undefined"},
  };
  for (const auto& c : cases) {
    test_support::TemporaryDevice device;
    auto run = runApp(device.path(), std::string("Host.registerRoot('Bramblecourt', () => ") + c.call + ");");
    EXPECT_EQ(run.status, c.status) << c.call << "\n" << run.output;
    std::string line = c.refused ? std::string("Host.exit: ") + c.refused +
                                       " is not an exit status (a whole number from 0 to 255); the app exits with "
                                       "status 1\n"
                                 : "";
    EXPECT_EQ(run.output, line) << c.call;
  }
}

// What a newcomer meets first: each wrong setting, file or value is said once,
// naming what is wrong, and a run that cannot start exits with a failure.
TEST(AppProcess, WhatKeepsTheAppFromWorkingIsSaidOnceByName) {
  struct Case {
    const char* name;
    // Shell assignments and the bundle's script, with "@" standing for the test's directory.
    std::string environment;
    std::optional<std::string> script;
    std::vector<std::string> files;  // made in the device directory first, holding device.json's text below
    int status;
    std::vector<std::string> lines;  // each printed exactly once
  };
  const std::string exits = "Host.registerRoot('Bramblecourt', () => Host.exit(0));";
  const std::string exportsTwice = R"(
    Host.registerRoot('Bramblecourt', async () => {
      const { VPNManager } = Host.modules;
      for (const run of [() => VPNManager.exportCsv(null), () => VPNManager.exportHar(null)]) {
        await run().then((value) => console.log('resolved', value),
                         (error) => console.log('rejected', error.code, error.message));
      }
      Host.exit(0);
    });)";
  const Case cases[] = {
      {"no bundle directory", "BRAMBLECOURT_BUNDLE_DIR=@/nowhere", std::nullopt, {}, 1,
       {"No bundle URL present: the bundle directory @/nowhere (BRAMBLECOURT_BUNDLE_DIR) does not exist\n"}},
      {"a file as the bundle directory", "BRAMBLECOURT_BUNDLE_DIR=@/bundle/main.jsbundle", exits, {}, 1,
       {"No bundle URL present: the bundle directory @/bundle/main.jsbundle (BRAMBLECOURT_BUNDLE_DIR) is not a "
        "directory\n"}},
      {"a bundle directory without main.jsbundle", "", std::nullopt, {}, 1,
       {"No bundle URL present: the bundle directory @/bundle (BRAMBLECOURT_BUNDLE_DIR) has no main.jsbundle\n"}},
      {"a file as the device directory", "BRAMBLECOURT_DEVICE_DIR=@/bundle/main.jsbundle", exits, {}, 1,
       {"The device directory @/bundle/main.jsbundle cannot be used: it is not a directory\n"}},
      {"a device directory below a file", "BRAMBLECOURT_DEVICE_DIR=@/bundle/main.jsbundle/device", exits, {}, 1,
       {"The device directory @/bundle/main.jsbundle/device cannot be used: it cannot be made "
        "(@/bundle/main.jsbundle is not a directory)\n"}},
      {"a throw of a value that is not an Error", "", "throw {code: 42};", {}, 1,
       {"Uncaught error in bundle: {\"code\":42}\n  at file://@/bundle/main.jsbundle (a value that is not an Error "
        "carries no line)\n"}},
      {"keys of device.json of the wrong kind", "", exits, {"device.json"}, 0,
       {"@/device.json: \"idiom\" is \"tablet\", not \"phone\" or \"pad\"; it is ignored and the default \"phone\" is "
        "used\n",
        "@/device.json: \"screenScale\" is \"big\", not a number; it is ignored and the default 2 is used\n"}},
      {"a UI log that cannot be opened", "BRAMBLECOURT_UI_LOG=@/nowhere/ui.log", exportsTwice, {}, 0,
       {"BRAMBLECOURT_UI_LOG: @/nowhere/ui.log cannot be opened (No such file or directory); presentations and focus "
        "changes go unlogged\n",
        "HAR file generated at "}},
      {"a file where the export directories go", "", exportsTwice, {"Documents", "tmp"}, 0,
       {"Export failed: there is no Documents directory\nrejected null null\n",
        "Export failed: there is no temporary directory\nrejected null null\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TemporaryDevice device;
    const std::string root = device.path().string();
    auto resolved = [&](std::string text) {
      for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, root);
      return text;
    };
    std::filesystem::create_directories(device.path() / "bundle");
    if (c.script) std::ofstream(device.path() / "bundle" / "main.jsbundle") << *c.script;
    for (const auto& name : c.files) {
      std::ofstream(device.path() / name) << R"({"screenScale": "big", "idiom": "tablet"})";
    }
    auto run = runAppWith("BRAMBLECOURT_BUNDLE_DIR=" + root + "/bundle " + resolved(c.environment));
    EXPECT_EQ(run.status, c.status) << run.output;
    for (const auto& line : c.lines) EXPECT_EQ(occurrences(run.output, resolved(line)), 1u) << run.output;
  }
}

}  // namespace
