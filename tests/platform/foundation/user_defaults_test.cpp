/*
 * Tests a per-suite preferences store that keeps one JSON object per suite in a Preferences
 * directory under a temporary device root. Each test builds a TemporaryDevice, opens the suite
 * through initWithSuiteName, and checks either the file on disk or what the typed reads return.
 * The cases cover absent keys, how integer and boolean reads coerce each kind of stored JSON
 * value, and how another process's writes become visible only after synchronize. They also check
 * that a malformed file or a blocked directory makes opening fail without the file being
 * rewritten.
 */
#include "platform/foundation/user_defaults.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>

#include "tests/support/temporary_device.h"

namespace foundation {
namespace {

// Suite name whose file the tests expect at Preferences/group.test.suite.json under the device
// root.
constexpr const char* suite = "group.test.suite";

// Whole file contents as text, so tests can compare the stored bytes exactly.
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
  // The file is parsed rather than compared as text, so key order and whitespace do not matter;
  // the two writes must already be on disk with no synchronize call.
  auto stored = nlohmann::json::parse(fileText(device.path() / "Preferences" / "group.test.suite.json"));
  EXPECT_EQ(stored, (nlohmann::json{{"flag", true}, {"version", 4}}));
  // A fresh instance reads from the file, showing the value persisted rather than living only in
  // the first object.
  EXPECT_TRUE(UserDefaults::initWithSuiteName(suite)->boolForKey("flag"));
}

// Another process of the group may have stored any JSON value under a key.
TEST(UserDefaults, IntegerAndBooleanReadsOfEveryKindOfStoredValue) {
  constexpr long long max = std::numeric_limits<long long>::max();
  constexpr long long min = std::numeric_limits<long long>::min();
  struct Case {
    const char* stored;  // JSON text
    long long integer;
    bool boolean;
  };
  // Numbers truncate toward zero and saturate at the long long range. Strings take a leading
  // decimal integer after whitespace and an optional sign, so "1e3" reads 1 and "0x10" reads 0. A
  // string's boolean is true when that integer is nonzero or it starts with Y or T in either case:
  // "  t" reads 0 but true. Null, arrays and objects read 0 and false.
  const Case cases[] = {
      {"5", 5, true},
      {"-5", -5, true},
      {"0", 0, false},
      {"3.9", 3, true},
      {"-3.9", -3, true},
      {"0.5", 0, true},
      {"-0.0", 0, false},
      {"1e300", max, true},
      {"-1e300", min, true},
      {"9223372036854775807", max, true},
      {"-9223372036854775808", min, true},
      {"18446744073709551615", max, true},
      {"true", 1, true},
      {"false", 0, false},
      {R"("5")", 5, true},
      {R"(" \t\n-12abc")", -12, true},
      {R"("+7")", 7, true},
      {R"("5.9")", 5, true},
      {R"("1e3")", 1, true},
      {R"("99999999999999999999")", max, true},
      {R"("-99999999999999999999")", min, true},
      {R"("0x10")", 0, false},
      {R"("abc")", 0, false},
      {R"("")", 0, false},
      {R"("- 5")", 0, false},
      {R"("Y")", 0, true},
      {R"("yes")", 0, true},
      {R"("T")", 0, true},
      {R"("true")", 0, true},
      {R"("  t")", 0, true},
      {R"("N")", 0, false},
      {R"("false")", 0, false},
      {R"("0")", 0, false},
      {R"("007")", 7, true},
      {R"("-0")", 0, false},
      {R"("-1")", -1, true},
      {"null", 0, false},
      {"[1]", 0, false},
      {R"({"a": 1})", 0, false},
  };
  test_support::TemporaryDevice device;
  auto preferences = device.path() / "Preferences";
  std::filesystem::create_directories(preferences);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Rewritten and reopened for each case, so every case is read fresh from the file.
    std::ofstream(preferences / "group.test.suite.json") << R"({"key": )" << c.stored << "}";
    auto defaults = UserDefaults::initWithSuiteName(suite);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->integerForKey("key"), c.integer);
    EXPECT_EQ(defaults->boolForKey("key"), c.boolean);
  }
}

TEST(UserDefaults, AnotherProcessSeesWritesAfterSynchronize) {
  test_support::TemporaryDevice device;
  auto reader = UserDefaults::initWithSuiteName(suite);
  ASSERT_TRUE(reader);
  // The child opens its own instance, so its write lands in the file after the parent's reader has
  // already loaded it.
  pid_t child = fork();
  if (child == 0) {
    UserDefaults::initWithSuiteName(suite)->setBool(true, "fromChild");
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The reader still holds what it loaded earlier, so the child's write is not yet seen.
  EXPECT_FALSE(reader->boolForKey("fromChild"));
  reader->setBool(true, "fromParent");  // merged, not clobbering the child's key
  // After synchronize, both the child's key from the file and the parent's own pending write are
  // visible.
  reader->synchronize();
  EXPECT_TRUE(reader->boolForKey("fromChild"));
  EXPECT_TRUE(reader->boolForKey("fromParent"));
}

TEST(UserDefaults, MalformedFileOrUnwritableDirectoryGivesNoSuiteAndIsLeftAlone) {
  test_support::TemporaryDevice device;
  auto preferences = device.path() / "Preferences";
  std::filesystem::create_directories(preferences);
  // The top level must be an object: a syntax error, an array and a string each make opening fail.
  for (const char* malformed : {"{not json", "[1, 2]", "\"text\""}) {
    std::ofstream(preferences / "group.test.suite.json") << malformed;
    EXPECT_FALSE(UserDefaults::initWithSuiteName(suite)) << malformed;
    // A failed open must not replace the file's bytes.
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
