#pragma once

#include <filesystem>

namespace test_support {

// A fresh simulated device directory for one test, set as
// BRAMBLECOURT_DEVICE_DIR while it lives and removed afterwards.
class TemporaryDevice {
 public:
  TemporaryDevice();
  ~TemporaryDevice();
  TemporaryDevice(const TemporaryDevice&) = delete;
  TemporaryDevice& operator=(const TemporaryDevice&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
