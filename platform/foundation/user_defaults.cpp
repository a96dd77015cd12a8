#include "platform/foundation/user_defaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/private_files.h"
#include "platform/foundation/simulated_device.h"

namespace foundation {
namespace {

// Reads the suite's file: an empty object when missing, none when malformed.
std::optional<nlohmann::json> readSuite(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return std::nullopt;
    return nlohmann::json::object();
  }
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

// Serialises read-modify-write cycles of all processes on one suite.
class SuiteLock {
 public:
  explicit SuiteLock(const std::filesystem::path& file)
      : file_(openPrivateFile(file.parent_path() / ("." + file.filename().string() + ".lock"), O_RDWR)) {
    if (file_) ::flock(file_.get(), LOCK_EX);
  }

 private:
  FileDescriptor file_;  // the lock goes with its close
};

constexpr long long max = std::numeric_limits<long long>::max();
constexpr long long min = std::numeric_limits<long long>::min();

// Toward zero, and pinned at the 64-bit limits rather than cast out of range.
long long saturatedInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 0x1p63) return max;
  if (value <= -0x1p63) return min;
  return static_cast<long long>(value);
}

// The text's leading decimal integer, as the platform's text-to-integer read
// gives it: white space and a sign may lead, overflow saturates, none is 0.
long long textInteger(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// As the platform reads a text as a boolean: after leading white space, a sign
// and zeros, "Y", "y", "T", "t" or a digit 1 to 9 means true.
bool textBool(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  if (i == text.size()) return false;
  char c = text[i];
  return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

std::optional<UserDefaults> UserDefaults::initWithSuiteName(const std::string& suiteName) {
  auto directory = SimulatedDevice::deviceDirectory() / "Preferences";
  if (!createPrivateDirectories(directory) || ::access(directory.c_str(), W_OK | X_OK) != 0) return std::nullopt;
  auto file = directory / (suiteName + ".json");
  auto values = readSuite(file);
  if (!values) return std::nullopt;
  return UserDefaults(std::move(file), std::move(*values));
}

bool UserDefaults::boolForKey(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  if (it->is_string()) return textBool(it->get_ref<const std::string&>());
  return false;
}

long long UserDefaults::integerForKey(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  if (it->is_number_unsigned()) return static_cast<long long>(std::min<std::uint64_t>(it->get<std::uint64_t>(), max));
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_number()) return saturatedInteger(it->get<double>());
  if (it->is_string()) return textInteger(it->get_ref<const std::string&>());
  return 0;
}

void UserDefaults::setBool(bool value, const std::string& key) { set(key, value); }
void UserDefaults::setInteger(long long value, const std::string& key) { set(key, value); }

void UserDefaults::set(const std::string& key, nlohmann::json value) {
  values_[key] = value;
  SuiteLock lock(file_);
  auto stored = readSuite(file_);
  if (!stored) return;  // became malformed meanwhile: never overwrite it
  (*stored)[key] = std::move(value);
  writeFileAtomically(file_, stored->dump(2) + "\n");
}

bool UserDefaults::synchronize() {
  auto stored = readSuite(file_);
  if (!stored) return false;
  values_ = std::move(*stored);
  return true;
}

}  // namespace foundation
