#pragma once

#include <optional>
#include <string>

namespace foundation {

// The platform's error form: a domain, a code and an optional description.
struct Error {
  std::string domain;
  long code = 0;
  std::optional<std::string> localizedDescription;

  // What the platform shows when no description was given.
  std::string description() const {
    if (localizedDescription) return *localizedDescription;
    return "The operation couldn\u2019t be completed. (" + domain + " error " + std::to_string(code) + ".)";
  }
};

}  // namespace foundation
