/*
 * Writes files so that their name shows either the old content or the whole new one. `create`
 * makes a private temporary file beside the target, `write` appends to it, and `commit` flushes,
 * closes and renames it. Any failing step goes through `fail`, which records errno, closes and
 * unlinks the temporary file, and marks the writer failed, so every later call refuses.
 */
#include "platform/foundation/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/foundation/private_files.h"

namespace foundation {

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary file sits in the target's own directory, so the rename in `commit` stays within
  // one file system. A failure in create, write or commit ends the chain, and a writer left
  // uncommitted removes its file when destroyed.
  auto file = AtomicFileWriter::create(path.parent_path(), path.filename().string());
  return file && file->write(bytes) && file->commit(path);
}

std::optional<AtomicFileWriter> AtomicFileWriter::create(const std::filesystem::path& directory,
                                                         std::string_view stem) {
  // mkostemp replaces the trailing six X characters in place, so the name must be a writable
  // buffer; a stem "notes" gives ".notes.XXXXXX" in the directory.
  std::string temporary = (directory / ("." + std::string(stem) + ".XXXXXX")).string();
  // Made exclusively, then set to 0600 whatever the umask left, before any byte
  // goes in: private from the start, and so under its name.
  int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  // Built before fchmod, so that a failure there, through `fail`, closes the descriptor and
  // unlinks the file just made.
  AtomicFileWriter file(descriptor, directory, std::move(temporary));
  if (::fchmod(descriptor, privateFileMode) != 0) {
    file.fail();
    return std::nullopt;
  }
  return file;
}

// The moved-from writer keeps no descriptor and an empty path, so its destructor's discard closes
// and unlinks nothing.
AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      directory_(std::move(other.directory_)),
      temporaryPath_(std::exchange(other.temporaryPath_, {})),
      failed_(other.failed_),
      error_(other.error_) {}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

void AtomicFileWriter::fail() {
  // discard's close and unlink may overwrite errno, so the reason is saved first and restored
  // after, for callers that read errno.
  error_ = errno;
  discard();
  errno = error_;
}

void AtomicFileWriter::discard() {
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
  if (!temporaryPath_.empty()) ::unlink(std::exchange(temporaryPath_, {}).c_str());
  failed_ = true;
}

bool AtomicFileWriter::write(std::string_view bytes) {
  while (!failed_ && !bytes.empty()) {
    ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    // An interrupted call wrote nothing and is tried again; a short write loops on the bytes that
    // remain.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;  // the file takes nothing more: as good as full
      fail();
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return !failed_;
}

bool AtomicFileWriter::commit(const std::filesystem::path& path) {
  if (failed_) return false;
  bool stored = ::fsync(descriptor_) == 0;
  // Read at once, since close may change errno; a close failure replaces the reason only when
  // fsync succeeded, so the first failure is the one reported.
  int reason = errno;
  if (::close(std::exchange(descriptor_, -1)) != 0 && stored) {
    stored = false;
    reason = errno;
  }
  // Skipped once anything failed, so the target is never replaced by a file that may not be on
  // storage.
  if (stored && std::rename(temporaryPath_.c_str(), path.c_str()) != 0) {
    stored = false;
    reason = errno;
  }
  if (!stored) {
    errno = reason;
    fail();
    return false;
  }
  // Cleared so that the destructor's discard finds no path to unlink, as the file now lives under
  // its new name.
  temporaryPath_.clear();
  failed_ = true;  // committed: nothing more goes into it
  return true;
}

}  // namespace foundation
