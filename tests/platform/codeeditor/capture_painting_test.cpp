/*
 * Checks the capture painters against a plain byte-by-byte statement of which capture draws each
 * byte. `paintedByRule` is that statement. `swept` sorts captures with `paintsBefore` and feeds
 * them to a `CaptureSweep`, and random nested stretches from `randomCaptures` must come out the
 * same as the rule, over the whole text and over a part whose bytes already have styles. For real
 * trees, `paintedByReference` runs the highlight query over the root node and paints by the rule;
 * `CapturePainter` output, flattened by `perByte`, must match it on random JSON, for several batch
 * sizes, and on long error lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/codeeditor/capture_painter.h"
#include "platform/codeeditor/capture_sweep.h"
#include "platform/codeeditor/query_pieces.h"
#include "platform/languages/language_definitions.h"
#include "tests/platform/codeeditor/highlighting_comparison.h"

namespace codeeditor {
namespace {

// Style meaning no capture drew the byte; names mapping to it are dropped before painting, and
// painted bytes are counted against it.
constexpr std::uint16_t kUnstyled = HighlightSegment::kUnstyled;

// The rule, byte by byte: of the captures holding a byte, the one that
// starts last draws it; of those, the shortest; then the later pattern; then
// the one given last. Bytes no capture holds keep their style.
std::vector<std::uint16_t> paintedByRule(const std::vector<PaintedCapture>& captures, ByteSpan span,
                                         std::vector<std::uint16_t> styles) {
  // `styles` holds one entry per byte of `span`, indexed from `span.start`; it is taken by value,
  // so the caller's vector is left as it was.
  for (std::uint32_t byte = span.start; byte < span.end; ++byte) {
    const PaintedCapture* best = nullptr;
    for (const auto& capture : captures) {
      if (capture.start > byte || capture.end <= byte) continue;
      // The tuple order encodes the rule: `capture` replaces `best` if it starts later; on an
      // equal start, if it ends no later (the ends are swapped so the shorter one compares
      // greater); then if its pattern is not lower. `>=` lets a fully equal capture given later
      // win, so two captures over {0,4} with pattern 0 and styles 1 then 2 leave style 2.
      if (!best || std::tuple(capture.start, best->end, capture.pattern) >=
                       std::tuple(best->start, capture.end, best->pattern)) {
        best = &capture;
      }
    }
    // A byte that no capture holds keeps the style it came in with, as the preset 9s in the part
    // span check.
    if (best) styles[byte - span.start] = best->style;
  }
  return styles;
}

std::vector<std::uint16_t> swept(std::vector<PaintedCapture> captures, ByteSpan span,
                                 std::vector<std::uint16_t> styles) {
  // `stable_sort` keeps captures that compare equal in the order given, which the rule's last
  // tie-break depends on.
  std::stable_sort(captures.begin(), captures.end(), paintsBefore);
  // The sweep paints into `styles`, and the vector is read only after `finish`.
  CaptureSweep sweep(styles, span);
  for (const auto& capture : captures) sweep.add(capture);
  sweep.finish();
  return styles;
}

// Nested stretches like a tree's nodes, and some that straddle them, share
// starts or ends, are empty, or lie outside the span.
std::vector<PaintedCapture> randomCaptures(std::mt19937& random, std::uint32_t length) {
  std::vector<PaintedCapture> captures;
  // `below(n)` draws from 0 to n inclusive, so `below(0)` is always 0.
  auto below = [&](std::uint32_t bound) { return std::uniform_int_distribution<std::uint32_t>(0, bound)(random); };
  // Stretches still to be turned into captures, starting with the whole text; pushing and popping
  // from the back makes this depth-first.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stack{{0, length}};
  // Stops at 200 captures even if stretches remain, which bounds the cost of the per-byte rule.
  while (!stack.empty() && captures.size() < 200) {
    auto [start, end] = stack.back();
    stack.pop_back();
    auto style = static_cast<std::uint16_t>(below(5));
    auto pattern = static_cast<std::uint16_t>(below(3));
    captures.push_back({start, end, pattern, style});
    // One time in four, a second capture over the same stretch with the next style, so the order
    // given decides that tie.
    if (below(4) == 0) captures.push_back({start, end, pattern, static_cast<std::uint16_t>(style + 1)});
    // One time in five, a style-7 capture that starts inside the stretch and may run up to five
    // bytes past its end, clamped to the length, so it straddles siblings; a start at `end` with
    // no overrun makes it empty.
    if (below(5) == 0) captures.push_back({start + below(end - start), std::min(length, end + below(6)), pattern, 7});
    for (std::uint32_t at = start; at < end && below(3) > 0;) {
      // `childEnd` lies in (at, end]: with at = 3 and end = 4, below(0) gives 4. Each further
      // child comes with chance 2/3, so the rest of a stretch can stay without children.
      std::uint32_t childEnd = at + 1 + below(end - at - 1);
      // Only half the pieces become children; the rest leave gaps where only the parent holds the
      // bytes.
      if (below(2)) stack.push_back({at, childEnd});
      at = childEnd;
    }
  }
  return captures;
}

TEST(CaptureSweep, PaintsEachByteWithTheInnermostCaptureHoldingIt) {
  for (unsigned seed = 0; seed < 300; ++seed) {
    std::mt19937 random(seed);
    // A length of at least 1 keeps `random() % length` below well defined.
    const std::uint32_t length = 1 + random() % 120;
    const auto captures = randomCaptures(random, length);
    // The whole text, and a stretch of it whose bytes already had styles.
    const std::uint32_t start = random() % length;
    // `part` starts before the end and may be empty: with length 10 and start 7, its end is 7 to
    // 10.
    const ByteSpan part{start, start + static_cast<std::uint32_t>(random() % (length - start + 1))};
    std::vector<std::uint16_t> before(part.end - part.start);
    // About one byte in three starts with style 9, which no random capture uses, so a byte wrongly
    // left alone or wrongly painted shows.
    for (auto& style : before) style = random() % 3 == 0 ? 9 : kUnstyled;
    for (const auto& [span, styles] : {std::pair{ByteSpan{0, length}, std::vector(length, kUnstyled)},
                                       std::pair{part, before}}) {
      ASSERT_EQ(swept(captures, span, styles), paintedByRule(captures, span, styles))
          << "seed " << seed << " span " << span.start << ".." << span.end;
    }
  }
}

TEST(CaptureSweep, TiesKeepTheOrderGivenAndNestingCostsNoRescans) {
  std::vector<std::uint16_t> styles(4, kUnstyled);
  CaptureSweep tie(styles, {0, 4});
  // Both captures cover {0,4} with pattern 0, so the one added last, style 2, must draw every
  // byte.
  tie.add({0, 4, 0, 1});
  tie.add({0, 4, 0, 2});
  tie.finish();
  EXPECT_EQ(styles, std::vector<std::uint16_t>(4, 2));

  // Brackets nested a hundred thousand deep, each drawn over its parent.
  const std::uint32_t depth = 100'000;
  // Level l holds bytes l to 2*depth-l-1. Checking every capture for every byte, as
  // `paintedByRule` does, would need 2*10^10 comparisons here.
  std::vector<std::uint16_t> deep(2 * depth, kUnstyled);
  CaptureSweep sweep(deep, {0, 2 * depth});
  for (std::uint32_t level = 0; level < depth; ++level) {
    sweep.add({level, 2 * depth - level, 0, static_cast<std::uint16_t>(level % 2)});
  }
  sweep.finish();
  for (std::uint32_t byte : {0u, 1u, depth - 1, depth, 2 * depth - 2, 2 * depth - 1}) {
    // The innermost level holding a byte is its distance from the nearer end: bytes depth-1 and
    // depth are both at level 99999, giving style 1; bytes 0 and 2*depth-1 are at level 0, giving
    // style 0.
    std::uint32_t level = std::min(byte, 2 * depth - 1 - byte);
    EXPECT_EQ(deep[byte], level % 2) << byte;
  }
}

// JSON nested at random, few enough children that every node is queried.
std::string randomJson(std::mt19937& random, int depth) {
  // At depth 0 or below, only numbers, strings and `true`/`null` can be chosen, which ends the
  // recursion; above it, arrays and objects can be chosen as well.
  int kind = depth <= 0 ? static_cast<int>(random() % 3) : static_cast<int>(random() % 5);
  switch (kind) {
    case 0: return std::to_string(random() % 1000);
    case 1: return "\"s" + std::to_string(random() % 10) + "\"";
    case 2: return random() % 2 ? "true" : "null";
    case 3: {
      std::string out = "[";
      for (unsigned i = 0, n = random() % 4; i < n; ++i) out += (i ? ", " : "") + randomJson(random, depth - 1);
      // One array in eight is left unclosed, so some texts do not parse cleanly.
      return out + (random() % 8 ? "]" : "");
    }
    default: {
      std::string out = "{";
      for (unsigned i = 0, n = random() % 4; i < n; ++i) {
        // Keys are `k0`, `k1`, … in order, and objects are always closed.
        out += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + randomJson(random, depth - 1);
      }
      return out + "}";
    }
  }
}

// Every capture of the query over the whole root, painted by the rule.
std::vector<std::uint16_t> paintedByReference(const SyntaxLayers& layers, HighlightStyleTable& styles, ByteSpan span,
                                              const TextSource& text) {
  // Only the root layer is queried, over its whole tree whatever `span` is; the rule then keeps
  // just the span's bytes.
  const SyntaxLayer& layer = *layers.root();
  const TreeSitterQuery& query = *layer.language->highlightsQuery;
  QueryCursorOwner cursor(ts_query_cursor_new());
  ts_query_cursor_exec(cursor.get(), query.raw(), ts_tree_root_node(layer.tree.get()));
  std::vector<PaintedCapture> captures;
  TSQueryMatch match;
  std::uint32_t index = 0;
  RegexScratch scratch;
  while (ts_query_cursor_next_capture(cursor.get(), &match, &index)) {
    // A match that fails its text predicates is removed from the cursor so that none of its other
    // captures come back, then skipped.
    if (!matchSatisfiesPredicates(query.predicates(match.pattern_index), match, text, scratch)) {
      ts_query_cursor_remove_match(cursor.get(), match.id);
      continue;
    }
    const TSQueryCapture& capture = match.captures[index];
    std::uint16_t style = styles.styleFor(query.captureName(capture.index));
    // A name the theme does not style takes no part, so it cannot hide an outer capture.
    if (style == kUnstyled) continue;
    captures.push_back(
        {ts_node_start_byte(capture.node), ts_node_end_byte(capture.node), match.pattern_index, style});
  }
  // Unlike the sweep tests, this span starts wholly unstyled.
  return paintedByRule(captures, span, std::vector(span.end - span.start, kUnstyled));
}

std::vector<std::uint16_t> perByte(const std::vector<HighlightSegment>& segments) {
  std::vector<std::uint16_t> styles;
  // Each segment stands for `bytes` consecutive bytes of one style; concatenating them gives one
  // style per painted byte.
  for (const auto& segment : segments) styles.insert(styles.end(), segment.bytes, segment.style);
  return styles;
}

TEST(CapturePainter, PaintsEachByteWithTheInnermostCaptureOnRandomNestedJson) {
  // A copy of the JSON language with its own query, capturing nested nodes, error nodes and
  // brackets, with `]` captured only inside arrays.
  auto language = std::make_shared<TreeSitterLanguage>(*languages::json());
  language->highlightsQuery =
      TreeSitterQuery::compile(language->grammar,
                               "(document) @document (array) @array (object) @object (pair) @pair"
                               " (pair key: (_) @key) (string) @string (string_content) @content (number) @number"
                               " [(true) (null)] @constant (ERROR) @error \"[\" @bracket (array \"]\" @bracket)")
          .query;
  ASSERT_NE(language->highlightsQuery, nullptr);
  for (unsigned seed = 0; seed < 60; ++seed) {
    std::mt19937 random(seed);
    const std::string text = randomJson(random, 6);
    StringTextSource source(text);
    ParserOwner parser(ts_parser_new());
    SyntaxLayers layers(language, nullptr, source, parser.get());
    HighlightStyleTable styles(std::make_shared<testing::EveryNameTheme>());
    const auto length = static_cast<std::uint32_t>(text.size());
    const std::uint32_t start = random() % (length + 1);
    // The second span is the first half of what follows `start`: with length 9 and start 3 it is
    // 3..6, and it can be empty.
    for (ByteSpan span : {ByteSpan{0, length}, ByteSpan{start, start + (length - start) / 2}}) {
      std::vector<std::uint16_t> expected = paintedByReference(layers, styles, span, source);
      // Whatever the batch size, the painted bytes must equal the reference.
      for (std::size_t batch : {std::size_t{1}, std::size_t{3}, CapturePainter::kDefaultPaintBatch}) {
        CapturePainter painter(source, styles, batch);
        ASSERT_EQ(perByte(painter.paint(layers, span)), expected)
            << "seed " << seed << " batch " << batch << " span " << span.start << ".." << span.end << "\n"
            << text;
      }
    }
  }
}

// An error node with a long list of children is queried child by child; with
// the shipped queries that draws what a query over the whole tree draws.
TEST(CapturePainter, LongErrorListsArePaintedAsTheWholeTreeWouldBe) {
  struct Case {
    const char* what;
    std::shared_ptr<const TreeSitterLanguage> language;
    std::string text;
  };
  // Bash after an unclosed `(`, followed by 400 lines of JSON-like text.
  std::string jsonLines = "(\n";
  for (int i = 0; i < 400; ++i) jsonLines += "{\"k\": \"abc\", \"n\": [-1, 2]},\n";
  std::string brackets = "[\"a\", ";
  // 600 opening brackets, none closed; every 50th also carries a string, a number and `true`, so
  // there is something to paint deep inside.
  for (int i = 0; i < 600; ++i) brackets += i % 50 ? "[" : "[\"s\", 1, true, ";
  const Case cases[] = {{"bash reading json lines", languages::bash(), jsonLines},
                        {"json brackets that never close", languages::json(), brackets}};
  for (const auto& c : cases) {
    StringTextSource source(c.text);
    ParserOwner parser(ts_parser_new());
    SyntaxLayers layers(c.language, nullptr, source, parser.get());
    TSNode root = ts_tree_root_node(layers.root()->tree.get());
    const auto length = static_cast<std::uint32_t>(c.text.size());
    // More than 256 pieces over the root ensures these texts take the child-by-child path.
    ASSERT_GT(queryPieces(root, {0, length}).size(), 256u) << c.what;
    HighlightStyleTable styles(std::make_shared<testing::EveryNameTheme>());
    CapturePainter painter(source, styles);
    std::vector<std::uint16_t> painted = perByte(painter.paint(layers, {0, length}));
    EXPECT_EQ(painted, paintedByReference(layers, styles, {0, length}, source)) << c.what;
    // More than 50 painted bytes keeps the equality from passing on two results that are both
    // unstyled.
    EXPECT_GT(std::count_if(painted.begin(), painted.end(), [](std::uint16_t s) { return s != kUnstyled; }), 50)
        << c.what;
  }
}

}  // namespace
}  // namespace codeeditor
