#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/uikit/font_face.h"

namespace codeeditor {

// How far each character moves the pen, in font units of one face, whether
// a line may break after it, and whether it may join its neighbour in one
// grapheme cluster. Built once per face and read without a lock afterwards,
// from any thread.
class CharacterAdvances {
 public:
  static std::shared_ptr<const CharacterAdvances> forFace(const std::shared_ptr<const uikit::FontFace>& face);

  // All that is known of a character, packed in 16 bits: one lookup.
  using Entry = std::uint16_t;
  Entry entry(char32_t codePoint) const { return codePoint < kTableSize ? table_[codePoint] : entryFor(codePoint); }
  // A combining mark or a default-ignorable character (zero-width space,
  // joiners, variation selectors) takes no advance; a character the face does
  // not cover takes the advance of its replacement glyph.
  static std::int32_t advanceOf(Entry entry) { return entry & kAdvanceMask; }
  // White space other than the no-break spaces.
  static bool isBreakableWhiteSpace(Entry entry) { return (entry & kWhiteSpaceBit) != 0; }
  // Between two characters of which neither may join the other lies a
  // grapheme-cluster boundary for certain; elsewhere the break iterator knows.
  // Marks, joiners and spacing marks may join what is before them; marks,
  // joiners, prepended concatenation marks, Hangul jamo and syllables and
  // regional indicators may join what follows.
  static bool certainBoundaryBetween(Entry before, Entry after) {
    return (before & kMayJoinNextBit) == 0 && (after & kMayJoinPreviousBit) == 0;
  }

  // The entries of the first kTableSize code points, for loops that read
  // many: the Basic Multilingual Plane and the one above it, where emoji are.
  static constexpr char32_t kTableSize = 0x20000;
  const Entry* table() const { return table_.data(); }

  std::int32_t advance(char32_t codePoint) const { return advanceOf(entry(codePoint)); }
  bool isBreakableWhiteSpace(char32_t codePoint) const { return isBreakableWhiteSpace(entry(codePoint)); }
  // The advance of every printable ASCII character when they all share one,
  // as in a monospaced face; 0 otherwise.
  std::int32_t uniformAsciiAdvance() const { return uniformAsciiAdvance_; }
  // The widest of the digits 0 to 9.
  std::int32_t digitAdvance() const { return digitAdvance_; }
  int unitsPerEm() const { return face_->unitsPerEm(); }

  explicit CharacterAdvances(std::shared_ptr<const uikit::FontFace> face);

 private:
  static constexpr std::uint16_t kAdvanceMask = 0x1FFF;
  static constexpr std::uint16_t kMayJoinPreviousBit = 0x2000;
  static constexpr std::uint16_t kMayJoinNextBit = 0x4000;
  static constexpr std::uint16_t kWhiteSpaceBit = 0x8000;

  Entry entryFor(char32_t codePoint) const;
  static Entry makeEntry(char32_t codePoint, std::int32_t glyphAdvance, std::int32_t replacementAdvance);

  std::shared_ptr<const uikit::FontFace> face_;
  std::vector<std::uint16_t> table_;  // code points past it are looked up each time
  std::int32_t uniformAsciiAdvance_ = 0;
  std::int32_t digitAdvance_ = 0;
};

}  // namespace codeeditor
