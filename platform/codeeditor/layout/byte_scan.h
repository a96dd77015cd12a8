#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace codeeditor {

// Byte scans eight bytes at a time, for the passes that read every byte of
// a text: most bytes of most texts are printable ASCII and are skipped whole.

// The first byte at or after `from` that is not printable ASCII (below space,
// delete, or not ASCII); `size` when there is none.
inline std::size_t findNonPrintableAscii(const unsigned char* bytes, std::size_t from, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t index = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; index + 8 <= size; index += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + index, 8);
      // Bytes below 0x20, and bytes of 0x7F or more. Either mask may flag
      // bytes above a flagged one by a borrow or a carry, but its lowest flag
      // is exact, and only the lowest is used.
      std::uint64_t below = (word - kOnes * 0x20) & ~word & kHighBits;
      std::uint64_t above = ((word + kOnes) | word) & kHighBits;
      if (std::uint64_t flags = below | above) return index + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
    }
  }
  for (; index < size; ++index) {
    if (bytes[index] < 0x20 || bytes[index] >= 0x7F) return index;
  }
  return size;
}

// How many bytes are LF or CR.
inline std::size_t countLineBreakBytes(const unsigned char* bytes, std::size_t size) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  // 0x80 in exactly the bytes of `word` that are zero.
  auto zeroBytes = [](std::uint64_t word) { return ~(((word & kLow7) + kLow7) | word | kLow7); };
  std::size_t count = 0;
  std::size_t index = 0;
  for (; index + 8 <= size; index += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + index, 8);
    std::uint64_t flags = (zeroBytes(word ^ 0x0A0A0A0A0A0A0A0A) | zeroBytes(word ^ 0x0D0D0D0D0D0D0D0D)) >> 7;
    // One bit per byte: the multiplication sums the eight bytes into the top one.
    count += static_cast<std::size_t>((flags * 0x0101010101010101) >> 56);
  }
  for (; index < size; ++index) count += bytes[index] == '\n' || bytes[index] == '\r';
  return count;
}

}  // namespace codeeditor
