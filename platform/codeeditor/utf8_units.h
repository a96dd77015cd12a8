#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace codeeditor::utf8 {

// UTF-8 as the text view counts it, ill-formed text included: a continuation
// byte belongs to the character before it, and a lead byte of four-byte form
// stands for two UTF-16 units.

inline bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Whether a character starts at `position` (the start and the end count as one).
inline bool isBoundary(std::string_view text, std::size_t position) {
  return position == 0 || position >= text.size() || !isContinuation(text[position]);
}

// How many UTF-16 units `byte` adds.
inline std::uint32_t utf16Units(char byte) {
  auto value = static_cast<unsigned char>(byte);
  return ((value & 0xC0) != 0x80) + (value >= 0xF0);  // without branches, so counting loops vectorize
}

}  // namespace codeeditor::utf8
