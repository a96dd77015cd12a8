/*
 * Maps the platform's file-manager calls onto the simulated device's directory and the host file
 * system. The directory getters build a path under the device directory, make it private with
 * createPrivateDirectories and give a file URL, or none when that fails. Existence, listing and
 * removal use the error-code forms of std::filesystem, so failures come back as false or none
 * instead of exceptions. setCreationDate keeps a creation date in an extended attribute as decimal
 * microseconds since the system clock's epoch, and attributesOfItemAtPath reads that before the
 * file system's own times.
 */
#include "platform/foundation/file_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <charconv>

#include "platform/foundation/private_files.h"
#include "platform/foundation/simulated_device.h"

namespace foundation {
namespace {

// Extended-attribute key that setCreationDate writes and storedCreationDate reads.
constexpr const char* creationDateAttribute = "user.bramblecourt.creation-date";

std::optional<URL> directoryIn(const std::filesystem::path& path) {
  if (!createPrivateDirectories(path)) return std::nullopt;
  return URL::fileURLWithPath(path);
}

// Seconds and nanoseconds are summed and then cast to the system clock's tick, so 10 s and 500 ns
// become 10000000500 ns on a nanosecond clock.
std::chrono::system_clock::time_point fromTimespec(const struct statx_timestamp& t) {
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

std::optional<std::chrono::system_clock::time_point> storedCreationDate(const std::filesystem::path& path) {
  char text[32];
  // A missing attribute, a file system without attributes or a value longer than 32 bytes all give
  // a negative or zero count, hence none.
  ssize_t n = ::getxattr(path.c_str(), creationDateAttribute, text, sizeof text);
  if (n <= 0) return std::nullopt;
  long long micros = 0;
  auto [end, error] = std::from_chars(text, text + n, micros);
  // The whole value must parse, so "1500000" gives 1.5 s after the epoch but "1500000x" gives
  // none; a leading minus is accepted.
  if (error != std::errc() || end != text + n) return std::nullopt;
  return std::chrono::system_clock::time_point(std::chrono::microseconds(micros));
}

}  // namespace

// Built once, on first call, with thread-safe static initialisation.
FileManager& FileManager::defaultManager() {
  static FileManager manager;
  return manager;
}

std::optional<URL> FileManager::containerURLForSecurityApplicationGroupIdentifier(
    const std::string& groupIdentifier) const {
  // An empty name, any slash or a leading dot is refused, so the container is always one entry
  // directly under AppGroup and never "." or "..".
  if (groupIdentifier.empty() || groupIdentifier.find('/') != std::string::npos || groupIdentifier[0] == '.') {
    return std::nullopt;
  }
  return directoryIn(SimulatedDevice::deviceDirectory() / "AppGroup" / groupIdentifier);
}

std::optional<URL> FileManager::documentDirectory() const {
  return directoryIn(SimulatedDevice::deviceDirectory() / "Documents");
}

std::optional<URL> FileManager::temporaryDirectory() const {
  return directoryIn(SimulatedDevice::deviceDirectory() / "tmp");
}

bool FileManager::fileExistsAtPath(const std::filesystem::path& path) const {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::optional<std::vector<std::string>> FileManager::contentsOfDirectoryAtPath(
    const std::filesystem::path& path) const {
  std::error_code ec;
  std::filesystem::directory_iterator it(path, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  // Stepping with an error code: a read error part-way ends the listing instead of throwing.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // A read error part-way discards the names gathered so far rather than giving a partial list.
  if (ec) return std::nullopt;
  return names;
}

bool FileManager::removeItemAtPath(const std::filesystem::path& path) const {
  std::error_code ec;
  // A path that does not exist removes nothing and so gives false, as does a removal that stopped
  // on an error.
  return std::filesystem::remove_all(path, ec) > 0 && !ec;
}

std::optional<FileAttributes> FileManager::attributesOfItemAtPath(const std::filesystem::path& path) const {
  struct statx info {};
  // Flags of 0 follow symbolic links, so the attributes are those of the target.
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return std::nullopt;
  FileAttributes attributes;
  attributes.size = info.stx_size;
  attributes.modificationDate = fromTimespec(info.stx_mtime);
  if (auto stored = storedCreationDate(path)) {
    attributes.creationDate = *stored;
  } else if (info.stx_mask & STATX_BTIME) {
    attributes.creationDate = fromTimespec(info.stx_btime);
  } else {
    attributes.creationDate = attributes.modificationDate;
  }
  return attributes;
}

bool FileManager::setCreationDate(const std::filesystem::path& path, std::chrono::system_clock::time_point date) const {
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(date.time_since_epoch()).count();
  std::string text = std::to_string(micros);
  // Flags of 0 create the attribute or replace an earlier date; only the digits are stored, with
  // no terminator.
  return ::setxattr(path.c_str(), creationDateAttribute, text.data(), text.size(), 0) == 0;
}

}  // namespace foundation
