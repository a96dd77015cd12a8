#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/url.h"

namespace foundation {

struct FileAttributes {
  std::chrono::system_clock::time_point creationDate;
  std::chrono::system_clock::time_point modificationDate;
  std::uintmax_t size = 0;
};

// The platform's file manager over the simulated device's directories.
class FileManager {
 public:
  static FileManager& defaultManager();

  // The app-group container, the Documents and the temporary directory, each
  // made private on first use (with the device directory when missing); none
  // when the device directory cannot hold it.
  std::optional<URL> containerURLForSecurityApplicationGroupIdentifier(const std::string& groupIdentifier) const;
  std::optional<URL> documentDirectory() const;
  std::optional<URL> temporaryDirectory() const;

  bool fileExistsAtPath(const std::filesystem::path& path) const;
  // Names of the directory's entries, in no fixed order; none when it cannot be read.
  std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::filesystem::path& path) const;
  bool removeItemAtPath(const std::filesystem::path& path) const;

  // The creation date is the one set with `setCreationDate`, else the file
  // system's birth time where it reports one, else the modification time.
  std::optional<FileAttributes> attributesOfItemAtPath(const std::filesystem::path& path) const;
  bool setCreationDate(const std::filesystem::path& path, std::chrono::system_clock::time_point date) const;

 private:
  FileManager() = default;
};

}  // namespace foundation
