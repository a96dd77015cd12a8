/*
 * Stats the path and packs its device, inode, size and nanosecond modification time into a
 * FileIdentity, or gives none when stat fails.
 */
#include "capture/file_identity.h"

namespace capture {

std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

}  // namespace capture
