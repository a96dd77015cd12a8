#pragma once

#include <compare>
#include <cstdint>

namespace codeeditor {

// Offsets in different units are different types: tree-sitter counts UTF-8
// bytes, the text view counts UTF-16 code units.
template <typename Unit>
struct TextOffset {
  std::uint32_t value = 0;
  auto operator<=>(const TextOffset&) const = default;
};

struct ByteUnit;
struct Utf16Unit;
using ByteOffset = TextOffset<ByteUnit>;
using Utf16Offset = TextOffset<Utf16Unit>;

// A range as the text view counts it: a location and a length in UTF-16 code units.
struct Utf16Range {
  Utf16Offset location;
  std::uint32_t length = 0;
  Utf16Offset end() const { return {location.value + length}; }
  bool operator==(const Utf16Range&) const = default;
};

}  // namespace codeeditor
