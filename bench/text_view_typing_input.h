// What the typing benchmark types into and the bare loops it is held
// against: tree-sitter's own edit and reparse of the same insertions.
#pragma once

#include <time.h>
#include <tree_sitter/api.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/codeeditor/tree_sitter_owners.h"
#include "platform/languages/language_definitions.h"

namespace typing {

using Clock = std::chrono::steady_clock;

// The calling thread's CPU time: what a loop costs its thread, whatever else the machine runs.
inline double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline std::string jsonText(std::size_t size) {
  const std::string unit =
      R"({"id": 12345, "name": "sample \"name\"", "tags": ["a", "b"], "ok": true, "ratio": 0.5, "none": null},)"
      "\n";
  std::string text = "[\n";
  while (text.size() < size) text += unit;
  return text + "{}]\n";
}

// Small elements, each with a script and a style body.
inline std::string htmlText(std::size_t size) {
  const std::string unit =
      "<div class=\"c\"><p>Some <b>text</b></p></div>\n<script>const total = f(a, 1);</script>\n"
      "<style>.c { margin: 4px; }</style>\n";
  std::string text = "<!DOCTYPE html>\n<html>\n";
  while (text.size() < size) text += unit;
  return text + "</html>\n";
}

// A shallow document: one key holding a long array of small objects.
inline std::string shallowJsonText(std::size_t size) {
  const std::string unit = R"({"k": 1, "v": "s"},)";
  std::string text = R"({"a":[)";
  while (text.size() < size) text += unit;
  return text + "{}]}\n";
}

// Where no place is given, the key goes at the caret, where the last one left it.
constexpr std::uint32_t kAtCaret = UINT32_MAX;

struct Keystroke {
  std::uint32_t at;  // a byte offset, which is also the UTF-16 offset: the text is ASCII
  char typed;
};

// Scattered places, each with a character a user would type there, so that
// the text stays valid JSON: a letter in a string, a digit in a number, a
// space after a comma. The places are found in a copy of the text that takes
// each insertion in turn.
struct Place {
  const char* after;
  char typed;
};
const Place kJsonPlaces[] = {{"\"name\": \"sam", 'a'}, {"\"id\": 12", '1'}, {", \"ok", ' '}, {"\"tags\": [\"", 'e'}};
// In the bodies: a letter in a name, a digit in a length.
const Place kHtmlPlaces[] = {{"const tot", 'a'}, {"margin: 4", '1'}, {"f(a, 1", '2'}};

template <std::size_t N>
inline std::vector<Keystroke> keystrokes(std::string text, int count, const Place (&places)[N]) {
  std::mt19937 random(42);
  std::vector<Keystroke> out;
  for (int i = 0; i < count; ++i) {
    const Place& place = places[static_cast<std::size_t>(i) % N];
    auto found = text.find(place.after, random() % text.size());
    if (found == std::string::npos) found = text.find(place.after);
    auto at = static_cast<std::uint32_t>(found + std::char_traits<char>::length(place.after));
    out.push_back({at, place.typed});
    text.insert(text.begin() + at, place.typed);
  }
  return out;
}

// The same number of keystrokes with characters that break the structure,
// anywhere: the parser's error recovery then dominates both loops.
inline std::vector<Keystroke> anywhere(std::size_t length, int count) {
  std::mt19937 random(42);
  std::vector<Keystroke> out;
  const std::string typed = "a1 e,";
  for (int i = 0; i < count; ++i) {
    out.push_back({static_cast<std::uint32_t>(random() % length), typed[static_cast<std::size_t>(i) % typed.size()]});
    ++length;
  }
  return out;
}

inline TSPoint pointIn(const std::string& text, std::uint32_t byte) {
  auto lineStart = text.rfind('\n', byte == 0 ? 0 : byte - 1);
  std::uint32_t start = lineStart == std::string::npos || byte == 0 ? 0 : static_cast<std::uint32_t>(lineStart + 1);
  auto row = static_cast<std::uint32_t>(std::count(text.begin(), text.begin() + byte, '\n'));
  return {row, byte - start};
}

// Rows are counted once up front: the bare loops are charged only the parser's work and the string's.
inline std::vector<TSPoint> pointsOf(std::string text, const std::vector<Keystroke>& keys) {
  std::vector<TSPoint> points;
  for (const auto& key : keys) {
    points.push_back(pointIn(text, key.at));
    text.insert(text.begin() + key.at, key.typed);
  }
  return points;
}

// Each key one byte after the last: a word typed at `at`, or return keys.
inline std::vector<Keystroke> typedAt(std::uint32_t at, int count, char typed) {
  std::vector<Keystroke> out;
  for (int i = 0; i < count; ++i) out.push_back({at + static_cast<std::uint32_t>(i), typed});
  return out;
}

inline TSInputEdit insertionAt(std::uint32_t at, TSPoint point, char typed) {
  TSPoint end = typed == '\n' ? TSPoint{point.row + 1, 0} : TSPoint{point.row, point.column + 1};
  return {at, at, at + 1, point, point, end};
}

// The runtime's own reparse with the old tree, with the parser's language and ranges as set.
inline void reparse(TSParser* parser, codeeditor::TreeOwner& tree, const std::string& text) {
  tree.reset(ts_parser_parse_string(parser, tree.get(), text.data(), static_cast<std::uint32_t>(text.size())));
}

