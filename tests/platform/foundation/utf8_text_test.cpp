/*
 * Checks the UTF-8 validator and replacer against ICU's lenient decoding. Each ill-formed piece
 * must be rejected, and its replaced text must match ICU's byte for byte. Each well-formed piece,
 * including an empty one and an embedded NUL, must pass and come back unchanged. Every piece is
 * placed after 0 to 19 ASCII bytes and before up to 8 more, so it is met at each alignment.
 */
#include "platform/foundation/utf8_text.h"

#include <gtest/gtest.h>
#include <unicode/unistr.h>

namespace foundation {
namespace {

// ICU's own lenient decoding: one U+FFFD per maximal ill-formed subpart.
std::string icuReplaced(std::string_view bytes) {
  std::string text;
  // ICU's StringPiece takes an int32_t length, hence the narrowing.
  icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size()))).toUTF8String(text);
  return text;
}

TEST(Utf8Text, ReplacesEachIllFormedSubpartWhereverItStands) {
  const std::string_view bad[] = {"\xFF",         "\xC3",    "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                  "\xF0\x9F\x98", "\x80\x80"};
  const std::string_view good[] = {"", "a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", std::string_view("\0", 1)};
  // Every offset within and around the eight-byte ASCII steps.
  for (size_t prefix = 0; prefix < 20; ++prefix) {
    for (auto piece : bad) {
      std::string text = std::string(prefix, 'x') + std::string(piece) + std::string(prefix % 9, 'y');
      EXPECT_FALSE(isWellFormedUtf8(text)) << prefix;
      EXPECT_EQ(replacingIllFormedUtf8(text), icuReplaced(text)) << prefix;
    }
    for (auto piece : good) {
      std::string text = std::string(prefix, 'x') + std::string(piece) + std::string(prefix % 9, 'y');
      EXPECT_TRUE(isWellFormedUtf8(text)) << prefix;
      EXPECT_EQ(replacingIllFormedUtf8(text), text) << prefix;
    }
  }
}

}  // namespace
}  // namespace foundation
