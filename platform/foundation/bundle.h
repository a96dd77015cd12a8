#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/foundation/url.h"

namespace foundation {

// The app bundle: a directory of resources with Info.json as its information list.
class Bundle {
 public:
  static Bundle& mainBundle();

  // Looked up anew at every call; none when the file is not there.
  std::optional<URL> URLForResource(const std::string& name, const std::string& extension) const;
  // Info.json's object; empty when missing or malformed.
  nlohmann::json infoDictionary() const;

 private:
  Bundle() = default;
};

}  // namespace foundation
