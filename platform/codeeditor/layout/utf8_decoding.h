#pragma once

#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace codeeditor {

// The one way the layout reads UTF-8: an ill-formed sequence is one U+FFFD,
// so counting and measuring agree on every input.
inline char32_t nextCodePoint(std::string_view text, std::size_t& index) {
  auto position = static_cast<std::int32_t>(index);
  UChar32 codePoint = 0;
  U8_NEXT_OR_FFFD(text.data(), position, static_cast<std::int32_t>(text.size()), codePoint);
  index = static_cast<std::size_t>(position);
  return static_cast<char32_t>(codePoint);
}

inline std::uint32_t utf16Length(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }

}  // namespace codeeditor
