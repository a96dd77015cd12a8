#include "platform/foundation/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace foundation {
namespace {

bool isDirectory(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool createPrivateDirectories(const std::filesystem::path& path) {
  if (path.empty() || isDirectory(path)) return !path.empty();
  auto parent = path.parent_path();
  if (!parent.empty() && parent != path && !createPrivateDirectories(parent)) return false;
  if (::mkdir(path.c_str(), privateDirectoryMode) == 0) {
    // The umask narrowed it (0277 leaves 0500, which the owner cannot fill);
    // set before anything goes inside.
    return ::chmod(path.c_str(), privateDirectoryMode) == 0;
  }
  // Another process or thread may make it meanwhile: then it is theirs, as it stands.
  return errno == EEXIST && isDirectory(path);
}

FileDescriptor openPrivateFile(const std::filesystem::path& path, int flags) {
  flags |= O_CLOEXEC;
  for (;;) {
    // Created exclusively, so that only a file made here has its mode set.
    FileDescriptor created(::open(path.c_str(), flags | O_CREAT | O_EXCL, privateFileMode));
    if (created) {
      if (::fchmod(created.get(), privateFileMode) == 0) return created;
      int reason = errno;
      ::unlink(path.c_str());
      errno = reason;
      return FileDescriptor();
    }
    if (errno != EEXIST || (flags & O_EXCL)) return created;
    FileDescriptor existing(::open(path.c_str(), flags & ~O_CREAT));
    if (existing || errno != ENOENT) return existing;
    // Removed between the two opens: make it after all.
  }
}

}  // namespace foundation
