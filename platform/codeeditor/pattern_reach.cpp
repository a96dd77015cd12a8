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
    if (ts_node_is_null(parent) || isLongList(parent)) return node;
    node = parent;
  }
}

ByteSpan patternReach(TSNode root, ByteSpan span, std::uint32_t patternDepth) {
  TSNode node = ts_node_descendant_for_byte_range(root, span.start, span.end);
  if (ts_node_is_null(node)) return span;
  for (std::uint32_t level = 0; level < patternDepth; ++level) {
    TSNode parent = ts_node_parent(node);
    if (ts_node_is_null(parent) || isLongList(parent)) break;
    node = parent;
  }
  return {std::min(span.start, ts_node_start_byte(node)), std::max(span.end, ts_node_end_byte(node))};
}

ByteSpan patternReach(const SyntaxLayers& layers, ByteSpan span) {
  ByteSpan wide = span;
  layers.forEachLayer([&](const SyntaxLayer& layer) {
    if (!layer.tree || !layer.language->highlightsQuery) return;
    if (!layer.reaches(span)) return;
    wide = covering(wide, patternReach(ts_tree_root_node(layer.tree.get()), span,
                                       layer.language->highlightsQuery->maxPatternDepth()));
  });
  return wide;
}

}  // namespace codeeditor
