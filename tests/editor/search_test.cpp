/*
 * Tests the editor's search. A query highlights every case-insensitive match in the text view and
 * reports the match count to the search-result handler. setSelectedSearchResult then selects one
 * match by index. Ranges are measured in UTF-16 units, do not overlap, move with edits, and are
 * recomputed whenever a new text state is installed. The Search fixture logs each count as a
 * "search" event line and loads text through setText, which only takes effect once the main queue
 * has run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/editor/editor_view_fixture.h"

namespace editor {
namespace {

using codeeditor::HighlightedRange;
using uikit::TextRange;

// Ranges as (location, length) pairs, in the editor's order.
std::vector<TextRange> rangesOf(const CodeEditorView& view) {
  std::vector<TextRange> ranges;
  // Reads the highlighted ranges back as plain location and length pairs so they compare directly.
  for (const auto& range : view.textView().highlightedRanges().all())
    ranges.push_back({range.range.location.value, range.range.length});
  return ranges;
}

class Search : public testing::EditorViewTest {
 protected:
  Search() { view->setOnSearchResultChange(events.block("search")); }
  void show(const std::string& text) {
    view->setText(text);
    // setText installs the text through the main queue, so the queue is drained before checking.
    drain();
    ASSERT_EQ(view->textView().text(), text);
  }
};

TEST_F(Search, FindsEveryCaseOfTheQueryAndHighlightsEachInYellow) {
  show("a b A");
  // Matching ignores case, so "A" finds both "a" and "A"; each match gets yellow at 0.4 alpha with
  // square corners.
  view->setSearchQuery("A");
  EXPECT_EQ(rangesOf(*view), (std::vector<TextRange>{{0, 1}, {4, 1}}));
  for (const HighlightedRange& range : view->textView().highlightedRanges().all()) {
    EXPECT_EQ(range.color, uikit::Color::systemYellow().withAlphaComponent(0.4));
    EXPECT_EQ(range.cornerRadius, 0);
  }
  EXPECT_EQ(events.lines, (std::vector<std::string>{R"(search {"count":2})"}));
}

TEST_F(Search, AnEmptyQueryOrOneWithoutMatchesClearsTheHighlightsAndCountsZero) {
  show("alpha beta");
  for (const char* query : {"", "gamma"}) {
    // Each round first searches "a" to get three highlights, so the empty and unmatched queries
    // are seen clearing existing ones.
    view->setSearchQuery("a");
    ASSERT_EQ(view->textView().highlightedRanges().count(), 3u);
    events.lines.clear();
    view->setSearchQuery(query);
    EXPECT_EQ(view->textView().highlightedRanges().count(), 0u) << query;
    EXPECT_EQ(events.lines, (std::vector<std::string>{R"(search {"count":0})"})) << query;
  }
}

TEST_F(Search, TheSameQueryTwiceSearchesTwiceWithNewIds) {
  show("one two one");
  std::set<std::string> ids;
  for (int run = 0; run < 2; ++run) {
    view->setSearchQuery("one");
    for (const auto& range : view->textView().highlightedRanges().all()) {
      // Each search gives every highlight a new 36-character id: two runs of two matches give four
      // distinct ids, and each run reports its own count.
      EXPECT_EQ(range.id.size(), 36u);
      ids.insert(range.id);
    }
  }
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(events.lines, (std::vector<std::string>{R"(search {"count":2})", R"(search {"count":2})"}));
}

TEST_F(Search, WithoutAHandlerTheSearchStillHighlights) {
  show("abc abc");
  // Clearing the handler stops only the report; the highlights are still made.
  view->setOnSearchResultChange(nullptr);
  view->setSearchQuery("ABC");
  EXPECT_EQ(rangesOf(*view), (std::vector<TextRange>{{0, 3}, {4, 3}}));
  EXPECT_TRUE(events.lines.empty());
}

TEST_F(Search, NonAsciiTextMatchesUnderCaseFoldingInUtf16Units) {
  struct Case {
    std::string text, query;
    std::vector<TextRange> ranges;
  };
  // Lengths count UTF-16 units after case folding. "ß" matches "SS" and spans 2 in "STRASSE", and
  // "straße" spans 6 where "STRASSE" is searched. The emoji takes two units, so "Résumé" starts at
  // 2.
  const std::vector<Case> cases = {
      {"Die straße", "STRASSE", {{4, 6}}}, {"STRASSE", "ß", {{4, 2}}}, {"ΣΟΦΙΑ σοφια", "σοφια", {{0, 5}, {6, 5}}},
      {"😀Résumé", "RÉSUMÉ", {{2, 6}}},     {"straße", "s", {{0, 1}}},  // the "s" inside the folding of "ß" is no match
  };
  for (const auto& c : cases) {
    show(c.text);
    view->setSearchQuery(c.query);
    EXPECT_EQ(rangesOf(*view), c.ranges) << c.text << " / " << c.query;
  }
}

TEST_F(Search, AnyQueryCountsWithoutFailing) {
  show("aaaa");
  // A query with an embedded NUL, one longer than the text, one of 100000 characters and raw bytes
  // each report zero, and each still reports.
  const std::vector<std::pair<std::string, int>> cases = {
      {std::string("a\0a", 3), 0},
      {"aaaaaaaa", 0},
      {std::string(100000, 'x'), 0},
      {"\xff\xfe", 0},
      {"aa", 2},  // no overlap: 0..2 and 2..4
  };
  for (const auto& [query, count] : cases) {
    events.lines.clear();
    view->setSearchQuery(query);
    EXPECT_EQ(events.lines, (std::vector<std::string>{R"(search {"count":)" + std::to_string(count) + "}"}));
  }
}

TEST_F(Search, HighlightsFollowEditsBeforeInsideAndAfterThem) {
  // "one two one": the matches of "one" are at 0 and 8; an "x" is typed at `at`.
  const std::vector<std::pair<std::size_t, std::vector<TextRange>>> cases = {
      {0, {{1, 3}, {9, 3}}},   // before both: both move
      {1, {{9, 3}}},           // inside the first: it goes
      {11, {{0, 3}, {8, 3}}},  // after both: both stay
  };
  // Each case below reloads the text and searches again, so the matches start at 0 and 8.
  focus();
  for (const auto& [at, ranges] : cases) {
    show("one two one");
    view->setSearchQuery("one");
    view->textView().setSelectedRange({at, 0});
    type("x");
    EXPECT_EQ(rangesOf(*view), ranges) << at;
    // Index 1 selects the second range as it now stands, or nothing when there is none.
    view->textView().setSelectedRange({0, 0});
    view->setSelectedSearchResult(1);
    // With one range left, index 1 is out of range, and the {0, 0} selection set just before
    // stays.
    EXPECT_EQ(view->textView().selectedRange(), (ranges.size() > 1 ? ranges[1] : TextRange{0, 0})) << at;
  }
}

TEST_F(Search, SelectsTheResultAtAnIndexWithinTheResults) {
  show("one two one");
  view->setSearchQuery("one");
  // Indexes 2 and -1 fall outside two results, and a missing value selects nothing, so {5, 0}
  // stays. Fractions go toward zero: 0.9 and -0.5 select result 0, and 1.7 selects result 1.
  const std::vector<std::pair<std::optional<host::Value>, TextRange>> cases = {
      {2, {5, 0}}, {-1, {5, 0}}, {std::nullopt, {5, 0}}, {1, {8, 3}}, {0.9, {0, 3}}, {1.7, {8, 3}}, {-0.5, {0, 3}},
  };
  for (const auto& [index, selected] : cases) {
    view->textView().setSelectedRange({5, 0});
    view->setSelectedSearchResult(index);
    EXPECT_EQ(view->textView().selectedRange(), selected) << (index ? index->dump() : "none");
  }
}

TEST_F(Search, NoSelectionBeforeAnySearch) {
  show("one two one");
  // Before any query there are no results, so index 0 leaves the selection at the start.
  view->setSelectedSearchResult(0);
  EXPECT_EQ(view->textView().selectedRange(), (TextRange{0, 0}));
}

// The highlighted ranges always belong to the text on screen: installing a
// state searches its text again and counts anew.
TEST_F(Search, InstallingAStateSearchesItsTextAgain) {
  view->setText("find me, find me");
  // The query runs against the text shown now, still empty because setText waits for the queue.
  // Draining installs the text and searches again.
  view->setSearchQuery("FIND");
  EXPECT_EQ(events.lines, (std::vector<std::string>{R"(search {"count":0})"}));  // the old, empty text
  drain();
  EXPECT_EQ(rangesOf(*view), (std::vector<TextRange>{{0, 4}, {9, 4}}));
  EXPECT_EQ(events.lines.back(), R"(search {"count":2})");

  // Ranges that would still fit the new text go too.
  show("xxxxx find");
  // The old {0, 4} would fit the new ten-unit text but is dropped; only the fresh match at 6
  // remains.
  EXPECT_EQ(rangesOf(*view), (std::vector<TextRange>{{6, 4}}));
  EXPECT_EQ(events.lines.back(), R"(search {"count":1})");
  show("nothing here");
  EXPECT_TRUE(rangesOf(*view).empty());
  EXPECT_EQ(events.lines.back(), R"(search {"count":0})");

  view->setSearchQuery("");
  events.lines.clear();
  // Setting the text type installs a new state too, but with an empty query no search runs and
  // nothing is reported.
  view->setTextType("plaintext");
  drain();
  EXPECT_TRUE(events.lines.empty()) << "no query, no search";
}

TEST(SearchOnAMac, SelectsNothingWhateverTheIndex) {
  test_support::TemporaryDevice device;
  // A device file with the iOSAppOnMac flag set makes selection by index a no-op even though two
  // results exist.
  std::ofstream(device.path() / "device.json") << R"({"iOSAppOnMac": true})";
  auto view = CodeEditorView::initWithBridge(nullptr);
  view->setText("one two one");
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  view->setSearchQuery("one");
  ASSERT_EQ(view->textView().highlightedRanges().count(), 2u);
  for (int index : {0, 1}) {
    view->setSelectedSearchResult(index);
    EXPECT_EQ(view->textView().selectedRange(), (TextRange{0, 0}));
  }
}

}  // namespace
}  // namespace editor
