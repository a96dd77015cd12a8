/*
 * Tests AtomicFileWriter and writeFileAtomically on a temporary device. A writer created in a
 * directory with a stem makes a temporary file there; write appends pieces and commit moves the
 * result onto the target name. Until commit, an existing target keeps its content; after commit,
 * only the target remains, with mode 0600 whatever the umask or the mode of the file it replaced.
 * A failed write or commit, or a writer destroyed uncommitted, leaves no temporary file behind and
 * keeps what was there.
 */
#include "platform/foundation/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_umask.h"
#include "tests/support/temporary_device.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Names come in directory order, which is unspecified, so lists with more than one name are sorted
// before comparing.
std::vector<std::string> entries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename());
  return names;
}

// Reads the whole file as bytes.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AtomicFileWriter, PiecesAppearUnderTheNameOnlyWhenCommitted) {
  test_support::TemporaryDevice device;
  const fs::path target = device.path() / "named at the end.txt";
  std::ofstream(target) << "old";
  auto file = AtomicFileWriter::create(device.path(), "stem");
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->write("first, "));
  // An empty piece succeeds.
  EXPECT_TRUE(file->write(""));
  EXPECT_TRUE(file->write("second"));
  EXPECT_EQ(contents(target), "old");
  ASSERT_EQ(entries(device.path()).size(), 2u);  // the old file and the hidden temporary one

  // Commit replaces the old content and leaves only the target in the directory.
  EXPECT_TRUE(file->commit(target));
  EXPECT_EQ(contents(target), "first, second");
  EXPECT_EQ(entries(device.path()), std::vector<std::string>{target.filename()});
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the new file is private, whatever the one it replaced";
  // Once committed, the writer refuses further writes.
  EXPECT_FALSE(file->write("more")) << "a committed file takes nothing more";
}

TEST(AtomicFileWriter, AnUncommittedWriterRemovesItsTemporaryFile) {
  test_support::TemporaryDevice device;
  {
    auto file = AtomicFileWriter::create(device.path(), "stem");
    ASSERT_TRUE(file);
    // Three full chunks are written before the writer is moved.
    EXPECT_TRUE(file->write(std::string(3 * AtomicFileWriter::chunkSize, 'x')));
    // After the move the directory still holds a single temporary file; leaving the scope destroys
    // both objects, and the directory ends up empty.
    AtomicFileWriter moved = std::move(*file);
    EXPECT_EQ(entries(device.path()).size(), 1u);
  }
  EXPECT_EQ(entries(device.path()), std::vector<std::string>{});
}

TEST(AtomicFileWriter, AFailedStepRemovesTheTemporaryFileAndKeepsWhatWasThere) {
  test_support::TemporaryDevice device;
  const fs::path target = device.path() / "kept.txt";
  std::ofstream(target) << "kept";

  {  // the disk fills part-way
    auto file = AtomicFileWriter::create(device.path(), "stem");
    ASSERT_TRUE(file);
    // With a 64 KiB file size limit, the first 60 KiB fit and the next 8 KiB do not, so the write
    // fails with EFBIG.
    test_support::FileSizeLimit limit(64 * 1024);
    EXPECT_TRUE(file->write(std::string(60 * 1024, 'a')));
    EXPECT_FALSE(file->write(std::string(8 * 1024, 'b')));
    EXPECT_EQ(file->errorNumber(), EFBIG) << "the reason stays for the failure's line";
    // The temporary file is gone while the writer still exists, and the existing file is
    // untouched.
    EXPECT_EQ(entries(device.path()), std::vector<std::string>{"kept.txt"});
    // After a failure, later writes and commit fail too.
    EXPECT_FALSE(file->write("c"));
    EXPECT_FALSE(file->commit(target));
  }
  {  // a directory stands where the file should go
    fs::create_directories(device.path() / "taken" / "inside");
    auto file = AtomicFileWriter::create(device.path(), "stem");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("text"));
    // Commit onto a directory that has entries fails with an error number and leaves the directory
    // and its contents in place.
    EXPECT_FALSE(file->commit(device.path() / "taken"));
    EXPECT_NE(file->errorNumber(), 0);
    EXPECT_TRUE(fs::is_directory(device.path() / "taken" / "inside"));
  }
  std::vector<std::string> left = entries(device.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"kept.txt", "taken"}));
  EXPECT_EQ(contents(target), "kept");

  // A writer cannot be created in a directory that does not exist, and writeFileAtomically to such
  // a path fails.
  EXPECT_FALSE(AtomicFileWriter::create(device.path() / "missing", "stem"));
  EXPECT_FALSE(writeFileAtomically(device.path() / "missing" / "file.txt", "text"));
}

TEST(AtomicFileWriter, TheFileIsPrivateWhateverTheUmask) {
  // The third mask, 0277, clears all permissions except the owner's read bit, so it would remove
  // even the owner's write permission.
  for (mode_t mask : {mode_t{022}, mode_t{000}, mode_t{0277}}) {
    test_support::TemporaryDevice device;
    test_support::ScopedUmask umask(mask);
    const fs::path target = device.path() / "export.csv";
    auto file = AtomicFileWriter::create(device.path(), "stem");
    ASSERT_TRUE(file);
    struct stat info {};
    ASSERT_EQ(::stat((device.path() / entries(device.path()).front()).c_str(), &info), 0);
    // The mask 07777 also takes in the setuid, setgid and sticky bits, so the mode must be exactly
    // 0600.
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "the temporary file, umask " << mask;
    EXPECT_TRUE(file->write("text") && file->commit(target));
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "umask " << mask;
  }
}

TEST(WriteFileAtomically, ReplacesTheWholeFile) {
  test_support::TemporaryDevice device;
  const fs::path target = device.path() / "settings.json";
  EXPECT_TRUE(writeFileAtomically(target, "first, longer text\n"));
  // The second, shorter text replaces the first entirely, with no tail of the longer one left, and
  // no temporary file remains.
  EXPECT_TRUE(writeFileAtomically(target, "caf\u00e9\n"));
  EXPECT_EQ(contents(target), "caf\u00e9\n");
  EXPECT_EQ(entries(device.path()), std::vector<std::string>{"settings.json"});
}

}  // namespace
}  // namespace foundation
