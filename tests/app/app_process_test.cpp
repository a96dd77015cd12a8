#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "build_settings.h"
#include "platform/foundation/user_defaults.h"
#include "tests/support/temporary_device.h"

namespace {

struct Run {
  int status;
  std::string output;  // standard output and error together
};

// Runs the app binary on `script` in the device directory of the test.
Run runApp(const std::filesystem::path& root, const std::optional<std::string>& script) {
  auto bundle = root / "bundle";
  std::filesystem::create_directories(bundle);
  if (script) std::ofstream(bundle / "main.jsbundle") << *script;
  std::string command = "BRAMBLECOURT_BUNDLE_DIR='" + bundle.string() +
                        "' LSAN_OPTIONS=suppressions=" BRAMBLECOURT_APP_LSAN_SUPPRESSIONS
                        ":print_suppressions=0 " BRAMBLECOURT_APP " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> chunk;
  while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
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

}  // namespace
