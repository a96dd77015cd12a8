/*
 * Gives each font face one shared table of character advances, built on first request under a
 * lock. Each entry packs a clamped advance with flags for white space and for joining a
 * neighbouring character into one cluster. The constructor fills entries for code points below
 * kTableSize, and entryFor builds any other on demand. It also records one advance shared by all
 * printable ASCII, or 0 when they differ, and the widest digit.
 */
#include "platform/codeeditor/layout/character_advances.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace codeeditor {

std::shared_ptr<const CharacterAdvances> CharacterAdvances::forFace(
    const std::shared_ptr<const uikit::FontFace>& face) {
  // Faces live as long as the process, so the tables do too: one per face,
  // never destroyed, since layout queues may still measure while the process exits.
  static auto& lock = *new std::mutex;
  static auto& tables = *new std::map<const uikit::FontFace*, std::shared_ptr<const CharacterAdvances>>;
  std::lock_guard guard(lock);
  // The first lookup for a face inserts an empty pointer, which the next line fills.
  auto& table = tables[face.get()];
  if (!table) table = std::make_shared<const CharacterAdvances>(face);
  return table;
}

CharacterAdvances::CharacterAdvances(std::shared_ptr<const uikit::FontFace> face) : face_(std::move(face)) {
  auto advances = face_->advances(0, kTableSize);
  std::int32_t replacement = face_->replacementAdvance();
  table_.resize(kTableSize);
  for (char32_t codePoint = 0; codePoint < kTableSize; ++codePoint) {
    table_[codePoint] = makeEntry(codePoint, advances[codePoint], replacement);
  }
  // Starts from the space's advance; any printable ASCII character with another advance leaves 0,
  // meaning the widths are not uniform.
  uniformAsciiAdvance_ = advance(' ');
  for (char32_t c = 0x21; c < 0x7F; ++c) {
    if (advance(c) != uniformAsciiAdvance_) uniformAsciiAdvance_ = 0;
  }
  // The largest advance among the ten digits.
  for (char32_t digit = '0'; digit <= '9'; ++digit) digitAdvance_ = std::max(digitAdvance_, advance(digit));
}

CharacterAdvances::Entry CharacterAdvances::entryFor(char32_t codePoint) const {
  return makeEntry(codePoint, face_->advances(codePoint, 1)[0], face_->replacementAdvance());
}

CharacterAdvances::Entry CharacterAdvances::makeEntry(char32_t codePoint, std::int32_t glyphAdvance,
                                                      std::int32_t replacementAdvance) {
  auto c = static_cast<UChar32>(codePoint);
  // A code point the face has no glyph for takes the replacement advance.
  std::int32_t advance = glyphAdvance == uikit::FontFace::kNoGlyph ? replacementAdvance : glyphAdvance;
  auto type = u_charType(c);
  // Non-spacing and enclosing marks and default-ignorable code points take no width.
  if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK ||
      u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
    advance = 0;
  }
  // The advance is clamped into the bits under kAdvanceMask, so the flag bits above it stay clear;
  // a negative advance becomes 0.
  auto value = static_cast<Entry>(std::clamp<std::int32_t>(advance, 0, kAdvanceMask));
  // White space that line breaking treats as glue, such as a no-break space, is not flagged as
  // white space.
  if (u_isUWhiteSpace(c) && u_getIntPropertyValue(c, UCHAR_LINE_BREAK) != U_LB_GLUE) value |= kWhiteSpaceBit;
  // The grapheme cluster break property decides which neighbours a character may join into one
  // cluster.
  switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_EXTEND:  // after a virama, marks may link two consonants into one cluster
    case U_GCB_ZWJ:
      value |= kMayJoinPreviousBit | kMayJoinNextBit;
      break;
    case U_GCB_SPACING_MARK:
      value |= kMayJoinPreviousBit;
      break;
    case U_GCB_PREPEND:
    case U_GCB_L:
    case U_GCB_V:
    case U_GCB_T:
    case U_GCB_LV:
    case U_GCB_LVT:
    case U_GCB_REGIONAL_INDICATOR:
      value |= kMayJoinNextBit;
      break;
    default:
      break;
  }
  return value;
}

}  // namespace codeeditor
