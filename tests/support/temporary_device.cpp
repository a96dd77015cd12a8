/*
 * Makes a unique directory under the system temp directory, exports it as BRAMBLECOURT_DEVICE_DIR,
 * and on destruction unsets that and deletes the directory.
 */
#include "tests/support/temporary_device.h"

#include <stdlib.h>

#include <string>

namespace test_support {

TemporaryDevice::TemporaryDevice() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bramblecourt-test.XXXXXX").string();
  path_ = ::mkdtemp(pattern.data());
  ::setenv("BRAMBLECOURT_DEVICE_DIR", path_.c_str(), 1);
}

TemporaryDevice::~TemporaryDevice() {
  ::unsetenv("BRAMBLECOURT_DEVICE_DIR");
  std::error_code ec;
  // Owner access is added back first so a test that removed it cannot block remove_all; errors are
  // ignored.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace test_support
