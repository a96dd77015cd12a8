/*
 * Checks the app-group container under a temporary device directory. The container is created on
 * first request with mode 0700, and its URL percent-encodes the space in the identifier. An
 * identifier that climbs out of the group directory gets no container, and a file standing where
 * the AppGroup directory belongs makes the request fail. A creation date set through the manager
 * comes back from its attribute lookup, accurate to the second.
 */
#include "platform/foundation/file_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/temporary_device.h"

namespace foundation {
namespace {

TEST(FileManager, ContainerIsMadeOnFirstUseWithOwnerOnlyMode) {
  test_support::TemporaryDevice device;
  auto container = FileManager::defaultManager().containerURLForSecurityApplicationGroupIdentifier("group.a b");
  ASSERT_TRUE(container);
  EXPECT_EQ(container->path(), device.path() / "AppGroup" / "group.a b");
  struct stat info {};
  ASSERT_EQ(::stat(container->path().c_str(), &info), 0);
  // Only the permission bits are compared, so the file-type bits in st_mode do not matter.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(container->absoluteString(), "file://" + device.path().string() + "/AppGroup/group.a%20b");

  EXPECT_FALSE(FileManager::defaultManager().containerURLForSecurityApplicationGroupIdentifier("../escape"));
}

TEST(FileManager, NoContainerWhenTheDeviceDirectoryIsUnusable) {
  test_support::TemporaryDevice device;
  std::ofstream(device.path() / "AppGroup") << "a file where the directory should be";
  EXPECT_FALSE(FileManager::defaultManager().containerURLForSecurityApplicationGroupIdentifier("group.x"));
}

TEST(FileManager, SetCreationDateIsWhatAttributesReport) {
  test_support::TemporaryDevice device;
  auto file = device.path() / "cert.pem";
  std::ofstream(file) << "x";
  // Set back 366 days so the stored date clearly differs from when the file was really made.
  auto yearAgo = std::chrono::system_clock::now() - std::chrono::hours(24 * 366);
  ASSERT_TRUE(FileManager::defaultManager().setCreationDate(file, yearAgo));
  auto attributes = FileManager::defaultManager().attributesOfItemAtPath(file);
  ASSERT_TRUE(attributes);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(attributes->creationDate - yearAgo).count(), 0);
  EXPECT_FALSE(FileManager::defaultManager().attributesOfItemAtPath(device.path() / "missing"));
}

}  // namespace
}  // namespace foundation
