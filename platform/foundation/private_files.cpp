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
  // Another process or thread may make it meanwhile: then it is theirs, as it stands.
  return ::mkdir(path.c_str(), privateDirectoryMode) == 0 || (errno == EEXIST && isDirectory(path));
}

FileDescriptor openPrivateFile(const std::filesystem::path& path, int flags) {
  return FileDescriptor(::open(path.c_str(), flags | O_CREAT | O_CLOEXEC, privateFileMode));
}

}  // namespace foundation
