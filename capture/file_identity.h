#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace capture {

// Tells one version of a file from another without reading it: a replaced or
// rewritten file differs in at least one of these.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  off_t size;
  long long modifiedSeconds;
  long modifiedNanoseconds;
  bool operator==(const FileIdentity&) const = default;
};

// None when the file cannot be looked at.
std::optional<FileIdentity> fileIdentity(const std::filesystem::path& path);

}  // namespace capture
