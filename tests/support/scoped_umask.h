#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace test_support {

// The process's umask while it lives, the one before restored when it goes.
// The umask is the whole process's: set it only where no other thread of the
// test is making files.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

}  // namespace test_support
