/*
 * Randomized check of changedSpans against the tree-sitter runtime's own
 * ts_tree_get_changed_ranges. For each grammar and text, a seeded generator makes 400 small edits;
 * each is applied to a TextStorage and to the old tree with ts_tree_edit, and the text is reparsed
 * incrementally from that tree. Every byte the runtime reports as changed must lie in a span from
 * changedSpans, or in a leaf token of the same symbol and extent in both trees. The new tree then
 * becomes the old one for the next step, so the edits build on one another.
 */
#include "platform/codeeditor/tree_diff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "platform/codeeditor/text_storage.h"
#include "platform/codeeditor/tree_sitter_owners.h"
#include "platform/languages/language_definitions.h"

namespace codeeditor {
namespace {

// Spans are half-open [start, end), scanned one by one.
bool covered(const std::vector<ByteSpan>& spans, std::uint32_t byte) {
  for (const auto& span : spans) {
    if (span.start <= byte && byte < span.end) return true;
  }
  return false;
}

// Every byte the runtime's own comparison reports as changed lies in a changed span, unless it is in a token made
// again as it was.
TEST(TreeDiff, HoldsEveryChangeTheRuntimeFinds) {
  struct Case {
    const char* name;
    const TSLanguage* grammar;
    std::string text;
    // With an empty typed set, the edit step below chooses the inserted text itself.
    std::string typed;  // empty: edits that keep the text free of errors
  };
  const std::vector<Case> cases = {
      {"json", languages::json()->grammar, R"([{"a": [1, 2, {"b": null}]}, "x", 3.5, {"c": true}])", "\"{}[],:1a "},
      {"javascript", languages::javascript()->grammar,
       "function f(a) {\n  return a.b(1, `t${a}`) + /r/g.test(x);\n}\nlet y = [1, 2];\n", "(){}[];,.`'\"/=a1 \n"},
      {"json without errors", languages::json()->grammar, R"([{"a": [1, 2, {"b": null}]}, "x", 3.5, {"c": true}])", ""},
      {"javascript without errors", languages::javascript()->grammar,
       "function f(a) {\n  return a.b(1, `t${a}`) + /r/g.test(x);\n}\nlet y = [1, 2];\n", ""},
  };
  for (const auto& c : cases) {
    // A fixed seed makes every run produce the same edits, so the step printed on failure can be
    // replayed.
    std::mt19937 random(9);
    ParserOwner parser(ts_parser_new());
    ts_parser_set_language(parser.get(), c.grammar);
    TextStorage text(c.text);
    TreeOwner tree(ts_parser_parse(parser.get(), nullptr, text.input()));
    for (int step = 0; step < 400; ++step) {
      // The start may equal the byte length, so edits can append at the end.
      std::uint32_t start = random() % (text.byteLength() + 1);
      // One edit in three removes up to three bytes, clipped to the end of the text; the others
      // remove nothing.
      std::uint32_t end = std::min<std::uint32_t>(text.byteLength(), start + (random() % 3 == 0 ? random() % 4 : 0));
      // One edit in four inserts nothing; the others insert one character chosen from typed.
      std::string inserted =
          random() % 4 == 0 ? "" : std::string(1, c.typed.empty() ? ' ' : c.typed[random() % c.typed.size()]);
      if (c.typed.empty()) {
        // Into the token there: a digit into a number, a letter into a name or a string, else a space.
        TSNode token = ts_node_descendant_for_byte_range(ts_tree_root_node(tree.get()), start, start);
        std::string type = ts_node_type(token);
        bool inside = ts_node_start_byte(token) < start && start < ts_node_end_byte(token);
        end = start;
        inserted = " ";
        if (inside && type == "number") inserted = "1";
        if (inside && (type == "identifier" || type == "property_identifier" || type == "string_content" ||
                       type == "string_fragment")) {
          inserted = "a";
        }
        // A space strictly inside a token other than a number moves to that token's start, so it
        // does not split the token.
        if (inside && type != "number" && inserted == " ") start = end = ts_node_start_byte(token);
      }
      // The start and old end points must come from the text before the replacement; the new end
      // point can only be computed after it.
      TSInputEdit edit{
          start, end, start + static_cast<std::uint32_t>(inserted.size()), text.point({start}), text.point({end}), {}};
      text.replace({start}, {end}, inserted);
      edit.new_end_point = text.point({edit.new_end_byte});
      ts_tree_edit(tree.get(), &edit);
      // Parsing with the edited old tree makes the parse incremental, which both comparisons need.
      TreeOwner fresh(ts_parser_parse(parser.get(), tree.get(), text.input()));
      // changedSpans is told the edited byte range, from the start to the new end.
      std::vector<ByteSpan> ours = changedSpans(tree.get(), fresh.get(), {{start, edit.new_end_byte}});
      std::uint32_t count = 0;
      // The runtime allocates the returned array and writes its length to count; it is released
      // with free further down.
      TSRange* theirs = ts_tree_get_changed_ranges(tree.get(), fresh.get(), &count);
      for (std::uint32_t i = 0; i < count; ++i) {
        for (std::uint32_t byte = theirs[i].start_byte; byte < theirs[i].end_byte; ++byte) {
          if (covered(ours, byte)) continue;
          // The runtime also counts a token it lexed again; only one of the same type and extent may be left out.
          TSNode before = ts_node_descendant_for_byte_range(ts_tree_root_node(tree.get()), byte, byte + 1);
          TSNode after = ts_node_descendant_for_byte_range(ts_tree_root_node(fresh.get()), byte, byte + 1);
          bool sameToken = ts_node_child_count(before) == 0 && ts_node_child_count(after) == 0 &&
                           ts_node_symbol(before) == ts_node_symbol(after) &&
                           ts_node_start_byte(before) == ts_node_start_byte(after) &&
                           ts_node_end_byte(before) == ts_node_end_byte(after);
          ASSERT_TRUE(sameToken) << c.name << " step " << step << " byte " << byte << "\n" << text.string();
        }
      }
      std::free(theirs);
      // The fresh tree becomes the old tree for the next edit.
      tree = std::move(fresh);
    }
  }
}

}  // namespace
}  // namespace codeeditor
