#pragma once

#include <sys/types.h>

#include <filesystem>

namespace test_support {

// Another process that holds SQLite's exclusive lock on a database file, as
// the tunnel extension does while it writes, until it is released or goes.
class ExclusiveLockHolder {
 public:
  // Returns once the other process holds the lock.
  explicit ExclusiveLockHolder(const std::filesystem::path& file);
  ~ExclusiveLockHolder();
  ExclusiveLockHolder(const ExclusiveLockHolder&) = delete;
  ExclusiveLockHolder& operator=(const ExclusiveLockHolder&) = delete;

  bool holdsLock() const { return holding_; }
  // Ends the other process's transaction and waits for it to exit.
  void release();

 private:
  pid_t child_ = -1;
  int releaseFd_ = -1;
  bool holding_ = false;
};

}  // namespace test_support
