#include "platform/foundation/url.h"

#include <cctype>
#include <cstdio>

namespace foundation {

std::string URL::absoluteString() const {
  // Unreserved characters and the path's own separators stay as they are.
  static constexpr std::string_view kept = "-._~/!$&'()*+,;=:@";
  std::string text = "file://";
  for (unsigned char c : path_.string()) {
    if (std::isalnum(c) && c < 0x80) {
      text += static_cast<char>(c);
    } else if (kept.find(static_cast<char>(c)) != std::string_view::npos) {
      text += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      text += escaped;
    }
  }
  return text;
}

}  // namespace foundation
