/*
 * Checks how the simulated device reads its settings file and finds its directory. device.json in
 * the device directory is read and reported once. Each problem gives one line on standard error
 * that starts with the file's path and names the value used instead. A malformed or non-object
 * file falls back to every default, while a key of the wrong kind falls back only for that key. A
 * missing device directory named by the environment variable is created with mode 0700; otherwise
 * a reason it cannot be used is returned.
 */
#include "platform/foundation/simulated_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/scoped_umask.h"
#include "tests/support/temporary_device.h"

namespace foundation {
namespace {

TEST(DeviceSettings, EachProblemOfDeviceJsonIsOneLineNamingTheFileAndWhatIsUsed) {
  struct Case {
    const char* name;
    const char* text;  // null: no device.json
    std::string lines;  // on standard error, each after the file's path
    double screenScale;
    std::string idiom;
    bool loadFails;
  };
  const Case cases[] = {
      {"no file", nullptr, "", 2, "phone", false},
      {"every key of its kind", R"({"screenScale": 3, "idiom": "pad", "vpnLoadFails": true, "other": 1})", "", 3,
       "pad", true},
      {"malformed", "{\n  \"idiom\": \"pad\",\n}",
       " is malformed (parse error at line 3, column 1: syntax error while parsing object key - unexpected '}'; "
       "expected string literal); the default device settings are used\n",
       2, "phone", false},
      {"not an object", "[1, 2]", " holds [1,2], not an object of settings; the default device settings are used\n", 2,
       "phone", false},
      {"keys of the wrong kind", R"({"screenScale": "big", "idiom": "tablet", "vpnLoadFails": true})",
       ": \"idiom\" is \"tablet\", not \"phone\" or \"pad\"; it is ignored and the default \"phone\" is used\n"
       "#: \"screenScale\" is \"big\", not a number; it is ignored and the default 2 is used\n",
       2, "phone", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TemporaryDevice device;
    const auto file = device.path() / "device.json";
    // With a null text no file is written.
    if (c.text) std::ofstream(file) << c.text;
    std::string expected;
    if (!c.lines.empty()) {
      expected = file.string() + c.lines;
      // The first line gets the path in front of it; a # in a later line stands for the path too.
      for (size_t at; (at = expected.find('#')) != std::string::npos;) expected.replace(at, 1, file.string());
    }
    testing::internal::CaptureStderr();
    // Three settings are read per case, yet each problem may appear only once in the captured
    // output.
    EXPECT_EQ(SimulatedDevice::setting<double>("screenScale", 2), c.screenScale);
    EXPECT_EQ(SimulatedDevice::setting<std::string>("idiom", "phone"), c.idiom);
    EXPECT_EQ(SimulatedDevice::setting<bool>("vpnLoadFails", false), c.loadFails);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << "read and reported once";
  }
}

TEST(DeviceDirectory, AMissingOneIsMadePrivateAndAnythingElseInTheWayIsSaid) {
  test_support::TemporaryDevice scratch;
  const auto missing = scratch.path() / "new" / "device";
  const auto file = scratch.path() / "a file";
  std::ofstream(file) << "not a directory";
  {
    // Under this umask a plain 0777 directory would come out as 0500, yet the directory must end
    // up 0700.
    test_support::ScopedUmask umask(0277);
    ::setenv("BRAMBLECOURT_DEVICE_DIR", missing.c_str(), 1);
    EXPECT_EQ(SimulatedDevice::unusableDeviceDirectory(), std::nullopt);
  }
  struct stat info {};
  ASSERT_EQ(::stat(missing.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);

  ::setenv("BRAMBLECOURT_DEVICE_DIR", file.c_str(), 1);
  // A regular file as the directory gives one reason; a path beneath that file gives another,
  // which names the file in the way.
  EXPECT_EQ(SimulatedDevice::unusableDeviceDirectory(), "it is not a directory");
  ::setenv("BRAMBLECOURT_DEVICE_DIR", (file / "device").c_str(), 1);
  EXPECT_EQ(SimulatedDevice::unusableDeviceDirectory(), "it cannot be made (" + file.string() + " is not a directory)");
  ::setenv("BRAMBLECOURT_DEVICE_DIR", scratch.path().c_str(), 1);
}

}  // namespace
}  // namespace foundation
