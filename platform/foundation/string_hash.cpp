#include "platform/foundation/string_hash.h"

#include <unicode/unistr.h>

namespace foundation {

// A polynomial over the code units in wrapping unsigned arithmetic: cheap,
// seedless, and 0 for no units at all.
std::int64_t stringHash(std::string_view utf8) {
  auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::uint64_t hash = 0;
  for (int32_t i = 0; i < text.length(); ++i) hash = hash * 1099511628211ULL + text.charAt(i);
  return static_cast<std::int64_t>(hash);
}

}  // namespace foundation
