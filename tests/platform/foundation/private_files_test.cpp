/*
 * Checks the helpers that create directories and files for their owner only. New directories get
 * 0700 and new files 0600 whatever the umask, while existing ones keep their mode. Flags such as
 * O_EXCL and O_TRUNC act as usual. A file standing where a directory is needed makes creation fail
 * without changing that file. The parameterised cases repeat each check under several umasks.
 */
#include "platform/foundation/private_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/scoped_umask.h"
#include "tests/support/temporary_device.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Keeps the setuid, setgid and sticky bits as well, so a stray special bit would also fail the
// comparison.
mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Each case runs under the umask it names: the usual one, one that narrows
// nothing, and one that would leave the owner unable to write (0500, 0400).
class UnderUmask : public ::testing::TestWithParam<mode_t> {};

TEST_P(UnderUmask, MissingDirectoriesAreMadeOwnerOnly) {
  test_support::TemporaryDevice device;
  test_support::ScopedUmask umask(GetParam());
  const fs::path made = device.path() / "made";
  const fs::path deepest = made / "a b" / "c";
  ASSERT_TRUE(createPrivateDirectories(deepest));
  for (const auto& directory : {made, made / "a b", deepest}) EXPECT_EQ(modeOf(directory), 0700u) << directory;
  EXPECT_TRUE(createPrivateDirectories(deepest)) << "an existing directory is there to use";
  // A trailing empty component, as a path ending in a separator has, still makes the directory.
  EXPECT_TRUE(createPrivateDirectories(made / "trailing" / ""));
  EXPECT_EQ(modeOf(made / "trailing"), 0700u);
}

TEST_P(UnderUmask, NewFilesAreOwnerOnly) {
  test_support::TemporaryDevice device;
  test_support::ScopedUmask umask(GetParam());
  const fs::path file = device.path() / "new.key";
  {
    auto descriptor = openPrivateFile(file, O_WRONLY | O_EXCL);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(modeOf(file), 0600u);
  }
  EXPECT_FALSE(openPrivateFile(file, O_WRONLY | O_EXCL)) << "O_EXCL still refuses an existing file";
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(openPrivateFile(file, O_WRONLY)) << "without O_EXCL the file is opened as it is";
  EXPECT_EQ(modeOf(file), 0600u);
}

TEST_P(UnderUmask, WhatAlreadyExistsKeepsItsMode) {
  test_support::TemporaryDevice device;
  const fs::path wide = device.path() / "wide";
  const fs::path file = wide / "shared.txt";
  fs::create_directory(wide);
  fs::permissions(wide, fs::perms(0755));
  std::ofstream(file) << "old text";
  fs::permissions(file, fs::perms(0644));

  // The umask is set only after the fixtures exist, so it cannot narrow how they were made.
  test_support::ScopedUmask umask(GetParam());
  ASSERT_TRUE(createPrivateDirectories(wide / "inner"));
  EXPECT_EQ(modeOf(wide), 0755u);
  EXPECT_EQ(modeOf(wide / "inner"), 0700u);
  EXPECT_TRUE(openPrivateFile(file, O_WRONLY | O_TRUNC));
  EXPECT_EQ(modeOf(file), 0644u);
  // O_TRUNC still empties the file even though its mode is left alone.
  EXPECT_EQ(fs::file_size(file), 0u);
}

INSTANTIATE_TEST_SUITE_P(Umask, UnderUmask, ::testing::Values(mode_t{022}, mode_t{000}, mode_t{0277}),
                         [](const auto& info) {
                           char name[8];
                           // Each instance is named by its umask in four octal digits, such as
                           // 0277; eight bytes hold those digits and the NUL.
                           std::snprintf(name, sizeof name, "%04o", static_cast<unsigned>(info.param));
                           return std::string(name);
                         });

TEST(PrivateFiles, NothingIsMadeWhereAFileStandsInTheWay) {
  test_support::TemporaryDevice device;
  const fs::path taken = device.path() / "taken";
  std::ofstream(taken) << "a file where a directory should be";
  EXPECT_FALSE(createPrivateDirectories(taken));
  EXPECT_FALSE(createPrivateDirectories(taken / "inner"));
  // An empty path is refused as well.
  EXPECT_FALSE(createPrivateDirectories(fs::path()));
  EXPECT_FALSE(openPrivateFile(device.path() / "missing" / "file", O_WRONLY));
  // 34 is the byte length of the text written above, so the blocking file is unchanged.
  EXPECT_EQ(fs::file_size(taken), 34u);
}

}  // namespace
}  // namespace foundation
