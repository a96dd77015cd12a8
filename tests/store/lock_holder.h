#pragma once

#include <sys/types.h>

#include <filesystem>

namespace test_support {

// Another process holding a lock on a database file, as the tunnel extension
// does while it writes, until it is released or goes.
class LockHolder {
 public:
  enum class Kind {
    reserved,   // BEGIN IMMEDIATE: others may read, no one else may write
    exclusive,  // BEGIN EXCLUSIVE: others may neither read nor write
  };

  // Returns once the other process holds the lock (see `holdsLock`).
  LockHolder(const std::filesystem::path& file, Kind kind);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool holdsLock() const { return holding_; }
  // Ends the other process's transaction and waits for it to exit.
  void release();

 private:
  pid_t child_ = -1;
  int releaseFd_ = -1;
  bool holding_ = false;
};

}  // namespace test_support
