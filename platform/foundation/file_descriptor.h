#pragma once

#include <unistd.h>

#include <utility>

namespace foundation {

// An open file descriptor, closed when its owner goes unless released.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~FileDescriptor() { reset(); }

  explicit operator bool() const { return descriptor_ >= 0; }
  int get() const { return descriptor_; }
  // Hands the descriptor to a new owner (a standard I/O stream, say).
  int release() { return std::exchange(descriptor_, -1); }

 private:
  void reset(int descriptor = -1) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = descriptor;
  }

  int descriptor_ = -1;
};

}  // namespace foundation
