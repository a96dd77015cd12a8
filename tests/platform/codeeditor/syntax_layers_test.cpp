/*
 * Tests SyntaxLayers, which holds a root tree with injected trees for embedded bodies, by
 * comparing it after edits with a SyntaxLayers built fresh from the edited text. Every test edits
 * a string through replaceIn, wraps the old and new text in StringTextSource, and hands the edit
 * to the layers. The first test tells reparsed injections from kept ones by the address of their
 * trees. The second bounds how many bytes a single key repaints in a large JSON document. The
 * third queues keys with edit(), then calls settle() and reparse(), and compares every node's byte
 * and point position.
 */
#include "platform/codeeditor/syntax_layers.h"

#include "platform/codeeditor/pattern_reach.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/languages/language_definitions.h"
#include "tests/platform/codeeditor/highlighting_comparison.h"

namespace codeeditor {
namespace {

// Scans from byte 0 and counts columns in bytes, as Tree-sitter points do. For example, in
// "ab\nc", byte 4 gives (1,1) and byte 3 gives (1,0). `byte` must not exceed text.size().
TSPoint pointAt(const std::string& text, std::uint32_t byte) {
  TSPoint point{0, 0};
  for (std::uint32_t i = 0; i < byte; ++i)
    point = text[i] == '\n' ? TSPoint{point.row + 1, 0} : TSPoint{point.row, point.column + 1};
  return point;
}

// Replaces bytes [at, at + removed) of `text` by `typed`, as an edit of the layers.
TSInputEdit replaceIn(std::string& text, std::uint32_t at, std::uint32_t removed, const std::string& typed) {
  TSInputEdit edit{};
  edit.start_byte = at;
  edit.old_end_byte = at + removed;
  // Both old points are taken before `text` changes, because the bytes they count are the old
  // text's. The new end point is taken only after the replace.
  edit.start_point = pointAt(text, at);
  edit.old_end_point = pointAt(text, at + removed);
  text.replace(at, removed, typed);
  edit.new_end_byte = at + static_cast<std::uint32_t>(typed.size());
  edit.new_end_point = pointAt(text, edit.new_end_byte);
  return edit;
}

// Only the root's direct injections are collected, in order. Their addresses are what the first
// test compares against the trees present before an edit.
std::vector<const TSTree*> injectedTrees(const SyntaxLayers& layers) {
  std::vector<const TSTree*> trees;
  for (const auto& injection : layers.root()->injections) trees.push_back(injection.tree.get());
  return trees;
}

TEST(SyntaxLayers, ReparsesOnlyTheInjectionsAnEditTouches) {
  struct Case {
    const char* name;
    std::string find;  // the edit goes just before this
    std::uint32_t removed;
    std::string typed;
    std::vector<bool> kept;  // per injection after the edit: the old tree, untouched
  };
  const std::string text =
      "<p>a</p>\n<script>let a = 1;</script>\n<p>b</p>\n<style>p { top: 0; }</style>\n<script>f(2);</script>\n";
  // The last case removes 28 bytes: "<script>" (8) + "let a = 1;" (10) + "</script>" (9) + "\n"
  // (1). That drops the first injection and leaves two, and both keep their trees. The case before
  // it adds an injection in front, so four remain and only the new one is reparsed.
  const std::vector<Case> cases = {
      {"host text between bodies", "b</p>", 0, "xy", {true, true, true}},
      {"lines typed in the host", "b</p>", 0, "\n\n", {true, true, true}},
      {"a line break in the first body", "1;", 0, "\n", {false, true, true}},
      {"inside the middle body", "top", 0, "margin: 1px; ", {true, false, true}},
      {"a new body before the others", "<p>a", 0, "<script>g();</script>", {false, true, true, true}},
      {"the first body's element removed", "<script>let", 28, "", {true, true}},
  };
  // One provider of injected languages serves every case. Each case still gets its own parser and
  // layers.
  auto provider = std::make_shared<testing::WebLanguages>();
  for (const auto& c : cases) {
    std::string now = text;
    StringTextSource source(now);
    ParserOwner parser(ts_parser_new());
    SyntaxLayers layers(languages::html(), provider, source, parser.get());
    auto before = injectedTrees(layers);
    auto at = static_cast<std::uint32_t>(now.find(c.find));
    TSInputEdit edit = replaceIn(now, at, c.removed, c.typed);
    // A second source is built over the edited `now`, so applyEdit and the fresh layers read the
    // new text.
    StringTextSource edited(now);
    layers.applyEdit(edit, edited, parser.get());
    auto after = injectedTrees(layers);
    ASSERT_EQ(after.size(), c.kept.size()) << c.name;
    for (std::size_t i = 0; i < after.size(); ++i) {
      // A tree counts as kept only if its exact address was among the injection trees present
      // before the edit.
      bool kept = std::find(before.begin(), before.end(), after[i]) != before.end();
      EXPECT_EQ(kept, c.kept[i]) << c.name << ", injection " << i;
    }
    // And the layers are what a fresh parse gives.
    SyntaxLayers fresh(languages::html(), provider, edited, parser.get());
    // The sizes must agree before the loop below indexes the fresh injections with the edited
    // layers' count.
    ASSERT_EQ(layers.root()->injections.size(), fresh.root()->injections.size()) << c.name;
    for (std::size_t i = 0; i < after.size(); ++i) {
      const auto& mine = layers.root()->injections[i];
      const auto& wanted = fresh.root()->injections[i];
      EXPECT_EQ(mine.languageName, wanted.languageName) << c.name;
      ASSERT_EQ(mine.includedRanges.size(), wanted.includedRanges.size()) << c.name;
      // Only the start of each range is compared by point. End points are checked through their
      // bytes alone.
      for (std::size_t r = 0; r < mine.includedRanges.size(); ++r) {
        EXPECT_EQ(mine.includedRanges[r].start_byte, wanted.includedRanges[r].start_byte) << c.name;
        EXPECT_EQ(mine.includedRanges[r].end_byte, wanted.includedRanges[r].end_byte) << c.name;
        EXPECT_EQ(mine.includedRanges[r].start_point.row, wanted.includedRanges[r].start_point.row) << c.name;
        EXPECT_EQ(mine.includedRanges[r].start_point.column, wanted.includedRanges[r].start_point.column) << c.name;
      }
      // ts_node_string returns a malloc'd string, so both are released with std::free after
      // comparing.
      char* a = ts_node_string(ts_tree_root_node(mine.tree.get()));
      char* b = ts_node_string(ts_tree_root_node(wanted.tree.get()));
      EXPECT_STREQ(a, b) << c.name;
      std::free(a);
      std::free(b);
    }
  }
}

// A key repaints what the matches around it capture, not the ancestors
// holding it: in a wide, shallow document the pair at the top holds it all.
TEST(SyntaxLayers, AKeyInAWideDocumentRepaintsABoundedSpan) {
  struct Case {
    const char* name;
    std::string find;  // the key goes just before its first place, or its last
    bool last;
    std::string typed;
  };
  // Each element "{\"k\": 1, \"v\": \"s\"}," is 19 bytes, so 4000 of them make about 76000 bytes
  // under the top pair. Repainting that ancestor would break the 32-byte bound many times over.
  std::string text = "{\"a\":[";
  for (int i = 0; i < 4000; ++i) text += "{\"k\": 1, \"v\": \"s\"},";
  text += "{}]}";
  const std::vector<Case> cases = {
      {"a letter in the top key", "a\"", false, "b"},
      {"a digit in the first number", "1,", false, "2"},
      {"a letter in the last string", "s\"", true, "t"},
      {"a space after the top colon", "[", false, " "},
  };
  for (const auto& c : cases) {
    std::string now = text;
    StringTextSource source(now);
    ParserOwner parser(ts_parser_new());
    SyntaxLayers layers(languages::json(), nullptr, source, parser.get());
    // The last-string case needs rfind, which finds "s\"" in the final element. The other cases
    // use the first match: the top key "a", the first 1, and the first '['.
    auto at = static_cast<std::uint32_t>(c.last ? now.rfind(c.find) : now.find(c.find));
    TSInputEdit edit = replaceIn(now, at, 0, c.typed);
    StringTextSource edited(now);
    std::uint32_t repainted = 0;
    // applyEdit returns the spans to repaint, and their lengths are summed. Overlapping spans
    // would be counted twice.
    for (ByteSpan span : layers.applyEdit(edit, edited, parser.get())) repainted += span.end - span.start;
    // The probe covers one byte before the typed byte and one after it. For the '[' case, at is 5,
    // so the probe is {4,7}. No case types at byte 0, so at - 1 cannot wrap around.
    ByteSpan around = patternReach(layers, {at - 1, at + 2});
    EXPECT_LE(repainted, 32u) << c.name;
    EXPECT_LE(around.end - around.start, 32u) << c.name;
    // The reach must still cover the typed byte [at, at+1) while staying within 32 bytes.
    EXPECT_LE(around.start, at) << c.name;
    EXPECT_GE(around.end, at + 1) << c.name;
  }
}

// Every node of a tree with where it starts and ends, in bytes and points.
std::string placedNodes(const TSTree* tree) {
  std::string out;
  TSTreeCursor cursor = ts_tree_cursor_new(ts_tree_root_node(tree));
  for (bool more = true; more;) {
    TSNode node = ts_tree_cursor_current_node(&cursor);
    TSPoint start = ts_node_start_point(node);
    TSPoint end = ts_node_end_point(node);
    out += std::string(ts_node_type(node)) + "@" + std::to_string(ts_node_start_byte(node)) + "(" +
           std::to_string(start.row) + "," + std::to_string(start.column) + ")-" +
           std::to_string(ts_node_end_byte(node)) + "(" + std::to_string(end.row) + "," +
           std::to_string(end.column) + ") ";
    if (ts_tree_cursor_goto_first_child(&cursor)) continue;
    while (!ts_tree_cursor_goto_next_sibling(&cursor)) {
      if (!ts_tree_cursor_goto_parent(&cursor)) {
        more = false;
        break;
      }
    }
  }
  ts_tree_cursor_delete(&cursor);
  return out;
}

// Keys before injected bodies move those bodies' trees only once they are
// read; settled, each tree stands where a fresh parse of the new text puts it,
// and a later key inside a body edits the tree it settles first.
TEST(SyntaxLayers, TreesAfterTheKeysCatchUpWhenSettled) {
  const std::string text =
      "<p>a</p>\n<script>let a = 1;\nf(a);</script> <style>p { top: 0; }</style>\n<p>b</p>\n"
      "<script>g(\n  2);</script>\n";
  struct Key {
    std::string find;  // the key goes just before this
    std::uint32_t removed;
    std::string typed;
  };
  // Keys in a run apply in order, each found in the text as already changed by the keys before it.
  // The second run only deletes, apart from its last key.
  const std::vector<std::vector<Key>> runs = {
      {{"a</p>", 0, "xy"}, {"a</p>", 0, "\n\n  "}, {"<p>b", 0, "z"}},
      {{"<p>a", 3, ""}, {"\n<p>b", 1, ""}, {" <style>", 1, "\n\n"}},
      {{"a</p>", 0, "\n"}, {"top", 0, "margin: 1px;\n"}, {"<p>b", 0, "q\nr"}},
  };
  auto provider = std::make_shared<testing::WebLanguages>();
  for (std::size_t run = 0; run < runs.size(); ++run) {
    std::string now = text;
    StringTextSource source(now);
    ParserOwner parser(ts_parser_new());
    SyntaxLayers layers(languages::html(), provider, source, parser.get());
    // Each span is recorded at the offsets of the text when its key was typed. Later keys in the
    // run do not move it.
    std::vector<ByteSpan> written;
    for (const auto& key : runs[run]) {
      auto at = static_cast<std::uint32_t>(now.find(key.find));
      layers.edit(replaceIn(now, at, key.removed, key.typed));
      written.push_back({at, at + static_cast<std::uint32_t>(key.typed.size())});
    }
    StringTextSource edited(now);
    SyntaxLayers fresh(languages::html(), provider, edited, parser.get());
    const auto& last = layers.root()->injections.back();
    const auto& freshLast = fresh.root()->injections.back();
    // The flag must be set after the keys alone, before anything is settled.
    EXPECT_TRUE(last.treeStartedAt) << "run " << run;
    // Settling only the last body's first range must already put that one tree where a fresh parse
    // puts it. The reparse below then has to bring every injection into line.
    layers.settle(spanOf(last.includedRanges.front()));
    EXPECT_EQ(placedNodes(last.tree.get()), placedNodes(freshLast.tree.get())) << "run " << run;
    layers.reparse(joined(written), edited, parser.get());
    ASSERT_EQ(layers.root()->injections.size(), fresh.root()->injections.size()) << "run " << run;
    for (std::size_t i = 0; i < fresh.root()->injections.size(); ++i) {
      EXPECT_EQ(placedNodes(layers.root()->injections[i].tree.get()),
                placedNodes(fresh.root()->injections[i].tree.get()))
          << "run " << run << ", injection " << i;
    }
  }
}

}  // namespace
}  // namespace codeeditor
