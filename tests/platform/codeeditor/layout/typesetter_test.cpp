/*
 * Tests how Typesetter breaks one UTF-8 line into LineFragments. Its width, tab stops and the
 * line's content class, taken from a one-line LineManager, decide where the fragments split. Table
 * cases check the breaking rules for white space, long words, clusters, tabs, and control or
 * ill-formed bytes. Randomized tests check that the printable-ASCII shortcut matches the general
 * path, and that every fragment ends on an ICU character boundary. Widths are given in characters
 * plus half a character, so rounding never decides a break.
 */
#include "platform/codeeditor/layout/typesetter.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/codeeditor/layout/line_manager.h"

namespace codeeditor {
namespace {

constexpr double kFontSize = 14;

// The last argument is the tab width, in characters.
TypesetMetrics metrics(int tabWidth = 2) {
  return TypesetMetrics::make(uikit::Font::monospacedSystemFont(kFontSize, uikit::FontWeight::regular), 1, tabWidth);
}

// The advance of one character of the monospaced font, in points.
double characterWidth() {
  auto m = metrics();
  return m.points(m.advances->advance('a'));
}

// The content class the line manager computes for the line; it selects the typesetting path.
std::uint8_t contentOf(const std::string& line) {
  StringStorage storage(line);
  return LineManager(storage).line(0).content;
}

// A content value of 0xFF means the class is taken from the line itself via contentOf.
std::vector<std::string> fragmentTexts(const std::string& line, double width, int tabWidth = 2,
                                       std::uint8_t content = 0xFF) {
  Typesetter typesetter;
  typesetter.setMetrics(metrics(tabWidth));
  typesetter.setAvailableWidth(width);
  std::vector<LineFragment> fragments;
  // The count in the returned size must agree with the fragments written out.
  auto size = typesetter.typeset(line, content == 0xFF ? contentOf(line) : content, &fragments);
  EXPECT_EQ(size.fragmentCount, fragments.size());
  std::vector<std::string> texts;
  // Fragments are cut out of the line by their byte offsets.
  for (const auto& fragment : fragments) texts.push_back(line.substr(fragment.byteStart, fragment.byteLength));
  return texts;
}

// Available width in characters, with room to spare so rounding decides nothing.
double chars(double count) { return (count + 0.5) * characterWidth(); }

struct WrapCase {
  const char* name;
  std::string line;
  double width;
  std::vector<std::string> fragments;
};

TEST(TypesetterTest, BreaksLinesAsTheTableSays) {
  // For example, at 8 characters "hello " fits and "world" would end at 11, so the line breaks
  // after the space; at 5, "hello" fills the row and its space hangs past the width.
  const std::vector<WrapCase> cases = {
      {"empty line is one fragment", "", chars(10), {""}},
      {"fits", "hello world", chars(20), {"hello world"}},
      {"after white space before the overflowing word", "hello world", chars(8), {"hello ", "world"}},
      {"overflowing white space hangs", "hello world", chars(5), {"hello ", "world"}},
      {"a run of white space hangs whole", "aaaa    bbbb", chars(5), {"aaaa    ", "bbbb"}},
      {"a long word breaks between characters", "abcdefgh", chars(3), {"abc", "def", "gh"}},
      {"short word then long word", "ab cdefgh", chars(4), {"ab ", "cdef", "gh"}},
      {"last break opportunity wins", "a b c d e", chars(6), {"a b c ", "d e"}},
      {"width 0 is one character a fragment", "abc", 0, {"a", "b", "c"}},
      {"width 0 keeps white space with its word", "a b", 0, {"a ", "b"}},
      {"negative width", "abc", -40, {"a", "b", "c"}},
      {"width not a number", "abc", std::nan(""), {"a", "b", "c"}},
      {"width 1 point", "abc", 1, {"a", "b", "c"}},
      {"unlimited width", std::string(5000, 'x'), Typesetter::kUnlimitedWidth, {std::string(5000, 'x')}},
      {"combining marks take no room", "e\u0301e\u0301e\u0301", chars(1), {"e\u0301", "e\u0301", "e\u0301"}},
      {"combining marks stay with their base", "abe\u0301", chars(2), {"ab", "e\u0301"}},
      {"zero-width space takes no room", "a\u200Bb\u200Bc", chars(3), {"a\u200Bb\u200Bc"}},
      {"surrogate pairs are never split", "\U0001F600\U0001F600", 0, {"\U0001F600", "\U0001F600"}},
      {"an emoji sequence is one cluster",
       "\U0001F469\u200D\U0001F4BB\U0001F469\u200D\U0001F4BB",
       chars(1),
       {"\U0001F469\u200D\U0001F4BB", "\U0001F469\u200D\U0001F4BB"}},
      {"a flag is one cluster",
       "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7",
       chars(1),
       {"\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7"}},
      {"white space hangs after a cluster wider than the line",
       "\U0001F468\u200D\U0001F469 x",
       0,
       {"\U0001F468\u200D\U0001F469 ", "x"}},
      {"a run of white space hangs after a flag", "\U0001F1E9\U0001F1EA  \t x", chars(1),
       {"\U0001F1E9\U0001F1EA  \t ", "x"}},
      {"white space joined to a combining mark does not hang after a cluster",
       "\U0001F1E9\U0001F1EA \u0301x",
       0,
       {"\U0001F1E9\U0001F1EA", " \u0301", "x"}},
      {"white space before a combining mark is no break", "ab \u0301cd", chars(3), {"ab \u0301", "cd"}},
      {"no-break space is no break opportunity", "aa\u00A0bb", chars(3), {"aa\u00A0", "bb"}},
      {"ideographic space is one", "\u4E2D\u3000\u6587\u6587", chars(2), {"\u4E2D\u3000", "\u6587\u6587"}},
      {"a tab stops at the next tab stop", "\tab", chars(3), {"\t", "ab"}},
      {"tab stops count from the fragment start", "abcd\tx", chars(3), {"abc", "d\tx"}},
      {"a tab after one character fills to the stop", "a\tb", chars(2), {"a\t", "b"}},
      {"control characters take the replacement advance",
       "a\x01"
       "b",
       chars(2),
       {"a\x01", "b"}},
      {"ill-formed UTF-8 is one replacement each",
       "a\xFF\xFE"
       "b",
       chars(2),
       {"a\xFF",
        "\xFE"
        "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(fragmentTexts(c.line, c.width), c.fragments) << c.name;
}

TEST(TypesetterTest, TabWidthSetsTheStops) {
  // With tab width 4, a leading tab fills four characters, so "\tab" needs six: it does not fit in
  // 5.5 but does fit in 6.5.
  EXPECT_EQ(fragmentTexts("\tab", chars(5), 4), (std::vector<std::string>{"\t", "ab"}));
  EXPECT_EQ(fragmentTexts("\tab", chars(6), 4), (std::vector<std::string>{"\tab"}));
  // With tab width 0, the tab takes less room than at width 2, so "\tab" fits in 3.5 characters.
  EXPECT_EQ(fragmentTexts("\tab", chars(3), 0), (std::vector<std::string>{"\tab"}));
}

TEST(TypesetterTest, FragmentsCountUtf16AndWidths) {
  Typesetter typesetter;
  typesetter.setMetrics(metrics());
  typesetter.setAvailableWidth(chars(3));
  // UTF-16 units: the emoji is 0 and 1, a is 2, b is 3, the space is 4, c is 5 and d is 6; the
  // emoji advances one character.
  std::string line = "\U0001F600ab cd";
  std::vector<LineFragment> fragments;
  auto size = typesetter.typeset(line, kNonAscii, &fragments);
  ASSERT_EQ(fragments.size(), 2u);
  EXPECT_EQ(fragments[0].utf16Start, 0u);
  EXPECT_EQ(fragments[0].utf16Length, 5u);  // the pair, a, b and the hanging space
  EXPECT_EQ(fragments[1].utf16Start, 5u);
  EXPECT_EQ(fragments[1].utf16Length, 2u);
  const double w = characterWidth();
  EXPECT_DOUBLE_EQ(fragments[0].width, 3 * w);  // the hanging space is not counted
  EXPECT_DOUBLE_EQ(fragments[1].width, 2 * w);
  EXPECT_DOUBLE_EQ(size.width, 3 * w);
  // Location 2 lies right after the emoji, one advance in.
  EXPECT_DOUBLE_EQ(typesetter.xOffset(line, fragments[0], 2), 1 * w);
  EXPECT_DOUBLE_EQ(typesetter.xOffset(line, fragments[0], 1), 0) << "inside the pair is before it";
  // Location 6 lies after "c", the second fragment's first character.
  EXPECT_DOUBLE_EQ(typesetter.xOffset(line, fragments[1], 6), 1 * w);
  EXPECT_DOUBLE_EQ(typesetter.xOffset(line, fragments[1], 99), 2 * w) << "past the end is the end";
}

// Printable ASCII lines take a counting shortcut; the general path must give
// the same fragments for them.
TEST(TypesetterTest, AsciiShortcutAgreesWithTheGeneralPath) {
  std::mt19937 random(11);
  // No tabs and nothing outside printable ASCII, so every line is kPrintableAscii; passing kTabs
  // forces the general path for the same text.
  const std::string alphabet = "ab  cd efghij klm,.;";
  for (int round = 0; round < 400; ++round) {
    std::string line;
    auto length = random() % 90;
    for (unsigned i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
    double width = chars(static_cast<double>(random() % 30));
    ASSERT_EQ(contentOf(line), kPrintableAscii);
    EXPECT_EQ(fragmentTexts(line, width, 2, kPrintableAscii), fragmentTexts(line, width, 2, kTabs))
        << "'" << line << "' at " << width;
  }
}

// Renders each byte outside '!' to '~' (spaces included) as \xHH, so failure messages show every
// byte.
std::string escaped(const std::string& text) {
  std::string result;
  // Four characters plus the terminating NUL.
  char hex[5];
  for (unsigned char byte : text) {
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    result += byte >= 0x21 && byte < 0x7F ? std::string(1, static_cast<char>(byte)) : hex;
  }
  return result;
}

// Whatever the text and width, the fragments are the line in order, each
// non-empty, and each ends on a boundary of ICU's own character iterator.
TEST(TypesetterTest, FragmentsNeverSplitClusters) {
  // Single characters, marks and joiners that combine into multi-code-point clusters when placed
  // side by side, plus one ill-formed byte.
  const std::vector<std::string> pieces = {"a",          " ",          "\t",         "\u0301", "\u200D", "\U0001F469",
                                           "\U0001F4BB", "\U0001F1E9", "\U0001F1EA", "\u1100", "\u1161", "\u11A8",
                                           "\uAC00",     "\u0915",     "\u094D",     "\u0937", "\u093F", "\u0600",
                                           "\uFE0F",     "\u00A0",     "x",          "\u4E2D", "\xFF",   "\u3000"};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> iterator(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  ASSERT_TRUE(U_SUCCESS(status));
  std::mt19937 random(5);
  Typesetter typesetter;
  typesetter.setMetrics(metrics());
  for (int round = 0; round < 5000; ++round) {
    std::string line;
    auto count = 1 + random() % 12;
    for (unsigned i = 0; i < count; ++i) line += pieces[random() % pieces.size()];
    // Half the time, subtracting half a character makes the width an exact multiple of the
    // advance, starting at 0, so breaks land exactly on the limit.
    typesetter.setAvailableWidth(chars(static_cast<double>(random() % 4)) - characterWidth() / 2 * (random() % 2));
    std::vector<LineFragment> fragments;
    typesetter.typeset(line, contentOf(line), &fragments);

    // The iterator runs over the UTF-8 bytes, so its offsets are byte offsets, comparable with
    // byteStart.
    UText* text = utext_openUTF8(nullptr, line.data(), static_cast<std::int64_t>(line.size()), &status);
    iterator->setText(text, status);
    std::uint32_t expectedStart = 0;
    for (const auto& fragment : fragments) {
      EXPECT_EQ(fragment.byteStart, expectedStart);
      EXPECT_GT(fragment.byteLength, 0u);
      expectedStart = fragment.byteStart + fragment.byteLength;
      // Each fragment's end must be a character-cluster boundary.
      EXPECT_TRUE(iterator->isBoundary(static_cast<std::int32_t>(expectedStart)))
          << "round " << round << ": a break at byte " << expectedStart << " of " << escaped(line);
    }
    // Together the fragments cover the whole line, with no gaps and no overlap.
    EXPECT_EQ(expectedStart, line.size());
    utext_close(text);
  }
}

}  // namespace
}  // namespace codeeditor
