/*
 * Finds how far a change must repaint. queryStart picks a query root below any long child list.
 * patternReach runs the query over the span plus a byte on each side and widens the span by every
 * capture not named with a leading underscore. The layers overload merges the results of all
 * layers with a tree and a highlights query.
 */
#include "platform/codeeditor/pattern_reach.h"

#include <algorithm>

namespace codeeditor {
namespace {

constexpr std::uint32_t kMaxQueriedChildren = 256;

bool isLongList(TSNode node) { return ts_node_child_count(node) > kMaxQueriedChildren; }

}  // namespace

TSNode queryStart(TSNode root, ByteSpan span) {
  TSNode node = ts_node_descendant_for_byte_range(root, span.start, span.end);
  if (ts_node_is_null(node)) return root;
  for (;;) {
    TSNode parent = ts_node_parent(node);
    // The climb stops below the first parent with more than 256 children, or at the root.
    if (ts_node_is_null(parent) || isLongList(parent)) return node;
    node = parent;
  }
}

ByteSpan patternReach(TSNode root, const TreeSitterQuery& query, ByteSpan span) {
  // std::max keeps the end from wrapping when span.end is already the largest uint32_t.
  ByteSpan queried{span.start > 0 ? span.start - 1 : 0, std::max(span.end, span.end + 1)};
  QueryCursorOwner cursor(ts_query_cursor_new());
  ts_query_cursor_set_byte_range(cursor.get(), queried.start, queried.end);
  ts_query_cursor_exec(cursor.get(), query.raw(), queryStart(root, queried));
  ByteSpan wide = span;
  TSQueryMatch match;
  while (ts_query_cursor_next_match(cursor.get(), &match)) {
    for (std::uint16_t i = 0; i < match.capture_count; ++i) {
      if (query.captureName(match.captures[i].index).starts_with('_')) continue;
      TSNode node = match.captures[i].node;
      wide = covering(wide, {ts_node_start_byte(node), ts_node_end_byte(node)});
    }
  }
  return wide;
}

ByteSpan patternReach(const SyntaxLayers& layers, ByteSpan span) {
  ByteSpan wide = span;
  layers.forEachLayerReaching(span, [&](const SyntaxLayer& layer) {
    if (!layer.tree || !layer.language->highlightsQuery) return;
    wide = covering(wide, patternReach(ts_tree_root_node(layer.tree.get()), *layer.language->highlightsQuery, span));
  });
  return wide;
}

}  // namespace codeeditor
