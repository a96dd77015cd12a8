#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace foundation::word_scan {

// Tests on eight bytes of text at once. Each test marks the bytes that pass
// with their high bit and keeps every byte to itself (no carry or borrow
// crosses into the next byte), so marks can be both found and counted.

constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL, lows = ~highs;

// The eight bytes from `bytes` on, the first in the lowest byte.
inline std::uint64_t load(const char* bytes) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

inline std::uint64_t zeroBytes(std::uint64_t word) { return ~(((word & lows) + lows) | word) & highs; }

inline std::uint64_t bytesEqual(std::uint64_t word, char c) {
  return zeroBytes(word ^ (ones * static_cast<unsigned char>(c)));
}

inline std::uint64_t bytesBelow0x20(std::uint64_t word) {
  return ~(((word & lows) + ones * (0x80 - 0x20)) | word) & highs;
}

inline std::uint64_t bytesAboveAscii(std::uint64_t word) { return word & highs; }

// Where the first marked byte stands; `marks` has one at least.
inline unsigned firstMarked(std::uint64_t marks) { return static_cast<unsigned>(std::countr_zero(marks)) / 8; }

// How many bytes are marked: one multiply, where a portable popcount is a call.
inline unsigned countMarked(std::uint64_t marks) { return static_cast<unsigned>(((marks >> 7) * ones) >> 56); }

}  // namespace foundation::word_scan
