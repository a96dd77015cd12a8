#include "platform/foundation/user_defaults.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/temporary_device.h"

namespace foundation {
namespace {

constexpr const char* suite = "group.test.suite";

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UserDefaults, AbsentKeysReadFalseOrZeroAndWritesReachTheFile) {
  test_support::TemporaryDevice device;
  auto defaults = UserDefaults::initWithSuiteName(suite);
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->boolForKey("flag"));
  EXPECT_EQ(defaults->integerForKey("version"), 0);

  defaults->setBool(true, "flag");
  defaults->setInteger(4, "version");
  auto stored = nlohmann::json::parse(fileText(device.path() / "Preferences" / "group.test.suite.json"));
  EXPECT_EQ(stored, (nlohmann::json{{"flag", true}, {"version", 4}}));
  EXPECT_TRUE(UserDefaults::initWithSuiteName(suite)->boolForKey("flag"));
}

TEST(UserDefaults, AnotherProcessSeesWritesAfterSynchronize) {
  test_support::TemporaryDevice device;
  auto reader = UserDefaults::initWithSuiteName(suite);
  ASSERT_TRUE(reader);
  pid_t child = fork();
  if (child == 0) {
    UserDefaults::initWithSuiteName(suite)->setBool(true, "fromChild");
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(reader->boolForKey("fromChild"));
  reader->setBool(true, "fromParent");  // merged, not clobbering the child's key
  reader->synchronize();
  EXPECT_TRUE(reader->boolForKey("fromChild"));
  EXPECT_TRUE(reader->boolForKey("fromParent"));
}

TEST(UserDefaults, MalformedFileOrUnwritableDirectoryGivesNoSuiteAndIsLeftAlone) {
  test_support::TemporaryDevice device;
  auto preferences = device.path() / "Preferences";
  std::filesystem::create_directories(preferences);
  for (const char* malformed : {"{not json", "[1, 2]", "\"text\""}) {
    std::ofstream(preferences / "group.test.suite.json") << malformed;
    EXPECT_FALSE(UserDefaults::initWithSuiteName(suite)) << malformed;
    EXPECT_EQ(fileText(preferences / "group.test.suite.json"), malformed);
  }

  // A file where the Preferences directory should be: nothing can be stored.
  std::filesystem::remove_all(preferences);
  std::ofstream(preferences) << "not a directory";
  EXPECT_FALSE(UserDefaults::initWithSuiteName(suite));
  EXPECT_EQ(fileText(preferences), "not a directory");
}

}  // namespace
}  // namespace foundation
