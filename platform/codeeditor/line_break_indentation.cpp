/*
 * Works out what the return key inserts: a line break, the current line's leading spaces and tabs,
 * and one more indentation level when the caret sits inside a scope that opened on its own row.
 * When that scope's closer starts right at `to`, a second line break is added so the closer moves
 * to its own line. The layers overload picks the innermost layer and defers to the single-layer
 * overload. That overload finds the scope with openScope and tests its closer with closesAt; both
 * climb parents from the deepest node at the byte.
 */
#include "platform/codeeditor/line_break_indentation.h"

#include <algorithm>
#include <string_view>

namespace codeeditor {
namespace {

bool isOneOf(const std::vector<std::string>& types, TSNode node) {
  return std::find(types.begin(), types.end(), ts_node_type(node)) != types.end();
}

// The innermost indentation scope around `byte` that opened on `row`, if any.
std::optional<TSNode> openScope(const SyntaxLayer& layer, std::uint32_t byte, std::uint32_t row) {
  TSNode root = ts_tree_root_node(layer.tree.get());
  const auto& scopes = layer.language->indentationScopes.indent;
  for (TSNode node = ts_node_descendant_for_byte_range(root, byte, byte); !ts_node_is_null(node);
       node = ts_node_parent(node)) {
    // Strict bounds on both sides, so a caret right before a scope's first byte or right after its
    // last is not inside it. For `{}` at bytes 10 to 12, only byte 11 counts.
    if (ts_node_start_byte(node) < byte && ts_node_end_byte(node) > byte && isOneOf(scopes, node)) {
      // Only the innermost scope is judged: if it opened on an earlier row, outer scopes are not
      // looked at, and the line keeps its indentation.
      if (ts_node_start_point(node).row == row) return node;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Whether the scope's closing token starts at `byte`.
bool closesAt(const SyntaxLayer& layer, TSNode scope, std::uint32_t byte) {
  TSNode root = ts_tree_root_node(layer.tree.get());
  const auto& closers = layer.language->indentationScopes.outdent;
  for (TSNode node = ts_node_descendant_for_byte_range(root, byte, byte); !ts_node_is_null(node);
       node = ts_node_parent(node)) {
    // Every node climbed must begin at `byte`; once a parent starts earlier, or the climb reaches
    // the scope itself, no closer starts there.
    if (ts_node_start_byte(node) != byte || ts_node_eq(node, scope)) return false;
    // The closer must end where the scope ends, so that a nested scope's closer at the same byte
    // is not taken for this one.
    if (isOneOf(closers, node)) return ts_node_end_byte(node) == ts_node_end_byte(scope);
  }
  return false;
}

}  // namespace

LineBreakInsertion lineBreakInsertion(const TextStorage& text, const SyntaxLayers& layers, ByteOffset from,
                                      ByteOffset to, const IndentStrategy& strategy) {
  return lineBreakInsertion(text, layers.innermostAt(from.value), from, to, strategy);
}

LineBreakInsertion lineBreakInsertion(const TextStorage& text, const SyntaxLayer* language, ByteOffset from,
                                      ByteOffset to, const IndentStrategy& strategy) {
  TSPoint position = text.point(from);
  std::string line = text.substring({from.value - position.column}, from);
  // With npos, a line of nothing but white space keeps all of it.
  std::string indentation = line.substr(0, line.find_first_not_of(" \t"));
  if (language && !language->tree) language = nullptr;
  std::optional<TSNode> scope = language ? openScope(*language, from.value, position.row) : std::nullopt;

  LineBreakInsertion insertion;
  insertion.text = "\n" + indentation;
  if (scope) insertion.text += strategy.text();
  // The caret is measured before the closer's line is appended, so it stays on the indented line.
  // With "  " indentation and a "  " strategy, the text is "\n    " and the caret is 5.
  insertion.caret = summarize(insertion.text).utf16;
  if (scope && closesAt(*language, *scope, to.value)) insertion.text += "\n" + indentation;
  return insertion;
}

}  // namespace codeeditor
