#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace codeeditor {

// What the search needs to know of a text's code units, for UTF-8 (`char`)
// and UTF-16 (`char16_t`). Ill-formed text is taken as the text view counts
// it: a UTF-8 continuation byte belongs to the character before it, a lead
// byte of four-byte form stands for two UTF-16 units, and a lone surrogate is
// a character of its own.
template <typename Char>
struct CodeUnits;

template <>
struct CodeUnits<char> {
  static bool continues(char unit) { return (static_cast<unsigned char>(unit) & 0xC0) == 0x80; }
  // Whether a character starts at `position` (the end counts as one).
  static bool isBoundary(std::string_view text, std::size_t position) {
    return position == 0 || position >= text.size() || !continues(text[position]);
  }
  // How many UTF-16 units the unit at `position` adds.
  static std::uint32_t utf16Units(std::string_view text, std::size_t position) {
    auto byte = static_cast<unsigned char>(text[position]);
    return ((byte & 0xC0) != 0x80) + (byte >= 0xF0);  // without branches, so counting loops vectorize
  }
};

template <>
struct CodeUnits<char16_t> {
  static bool isHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
  static bool isLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
  static bool isBoundary(std::u16string_view text, std::size_t position) {
    return position == 0 || position >= text.size() || !(isLow(text[position]) && isHigh(text[position - 1]));
  }
  static std::uint32_t utf16Units(std::u16string_view, std::size_t) { return 1; }
};

}  // namespace codeeditor
