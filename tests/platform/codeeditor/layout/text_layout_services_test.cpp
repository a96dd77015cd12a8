/*
 * Tests TextLayoutServices, which bundles the line manager, layout manager, content size, gutter,
 * caret, selection, highlight and line controller services behind one set of setters and one
 * layout(width, viewport) call. Each test builds its own services, sets text, theme, insets or
 * flags, lays out, and then checks the returned size or what a single service reports. Expected
 * values come from the monospaced system font's metrics: its line height and the advance of one
 * character. Expected heights are the ceiling of a multiple of the line height, plus any top and
 * bottom insets.
 */
#include "platform/codeeditor/layout/text_layout_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/codeeditor/layout/font_theme.h"

namespace codeeditor {
namespace {

// A viewport 375 points wide and 10,000 tall at the origin; tests that use it still expect the
// returned height to cover every line, even lines below its bottom.
constexpr uikit::Rect kViewport{{0, 0}, {375, 10'000}};

uikit::Font fontOf(double size) { return uikit::Font::monospacedSystemFont(size, uikit::FontWeight::regular); }
double lineHeightAt(double size) { return fontOf(size).lineHeight(); }
// The advance of 'x', converted to points by the metrics; the tests use it as the width of one
// digit and of one character of text.
double characterWidthAt(double size) {
  auto metrics = TypesetMetrics::make(fontOf(size), 1, 2);
  return metrics.points(metrics.advances->advance('x'));
}

// Joins count copies with "\n" and no final break, so lines(3) is "x\nx\nx", three lines; a count
// of 0 gives the empty text, which still lays out as one line.
std::string lines(std::size_t count, const std::string& line = "x") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i ? "\n" : "") + line;
  return text;
}

// Builds fresh services for each call so that no state carries over from one measurement to the
// next.
double heightOf(const std::string& text, double width, double fontSize = 14) {
  TextLayoutServices services;
  services.setTheme(std::make_shared<FontTheme>(fontSize));
  services.setText(text);
  return services.layout(width, kViewport).height;
}

TEST(TextLayoutServicesTest, StartsWithTheCodeEditorsOwnSettings) {
  TextLayoutServices services;
  EXPECT_EQ(services.contentSizeService.textContainerInset(), TextContainerInset{});
  EXPECT_FALSE(services.layoutManager.showLineNumbers());
  EXPECT_FALSE(services.gutterWidthService.showLineNumbers());
  EXPECT_TRUE(services.layoutManager.isLineWrappingEnabled());
  EXPECT_TRUE(services.contentSizeService.isLineWrappingEnabled());
  EXPECT_EQ(services.layoutManager.theme(), nullptr);
  // The empty text is one empty line of the default font.
  EXPECT_EQ(services.layout(375, kViewport), (uikit::Size{0, std::ceil(lineHeightAt(14))}));
}

TEST(TextLayoutServicesTest, LineHeightIsAscentDescentAndGapTimesTheMultiplier) {
  const auto& face = fontOf(14).face();
  // The font-unit sum is scaled to points by size / unitsPerEm; the descender is subtracted
  // because fonts store it below the baseline as a negative value.
  EXPECT_DOUBLE_EQ(lineHeightAt(14), (face.ascender() - face.descender() + face.lineGap()) * 14.0 / face.unitsPerEm());
  TextLayoutServices services;
  services.setTheme(std::make_shared<FontTheme>(20));
  services.setLineHeightMultiplier(1.5);
  services.setText(lines(3));
  // Three lines of 20-point height times 1.5, rounded up once for the whole content rather than
  // once per line.
  EXPECT_EQ(services.layout(375, kViewport).height, std::ceil(3 * lineHeightAt(20) * 1.5));
}

TEST(TextLayoutServicesTest, CountsEveryKindOfLineBreak) {
  double one = lineHeightAt(14);
  // A CRLF pair counts as a single break, while a lone CR and a lone LF each count as one, so this
  // text has four lines, not five.
  EXPECT_EQ(heightOf("a\r\nb\rc\nd", 375), std::ceil(4 * one));
  EXPECT_EQ(heightOf("a\n", 375), std::ceil(2 * one)) << "a final line break starts an empty line";
  // Two CRLFs give three lines: an empty line before each break and an empty line after the last
  // one.
  EXPECT_EQ(heightOf("\r\n\r\n", 375), std::ceil(3 * one));
}

TEST(TextLayoutServicesTest, InsetsReachEveryServiceAndTheHeight) {
  TextLayoutServices services;
  services.setText("abc");
  double without = services.layout(375, kViewport).height;
  services.setTextContainerInset({5, 5, 20, 5});
  const TextContainerInset expected{5, 5, 20, 5};
  EXPECT_EQ(services.contentSizeService.textContainerInset(), expected);
  EXPECT_EQ(services.layoutManager.textContainerInset(), expected);
  EXPECT_EQ(services.selectionRectService.textContainerInset(), expected);
  EXPECT_EQ(services.caretRectService.textContainerInset(), expected);
  // The insets are in the order top, left, bottom, right, so the height grows by 5 + 20 = 25.
  EXPECT_EQ(services.layout(375, kViewport).height, std::ceil(25 + lineHeightAt(14)));
  // A point is allowed for slack because both heights are rounded up separately.
  EXPECT_GE(services.layout(375, kViewport).height - without, 25 - 1);
}

TEST(TextLayoutServicesTest, GutterHoldsTheDigitsOfTheLineCountAndNarrowsTheText) {
  const double digit = characterWidthAt(14);
  const double padding = GutterWidthService::kHorizontalPadding;
  struct Case {
    std::size_t lineCount;
    int digits;
  };
  // The digit count is that of the line count: 9 lines need 1 digit, 10 need 2, and 100 need 3;
  // the gutter adds padding on both sides of the digits.
  for (auto [lineCount, digits] : std::vector<Case>{{1, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}}) {
    TextLayoutServices services;
    services.setShowLineNumbers(true);
    services.setText(lines(lineCount));
    EXPECT_DOUBLE_EQ(services.gutterWidthService.gutterWidth(), digits * digit + 2 * padding) << lineCount;
  }
  // Forty characters fit 375 points less the insets, but not less the gutter too.
  const std::string line(40, 'x');
  // Forty characters plus half a character to spare, plus 10 for the left and right insets of 5.
  // Even a one-digit gutter with its padding is wider than that half character, so showing line
  // numbers wraps the line into two.
  const double width = 40.5 * digit + 10;
  TextLayoutServices services;
  services.setTextContainerInset({0, 5, 0, 5});
  services.setText(line);
  EXPECT_EQ(services.layout(width, kViewport).height, std::ceil(lineHeightAt(14)));
  services.setShowLineNumbers(true);
  EXPECT_EQ(services.layout(width, kViewport).height, std::ceil(2 * lineHeightAt(14)));
  services.setShowLineNumbers(false);
  // Turning line numbers off sets the gutter width back to zero.
  EXPECT_DOUBLE_EQ(services.gutterWidthService.gutterWidth(), 0);
}

TEST(TextLayoutServicesTest, WrappingTakesHeightAndUnwrappedTakesWidth) {
  const double digit = characterWidthAt(14);
  const std::string line(200, 'x');
  TextLayoutServices services;
  services.setText(line);
  auto wrapped = services.layout(375, kViewport);
  // The number of whole characters that fit in 375 points. For example, with an advance of 8.4
  // this gives 44 per fragment, and 200 / 44 rounds up to 5 fragments.
  auto perFragment = static_cast<int>(375 / digit);
  EXPECT_EQ(wrapped.height, std::ceil(std::ceil(200.0 / perFragment) * lineHeightAt(14)));
  EXPECT_LE(wrapped.width, 375);
  services.setLineWrappingEnabled(false);
  auto unwrapped = services.layout(375, kViewport);
  EXPECT_EQ(unwrapped.height, std::ceil(lineHeightAt(14)));
  // Without wrapping, the width is the full line's advance, rounded up, and the height is one
  // line.
  EXPECT_EQ(unwrapped.width, std::ceil(200 * digit));
}

TEST(TextLayoutServicesTest, AnyWidthEnds) {
  double one = lineHeightAt(14);
  // Zero, tiny, negative and NaN widths all end, with one character per fragment: "abc" takes
  // three lines and the empty text takes one.
  for (double width : {0.0, 1.0, -100.0, std::nan(""), 10.0}) {
    EXPECT_EQ(heightOf("abc", width), std::ceil(3 * one)) << width;
    EXPECT_EQ(heightOf("", width), std::ceil(one)) << width;
  }
  // Narrower than gutter and insets together.
  TextLayoutServices services;
  services.setShowLineNumbers(true);
  services.setTextContainerInset({5, 5, 0, 5});
  services.setText("ab");
  // A width of 20 is less than the gutter plus the 10 points of side insets, yet each character
  // still gets its own line; 5 is the top inset, and the bottom inset is 0.
  EXPECT_EQ(services.layout(20, kViewport).height, std::ceil(5 + 2 * one));
}

TEST(TextLayoutServicesTest, RemeasuresWhenTheWidthChanges) {
  TextLayoutServices services;
  services.setText(std::string(100, 'x'));
  double wide = services.layout(2000, kViewport).height;
  double narrow = services.layout(100, kViewport).height;
  EXPECT_LT(wide, narrow);
  // Returning to 2000 gives the earlier height, so the narrow measurement does not stick.
  EXPECT_EQ(services.layout(2000, kViewport).height, wide);
}

TEST(TextLayoutServicesTest, ViewportEndsTenThousandPointsDownButHeightCoversAllLines) {
  TextLayoutServices services;
  services.setText(lines(2000, "a line that fits"));
  auto size = services.layout(375, kViewport);
  double one = lineHeightAt(14);
  EXPECT_EQ(size.height, std::ceil(2000 * one));
  // The number of lines the 10,000-point viewport touches, counting the partly shown last line.
  auto shown = static_cast<std::size_t>(std::ceil(10'000 / one));
  EXPECT_EQ(services.layoutManager.firstVisibleLine(), 0u);
  EXPECT_EQ(services.layoutManager.visibleLineCount(), shown);
  EXPECT_EQ(services.lineControllerStorage.size(), shown) << "only the lines on screen get controllers";
  // A viewport further down shows the lines there.
  services.layout(375, {{0, 20'000}, {375, 100}});
  // A viewport starting at y 20,000 begins at the line whose top lies at or above that y, which is
  // why the quotient is truncated.
  EXPECT_EQ(services.layoutManager.firstVisibleLine(), static_cast<std::size_t>(20'000 / one));
}

TEST(TextLayoutServicesTest, BadFontSizesMeasureAsTheNearestSoundSize) {
  const std::string text = lines(3, "some words here");
  struct Case {
    double given;
    double measuredAs;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  // Zero, negative and negative-infinite sizes clamp to the minimum, huge and infinite sizes clamp
  // to the maximum, and NaN falls back to the default size.
  for (auto [given, measuredAs] : std::vector<Case>{{0, kMinimumFontSize},
                                                    {-3, kMinimumFontSize},
                                                    {std::nan(""), kDefaultFontSize},
                                                    {1e308, kMaximumFontSize},
                                                    {infinity, kMaximumFontSize},
                                                    {-infinity, kMinimumFontSize}}) {
    EXPECT_EQ(heightOf(text, 375, given), heightOf(text, 375, measuredAs)) << given;
  }
}

TEST(TextLayoutServicesTest, BadInsetsMeasureAsTheNearestSoundInset) {
  struct Case {
    double given;
    double measuredAs;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  for (auto [given, measuredAs] :
       std::vector<Case>{{-5, 0}, {std::nan(""), 0}, {-infinity, 0}, {infinity, kMaximumTextInset}, {7.5, 7.5}}) {
    auto measure = [](double inset) {
      TextLayoutServices services;
      services.setText("abc");
      services.setTextContainerInset({inset, inset, inset, inset});
      // Returns the inset the caret service received together with the layout size, so each case
      // checks both the clamping and that the size matches measuring with the clamped value.
      return std::pair(services.caretRectService.textContainerInset(), services.layout(375, kViewport));
    };
    auto [inset, size] = measure(given);
    EXPECT_EQ(inset, (TextContainerInset{measuredAs, measuredAs, measuredAs, measuredAs})) << given;
    EXPECT_EQ(size, measure(measuredAs).second) << given;
    EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height)) << given;
  }
}

TEST(TextLayoutServicesTest, CaretRectsFollowFragmentsInsetsAndGutter) {
  const double w = characterWidthAt(14);
  const double h = lineHeightAt(14);
  TextLayoutServices services;
  services.setTextContainerInset({5, 5, 0, 5});
  // UTF-16 locations: "abc def" spans 0 to 6, CR is 7, LF is 8, the emoji takes 9 and 10, x is 11,
  // and the end is 12.
  services.setText("abc def\r\n\U0001F600x");  // the first line wraps after "abc " at this width
  // 4.5 characters plus the 10 points of side insets: "abc " fits with its hanging space, and
  // "def" goes to the second row.
  services.layout(4.5 * w + 10, kViewport);
  struct Case {
    std::uint32_t location;
    double x, y;
  };
  // Location 7 lies after "def", at 5 + 3w. The emoji advances one character, so x starts at 5 +
  // w. Location 500 clamps to the end of the text.
  const std::vector<Case> cases = {
      {0, 5, 5},
      {2, 5 + 2 * w, 5},
      {4, 5, 5 + h},
      {7, 5 + 3 * w, 5 + h},
      {8, 5 + 3 * w, 5 + h},  // inside CRLF: the end of its line
      {9, 5, 5 + 2 * h},
      {10, 5, 5 + 2 * h},  // inside the surrogate pair: before it
      {11, 5 + w, 5 + 2 * h},
      {12, 5 + 2 * w, 5 + 2 * h},
      {500, 5 + 2 * w, 5 + 2 * h},
  };
  for (const auto& c : cases) {
    auto rect = services.caretRectService.caretRect({c.location});
    EXPECT_DOUBLE_EQ(rect.origin.x, c.x) << c.location;
    EXPECT_DOUBLE_EQ(rect.origin.y, c.y) << c.location;
    EXPECT_DOUBLE_EQ(rect.size.height, h);
  }
  services.setShowLineNumbers(true);
  services.layout(375, kViewport);
  // With the gutter shown, location 0 sits after the gutter and the left inset of 5.
  EXPECT_DOUBLE_EQ(services.caretRectService.caretRect({0}).origin.x, services.gutterWidthService.gutterWidth() + 5);
}

TEST(TextLayoutServicesTest, SelectionRectsCoverRows) {
  const double w = characterWidthAt(14);
  const double h = lineHeightAt(14);
  TextLayoutServices services;
  services.setText("abcd\nefgh\nijkl");
  services.layout(375, kViewport);
  // Full-row selection rects end at the content width.
  auto right = services.contentSizeService.contentSize().width;
  // A zero-length selection produces no rects.
  EXPECT_TRUE(services.selectionRectService.selectionRects({{1}, 0}).empty());
  auto one = services.selectionRectService.selectionRects({{1}, 2});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_DOUBLE_EQ(one[0].origin.x, w);
  EXPECT_DOUBLE_EQ(one[0].size.width, 2 * w);
  // Location 2 with length 10 covers "cd\nefgh\nij": the first row runs from "c" to the right
  // edge, the middle row spans the whole width, and the last row ends after "j".
  auto three = services.selectionRectService.selectionRects({{2}, 10});  // "cd" to "ij"
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], (uikit::Rect{{2 * w, 0}, {right - 2 * w, h}}));
  EXPECT_EQ(three[1], (uikit::Rect{{0, h}, {right, h}}));
  EXPECT_EQ(three[2], (uikit::Rect{{0, 2 * h}, {2 * w, h}}));
  // 13 + 0xFFFFFFFF exceeds 32 bits, so the range is clamped at the end of the text, leaving one
  // rect on the last line.
  EXPECT_EQ(services.selectionRectService.selectionRects({{13}, 0xFFFFFFFF}).size(), 1u) << "ends at the text's end";
}

// Records what the services ask of their delegate.
class RecordingDelegate final : public LineControllerStorageDelegate, public LineControllerDelegate {
 public:
  // Records the line index of each new controller and becomes that controller's delegate, so it
  // also hears the controller's layout invalidations.
  void didCreateLineController(LineController& controller) override {
    created.push_back(controller.lineIndex());
    controller.setDelegate(this);
  }
  // Records each request and hands back a plain-text highlighter, which produces no syntax runs.
  std::shared_ptr<LineSyntaxHighlighter> syntaxHighlighterForLineController(LineController& controller) override {
    askedForHighlighter.push_back(controller.lineIndex());
    return PlainTextLanguageMode().createLineSyntaxHighlighter();
  }
  void lineControllerDidInvalidateLayout(LineController& controller) override {
    layoutRequests.push_back(controller.lineIndex());
  }
  // Line indexes, each in the order its calls came.
  std::vector<std::size_t> created, askedForHighlighter, layoutRequests;
};

TEST(TextLayoutServicesTest, LineControllersAskTheirDelegates) {
  RecordingDelegate delegate;
  TextLayoutServices services;
  services.lineControllerStorage.setDelegate(&delegate);
  services.setText("one\ntwo");
  services.layout(375, kViewport);
  EXPECT_EQ(delegate.created, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(delegate.askedForHighlighter, (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(services.lineControllerStorage.lineController(0).syntaxRuns().empty()) << "plain text has no runs";
  services.setText("one");
  EXPECT_EQ(delegate.layoutRequests, (std::vector<std::size_t>{0, 1}));
  services.layout(375, kViewport);
  EXPECT_EQ(services.lineControllerStorage.size(), 1u) << "the controller of a line that is gone goes";
  EXPECT_EQ(delegate.created.size(), 2u) << "line 0 keeps its controller";
}

TEST(TextLayoutServicesTest, HighlightedRangesSplitByLine) {
  TextLayoutServices services;
  services.setText("abc\ndef\nghi");
  auto color = uikit::Color::black();
  // "a" covers locations 2 to 5, that is "c\nde"; "b" starts at 9 ("h") and runs far past the end
  // of the text.
  services.highlightService.setHighlightedRanges(
      {{"a", {{2}, 4}, color, 0}, {"b", {{9}, 0xFFFFFFF0}, color, 0}});  // "c\nde" and past the end
  auto parts = [&](std::size_t line) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> result;
    for (const auto& range : services.highlightService.highlightedRanges(line)) {
      result.emplace_back(range.range.location.value, range.range.length);
    }
    return result;
  };
  using Parts = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  EXPECT_EQ(parts(0), (Parts{{2, 2}}));
  EXPECT_EQ(parts(1), (Parts{{0, 2}}));
  EXPECT_EQ(parts(2), (Parts{{1, 2}}));
  EXPECT_TRUE(parts(7).empty());
}

// The parts of every range on a line, as a plain scan of the whole list finds them.
std::vector<HighlightedRange> scannedParts(const LineManager& lines, const std::vector<HighlightedRange>& ranges,
                                           std::size_t lineIndex) {
  std::vector<HighlightedRange> parts;
  const Line& line = lines.line(lineIndex);
  // The line's end includes its line break, so a range that covers a break counts toward the line
  // before it.
  const std::uint64_t lineStart = line.utf16Start.value, lineEnd = line.utf16End().value + line.lineBreakLength;
  for (const auto& range : ranges) {
    const std::uint64_t start = std::max<std::uint64_t>(range.range.location.value, lineStart);
    // The sum is taken in 64 bits so that a location plus a length near 0xFFFFFFFF cannot wrap
    // around.
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{range.range.location.value} + range.range.length,
                                                      lineEnd);
    // Skips ranges that miss the line and ranges that are empty.
    if (start >= end) continue;
    HighlightedRange part = range;
    part.range = {{static_cast<std::uint32_t>(start - lineStart)}, static_cast<std::uint32_t>(end - start)};
    parts.push_back(part);
  }
  return parts;
}

// Apart, nested, overlapping, empty, unsorted and past the end: each line
// gets what a scan of the whole list gives, in the list's order.
TEST(TextLayoutServicesTest, HighlightedRangesOfALineAreThoseAScanFinds) {
  TextLayoutServices services;
  // Forty lines of eight units each, joined by 39 breaks, for 359 units in all.
  services.setText(lines(40, "abc de\tf"));
  std::mt19937 random(13);
  const std::uint32_t length = services.lineManager.utf16Length();
  for (int round = 0; round < 20; ++round) {
    std::vector<HighlightedRange> ranges;
    if (round % 4 == 3) {
      // In order and apart, as search results are, some touching, some across lines.
      for (std::uint32_t location = random() % 8; location < length + 5; location += random() % 20) {
        std::uint32_t size = random() % 14;
        ranges.push_back({std::to_string(location), {{location}, size}, uikit::Color::black(), 0});
        location += size;
      }
    } else {
      for (int i = 0, count = static_cast<int>(random() % 30); i < count; ++i) {
        std::uint32_t location = random() % (length + 5);
        // About one range in four may span many lines.
        std::uint32_t size = random() % 4 == 0 ? random() % (length + 5) : random() % 12;
        ranges.push_back({std::to_string(i), {{location}, size}, uikit::Color::black(), 0});
      }
      // A range covering the whole text, with a length far past its end.
      ranges.push_back({"whole", {{0}, 0xFFFFFFFF}, uikit::Color::black(), 0});
    }
    services.highlightService.setHighlightedRanges(ranges);
    // A layout pass asks line after line; anything else may ask in any order.
    std::vector<std::size_t> order(services.lineManager.lineCount());
    std::iota(order.begin(), order.end(), 0);
    // Odd rounds ask for the lines in shuffled order.
    if (round % 2) std::shuffle(order.begin(), order.end(), random);
    for (std::size_t line : order) {
      EXPECT_EQ(services.highlightService.highlightedRanges(line), scannedParts(services.lineManager, ranges, line))
          << "round " << round << ", line " << line;
    }
  }
}

// One search result on each of many lines: a layout pass that prepares every
// line looks at each result once, not at every result for every line.
TEST(TextLayoutServicesTest, ALayoutPassLooksOnlyAtTheRangesOnEachLine) {
  constexpr std::size_t kLines = 2000;
  TextLayoutServices services;
  services.setText(lines(kLines, "one result"));
  std::vector<HighlightedRange> results;
  for (std::size_t line = 0; line < kLines; ++line) {
    // Each line "one result" is 10 units plus a break, so line n starts at 11n and "result" starts
    // 4 units later.
    auto location = static_cast<std::uint32_t>(line * 11 + 4);  // "result" of each line
    results.push_back({std::to_string(line), {{location}, 6}, uikit::Color::black(), 0});
  }
  // Nested under one that covers the whole text, which every line meets as well.
  results.push_back({"whole", {{0}, services.lineManager.utf16Length()}, uikit::Color::black(), 0});
  services.highlightService.setHighlightedRanges(results);
  // A viewport tall enough that the layout prepares every one of the 2000 lines.
  services.layout(375, {{0, 0}, {375, 1e9}});
  ASSERT_EQ(services.layoutManager.visibleLineCount(), kLines);
  // Each line visits its own result and the whole-text range: two visits per line.
  EXPECT_EQ(services.highlightService.rangeVisits(), 2 * kLines);
  const auto& parts = services.lineControllerStorage.lineController(kLines - 1).highlightedRanges();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].range, (Utf16Range{{4}, 6}));
  // The whole-text range comes second, as in the list, and is trimmed to the last line's 10 units,
  // since that line has no break.
  EXPECT_EQ(parts[1].range, (Utf16Range{{0}, 10}));
}

// Every thread measures with services of its own; the font face is shared and locked.
TEST(TextLayoutServicesTest, ThreadsMeasureAtTheSameTime) {
  const std::string text = lines(300, "caf\u00e9 \U0001F600 \u4E2D\u6587 words\tand more words to wrap around");
  // Measured once on this thread so the concurrent results have a reference to match.
  const double expected = heightOf(text, 200);
  std::vector<double> heights(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    // Each thread writes only its own slot, and i is captured by value.
    threads.emplace_back([&, i] {
      for (int round = 0; round < 5; ++round) heights[i] = heightOf(text, 200, 14);
    });
  }
  for (auto& thread : threads) thread.join();
  for (double height : heights) EXPECT_EQ(height, expected);
}

}  // namespace
}  // namespace codeeditor