// The runtime's own edit, and the reparse unless the keys are caught up with once at the end.
inline void editAndReparse(TSParser* parser, codeeditor::TreeOwner& tree, const std::string& text,
                           const TSInputEdit& edit, bool once = false) {
  ts_tree_edit(tree.get(), &edit);
  if (!once) reparse(parser, tree, text);
}

// With `once`, every key's edit first and then one reparse of each tree the
// keys touched: what catching up with all the keys costs the bare trees.
inline double bareLoop(std::string text, const std::vector<Keystroke>& keys, bool once = false) {
  codeeditor::ParserOwner parser(ts_parser_new());
  ts_parser_set_language(parser.get(), languages::json()->grammar);
  codeeditor::TreeOwner tree(
      ts_parser_parse_string(parser.get(), nullptr, text.data(), static_cast<std::uint32_t>(text.size())));
  // The text view's installed state keeps the trees it was made with, and the
  // runtime rebalances after a parse only the subtrees no other tree shares:
  // without a copy of its first tree kept the same way, the bare loop would
  // pay for rebalancing that the text view never does.
  codeeditor::TreeOwner firstTree(ts_tree_copy(tree.get()));
  std::vector<TSPoint> points = pointsOf(text, keys);
  double start = threadSeconds();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& key = keys[i];
    text.insert(text.begin() + key.at, key.typed);
    editAndReparse(parser.get(), tree, text, insertionAt(key.at, points[i], key.typed), once);
  }
  if (once) reparse(parser.get(), tree, text);
  return threadSeconds() - start;
}

// The HTML tree edited and reparsed, and the one body each keystroke lands in.
inline double htmlBareLoop(std::string text, const std::vector<Keystroke>& keys, bool once = false) {
  struct Body {
    TSRange range;
    const TSLanguage* grammar;
    codeeditor::TreeOwner tree;
    bool touched = false;
  };
  codeeditor::ParserOwner parser(ts_parser_new());
  ts_parser_set_language(parser.get(), languages::html()->grammar);
  codeeditor::TreeOwner tree(
      ts_parser_parse_string(parser.get(), nullptr, text.data(), static_cast<std::uint32_t>(text.size())));
  codeeditor::TreeOwner firstTree(ts_tree_copy(tree.get()));
  std::vector<Body> bodies;
  TSTreeCursor cursor = ts_tree_cursor_new(ts_tree_root_node(tree.get()));
  for (bool more = true; more;) {
    TSNode node = ts_tree_cursor_current_node(&cursor);
    std::string type = ts_node_type(node);
    if (type == "raw_text") {
      bool script = std::string(ts_node_type(ts_node_parent(node))) == "script_element";
      bodies.push_back(
          {{ts_node_start_point(node), ts_node_end_point(node), ts_node_start_byte(node), ts_node_end_byte(node)},
           script ? languages::javascript()->grammar : languages::css()->grammar,
           nullptr});
    }
    if (ts_tree_cursor_goto_first_child(&cursor)) continue;
    while (!ts_tree_cursor_goto_next_sibling(&cursor)) {
      if (!ts_tree_cursor_goto_parent(&cursor)) {
        more = false;
        break;
      }
    }
  }
  ts_tree_cursor_delete(&cursor);
  auto useBody = [&](const Body& body) {
    ts_parser_set_language(parser.get(), body.grammar);
    ts_parser_set_included_ranges(parser.get(), &body.range, 1);
  };
  for (auto& body : bodies) {
    useBody(body);
    body.tree.reset(
        ts_parser_parse_string(parser.get(), nullptr, text.data(), static_cast<std::uint32_t>(text.size())));
  }
  std::vector<codeeditor::TreeOwner> firstBodies;
  for (const auto& body : bodies) firstBodies.emplace_back(ts_tree_copy(body.tree.get()));
  std::vector<TSPoint> points = pointsOf(text, keys);
  double start = threadSeconds();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& key = keys[i];
    text.insert(text.begin() + key.at, key.typed);
    TSInputEdit edit = insertionAt(key.at, points[i], key.typed);
    ts_parser_set_language(parser.get(), languages::html()->grammar);
    ts_parser_set_included_ranges(parser.get(), nullptr, 0);
    editAndReparse(parser.get(), tree, text, edit, once);
    // Every body after the keystroke moves; the one holding it grows and is reparsed.
    auto holding = std::partition_point(bodies.begin(), bodies.end(),
                                        [&](const Body& body) { return body.range.end_byte < key.at; });
    for (auto body = holding + 1; body < bodies.end(); ++body) {
      ++body->range.start_byte;
      ++body->range.end_byte;
    }
    if (holding == bodies.end()) continue;
    ++holding->range.end_byte;
    ++holding->range.end_point.column;
    holding->touched = true;
    if (!once) useBody(*holding);
    editAndReparse(parser.get(), holding->tree, text, edit, once);
  }
  if (once) {
    ts_parser_set_language(parser.get(), languages::html()->grammar);
    ts_parser_set_included_ranges(parser.get(), nullptr, 0);
    reparse(parser.get(), tree, text);
    for (auto& body : bodies) {
      if (!body.touched) continue;
      useBody(body);
      reparse(parser.get(), body.tree, text);
    }
  }
  return threadSeconds() - start;
}

}  // namespace typing
