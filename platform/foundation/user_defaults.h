#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace foundation {

// The defaults suite of an application group, kept as one JSON file in the
// device's Preferences directory and shared by every process of the group.
class UserDefaults {
 public:
  // Opens the suite; none when its directory cannot be made or written or its
  // file is not a JSON object (such a file is left as it is).
  static std::optional<UserDefaults> initWithSuiteName(const std::string& suiteName);

  // As the platform reads them: a number is truncated toward zero and pinned
  // at the 64-bit limits, a text gives its leading integer or its boolean
  // reading; absent keys and values of another kind read as false or 0.
  bool boolForKey(const std::string& key) const;
  long long integerForKey(const std::string& key) const;

  // Each write reaches the file at once, merged with what other processes wrote.
  void setBool(bool value, const std::string& key);
  void setInteger(long long value, const std::string& key);

  // Rereads the file, so that other processes' writes become visible.
  bool synchronize();

 private:
  explicit UserDefaults(std::filesystem::path file, nlohmann::json values)
      : file_(std::move(file)), values_(std::move(values)) {}
  void set(const std::string& key, nlohmann::json value);

  std::filesystem::path file_;
  nlohmann::json values_;
};

}  // namespace foundation
