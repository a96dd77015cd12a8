#pragma once

#include <filesystem>
#include <string>

namespace foundation {

// A file URL, as the platform hands them out for bundle resources and
// container directories.
class URL {
 public:
  static URL fileURLWithPath(std::filesystem::path path) { return URL(std::move(path)); }

  // The file-system path: no scheme, no percent-escapes.
  const std::filesystem::path& path() const { return path_; }
  // "file://" and the path, percent-encoded where a URL needs it.
  std::string absoluteString() const;
  URL appendingPathComponent(const std::string& component) const { return URL(path_ / component); }

  bool operator==(const URL&) const = default;

 private:
  explicit URL(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace foundation
