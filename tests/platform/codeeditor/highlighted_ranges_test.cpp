/*
 * Tests HighlightedRanges, which keeps a list of ranges in step with edits to the text, and
 * HighlightedRangeList, which stores each range's id and look. Ranges are read by index and moved
 * by edits before them. They are dropped when an edit falls inside them or crosses their ends,
 * when they reach past the text, or when a move would leave 32-bit offsets. Ids come back exactly
 * as given.
 */
#include "platform/codeeditor/highlighted_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace codeeditor {
namespace {

using Spans = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // location, length

// Builds a list whose ids are derived from each location, with the same colour and 0 for every
// range.
HighlightedRanges listOf(const Spans& spans) {
  std::vector<HighlightedRange> ranges;
  for (auto [location, length] : spans) {
    ranges.push_back({"id" + std::to_string(location), {{location}, length}, uikit::Color::black(), 0});
  }
  HighlightedRanges list;
  list.replaceAll(std::move(ranges));
  return list;
}

Spans spansOf(const HighlightedRanges& list) {
  Spans spans;
  for (const auto& range : list.all()) spans.emplace_back(range.range.location.value, range.range.length);
  return spans;
}

TEST(HighlightedRanges, ReplacedWholeAndReadByIndex) {
  auto list = listOf({{0, 1}, {4, 2}});
  EXPECT_EQ(list.count(), 2u);
  EXPECT_EQ(list.rangeAt(1), (Utf16Range{{4}, 2}));
  EXPECT_EQ(list.rangeAt(2), std::nullopt);
  list.replaceAll({});
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.rangeAt(0), std::nullopt);
}

// Ranges at 2..5 and 8..10 of a 12-unit text.
TEST(HighlightedRanges, FollowEditsBeforeInsideAndAfterThem) {
  struct Case {
    const char* what;
    Utf16Range replaced;
    std::uint32_t replacementLength;
    Spans expected;
  };
  // Against ranges 2..5 and 8..10: inserting 3 units at 0 moves both by 3, to 5 and 11. An
  // insertion at a range's start moves it, while one at its end leaves it as it was. An edit
  // inside a range or across its boundary drops it, and deleting 5..8 moves the second range back
  // to 5.
  const Case cases[] = {
      {"insert before both", {{0}, 0}, 3, {{5, 3}, {11, 2}}},
      {"delete before both", {{0}, 2}, 0, {{0, 3}, {6, 2}}},
      {"insert at a start", {{2}, 0}, 1, {{3, 3}, {9, 2}}},
      {"insert at an end", {{5}, 0}, 1, {{2, 3}, {9, 2}}},
      {"insert inside the first", {{3}, 0}, 1, {{9, 2}}},
      {"delete across the first's start", {{1}, 2}, 0, {{6, 2}}},
      {"replace inside the second", {{8}, 1}, 4, {{2, 3}}},
      {"delete between them", {{5}, 3}, 0, {{2, 3}, {5, 2}}},
      {"replace covering both", {{0}, 12}, 2, {}},
      {"insert after both", {{12}, 0}, 5, {{2, 3}, {8, 2}}},
      {"delete after both", {{10}, 2}, 0, {{2, 3}, {8, 2}}},
  };
  for (const auto& c : cases) {
    auto list = listOf({{2, 3}, {8, 2}});
    // The new text length, for example 12 - 12 + 2 = 2 when the whole text is replaced by two
    // units.
    std::uint32_t textLength = 12 - c.replaced.length + c.replacementLength;
    list.textDidChange(c.replaced, c.replacementLength, textLength);
    EXPECT_EQ(spansOf(list), c.expected) << c.what;
  }
}

TEST(HighlightedRanges, RangesPastTheEndOfTheTextAreDropped) {
  auto list = listOf({{2, 3}, {8, 2}});
  list.textDidChange({{0}, 0}, 0, 9);  // an edit that left the text shorter than the ranges
  EXPECT_EQ(spansOf(list), (Spans{{2, 3}}));
  // The third range starts near the top of 32-bit offsets, so its end does not fit; a reset to
  // length 10 drops it and keeps the two ranges that end by 10.
  list = listOf({{2, 3}, {8, 2}, {0xFFFFFFF0u, 0xFFu}});
  list.textDidReset(10);
  EXPECT_EQ(spansOf(list), (Spans{{2, 3}, {8, 2}}));
  // Both ranges end after 4, at 5 and 10, so none is left.
  list.textDidReset(4);
  EXPECT_EQ(spansOf(list), Spans{});
}

TEST(HighlightedRanges, AMoveThatWouldLeaveThe32BitOffsetsDropsTheRange) {
  auto list = listOf({{10, 2}});
  // Inserting 0xFFFFFFF8 units before location 10 would move the range past the largest 32-bit
  // value.
  list.textDidChange({{0}, 0}, 0xFFFFFFF8u, 0xFFFFFFFFu);
  EXPECT_EQ(spansOf(list), Spans{});
}

TEST(HighlightedRangeList, GivesBackEveryIdAndLookAsTheyWereGiven) {
  const uikit::Color yellow = uikit::Color::systemYellow().withAlphaComponent(0.4);
  const std::vector<HighlightedRange> given = {
      {"0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0", {{0}, 1}, yellow, 0},
      {"0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F1", {{2}, 1}, yellow, 0},
      {"0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F2", {{4}, 1}, uikit::Color::black(), 2},
      {"0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f3", {{6}, 1}, yellow, 0},  // not the platform's form: kept as text
      {"hit", {{8}, 1}, yellow, 0},
      {"0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F5", {{10}, 1}, yellow, 0},
  };
  // The UUIDs alone stay packed; one other id turns every id back into text.
  for (std::size_t count : {3u, 6u}) {
    // With a count of 3 all ids are uppercase UUIDs; with 6 the lowercase one and the plain one
    // are included.
    HighlightedRangeList list(std::vector(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(count)));
    ASSERT_EQ(list.size(), count);
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(list[i], given[i]) << i;
  }
  HighlightedRangeList list(given);
  // Locations 0, 2, 4, 6, 8, 10 become 1, 3, 5, 7, 9, 11, whose remainders by 4 are 1, 3, 1, 3, 1,
  // 3, so the ranges given at indices 1, 3 and 5 stay, keeping their shifted locations.
  list.retain([](Utf16Range& range) {
    range.location.value += 1;
    return range.location.value % 4 != 1;  // drops the first, third and fifth
  });
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    HighlightedRange expected = given[2 * i + 1];
    expected.range.location.value += 1;
    EXPECT_EQ(list[i], expected) << i;
  }
}

}  // namespace
}  // namespace codeeditor
