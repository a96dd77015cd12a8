/*
 * Tests LineManager over a StringStorage. It covers splitting text into lines at LF, CR and CRLF
 * with UTF-16 starts and lengths, the content flags of a line, finding the line of a location, and
 * rebuilding after the storage changes. linesOf turns a manager's lines into plain values that can
 * be compared.
 */
#include "platform/codeeditor/layout/line_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace codeeditor {
namespace {

// A line as the tests write it: its text, UTF-16 start and length, and line break length.
struct ExpectedLine {
  std::string text;
  std::uint32_t utf16Start;
  std::uint32_t utf16Length;
  std::uint8_t lineBreakLength;
  bool operator==(const ExpectedLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ExpectedLine& line) {
  return out << "{'" << line.text << "' " << line.utf16Start << "+" << line.utf16Length << " break "
             << int(line.lineBreakLength) << "}";
}

std::vector<ExpectedLine> linesOf(const std::string& text) {
  StringStorage storage(text);
  LineManager lines(storage);
  std::vector<ExpectedLine> result;
  for (std::size_t i = 0; i < lines.lineCount(); ++i) {
    const Line& line = lines.line(i);
    // textOf gives the line without its break, as the expected texts show.
    result.push_back({std::string(lines.textOf(line)), line.utf16Start.value, line.utf16Length, line.lineBreakLength});
  }
  return result;
}

TEST(LineManagerTest, SplitsAtLfCrAndCrlf) {
  struct Case {
    std::string text;
    std::vector<ExpectedLine> lines;
  };
  // A lone CR is a one-unit break and CRLF a two-unit one, but LF followed by CR makes two breaks.
  // A text ending in a break gets an empty last line. Lengths count a supplementary character as
  // two UTF-16 units, the two stray bytes as two, and the truncated three-byte sequence as one.
  const std::vector<Case> cases = {
      {"", {{"", 0, 0, 0}}},
      {"a", {{"a", 0, 1, 0}}},
      {"a\n", {{"a", 0, 1, 1}, {"", 2, 0, 0}}},
      {"a\nb", {{"a", 0, 1, 1}, {"b", 2, 1, 0}}},
      {"a\r\nb", {{"a", 0, 1, 2}, {"b", 3, 1, 0}}},
      {"a\rb", {{"a", 0, 1, 1}, {"b", 2, 1, 0}}},
      {"\n\n", {{"", 0, 0, 1}, {"", 1, 0, 1}, {"", 2, 0, 0}}},
      {"\r\r\n\n", {{"", 0, 0, 1}, {"", 1, 0, 2}, {"", 3, 0, 1}, {"", 4, 0, 0}}},
      {"\n\r", {{"", 0, 0, 1}, {"", 1, 0, 1}, {"", 2, 0, 0}}},
      {"\u00e9\n\U0001F600x", {{"\u00e9", 0, 1, 1}, {"\U0001F600x", 2, 3, 0}}},
      {"\xFF\xFE\n", {{"\xFF\xFE", 0, 2, 1}, {"", 3, 0, 0}}},
      {"\xF0\x9F\x98\n", {{"\xF0\x9F\x98", 0, 1, 1}, {"", 2, 0, 0}}},
      {"a\tb\x01\x7F", {{"a\tb\x01\x7F", 0, 5, 0}}},
      {"0123456789abcdef0123456789\nx", {{"0123456789abcdef0123456789", 0, 26, 1}, {"x", 27, 1, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(linesOf(c.text), c.lines) << "text of " << c.text.size() << " bytes";
}

TEST(LineManagerTest, MarksWhatEachLineHolds) {
  struct Case {
    std::string text;
    std::uint8_t content;
  };
  // Flags combine: a line with a tab, a non-ASCII character and a control byte has all three, and
  // DEL counts as a control.
  const std::vector<Case> cases = {
      {"plain text ~", kPrintableAscii},
      {"caf\u00e9", kNonAscii},
      {"\tindented", kTabs},
      {"bell\x07", kControls},
      {"del\x7F", kControls},
      {"\t\u00e9\x01", kNonAscii | kTabs | kControls},
      {"long line without anything else", kPrintableAscii},
  };
  for (const auto& c : cases) {
    StringStorage storage(c.text);
    EXPECT_EQ(LineManager(storage).line(0).content, c.content) << c.text;
  }
}

TEST(LineManagerTest, FindsTheLineOfALocation) {
  StringStorage storage("ab\r\ncd\n\nef");  // lines at 0, 4, 7, 8
  LineManager lines(storage);
  EXPECT_EQ(lines.utf16Length(), 10u);
  // A location inside a CRLF belongs to the line before the break. The end of the text belongs to
  // the last line, and so does a location past the end.
  const std::vector<std::pair<std::uint32_t, std::size_t>> cases = {{0, 0}, {2, 0}, {3, 0},  {4, 1}, {6, 1},
                                                                    {7, 2}, {8, 3}, {10, 3}, {99, 3}};
  for (auto [location, line] : cases) EXPECT_EQ(lines.lineIndexContaining({location}), line) << location;
}

TEST(LineManagerTest, RebuildFollowsTheStorageAndForgetsTheLayout) {
  StringStorage storage("a\nb");
  LineManager lines(storage);
  // A layout value set before the rebuild, so the test can show that the rebuild resets it.
  lines.layoutOf(0).fragmentCount = 3;
  storage.setText("x\ny\nz");
  lines.rebuild();
  ASSERT_EQ(lines.lineCount(), 3u);
  EXPECT_EQ(lines.line(0).layout.fragmentCount, 0u);
  EXPECT_EQ(lines.totalFragmentCount(), 3u) << "unmeasured lines count as one fragment";
}

}  // namespace
}  // namespace codeeditor
