/*
 * Splits a query range so that no error node with more than 256 children is walked whole.
 * queryPieces works through a stack of pieces. For each piece it walks only nodes that hold errors
 * and collects long error lists. It emits the stretches between those lists as pieces from the
 * same start, and pushes each child of a list as a new piece, which is then split the same way.
 */
#include "platform/codeeditor/query_pieces.h"

#include <algorithm>

namespace codeeditor {
namespace {

constexpr std::uint32_t kMaxWalkedErrorChildren = 256;
// TSSymbol is unsigned, so this is its largest value, which the runtime gives error nodes.
constexpr TSSymbol kErrorSymbol = static_cast<TSSymbol>(-1);

class TreeCursor {
 public:
  explicit TreeCursor(TSNode node) : cursor_(ts_tree_cursor_new(node)) {}
  ~TreeCursor() { ts_tree_cursor_delete(&cursor_); }
  TreeCursor(const TreeCursor&) = delete;
  TreeCursor& operator=(const TreeCursor&) = delete;
  TSTreeCursor* get() { return &cursor_; }
  TSNode node() const { return ts_tree_cursor_current_node(&cursor_); }

 private:
  TSTreeCursor cursor_;
};

bool isLongErrorList(TSNode node) {
  return ts_node_symbol(node) == kErrorSymbol && ts_node_child_count(node) > kMaxWalkedErrorChildren;
}

// The part of the node's bytes inside `span`; empty when they do not meet.
ByteSpan clip(TSNode node, ByteSpan span) {
  std::uint32_t start = std::max(ts_node_start_byte(node), span.start);
  std::uint32_t end = std::min(ts_node_end_byte(node), span.end);
  // Disjoint bytes collapse to an empty span at `start`: node [10,20) and span [30,40) give
  // [30,30).
  return {start, std::max(start, end)};
}

// Calls `visit(node)` for every node under `start` (itself included) that
// has bytes in `span`, in text order, descending only into nodes for which
// it returns true.
template <typename Visit>
void walk(TSNode start, ByteSpan span, Visit visit) {
  TreeCursor cursor(start);
  for (;;) {
    TSNode node = cursor.node();
    ByteSpan inside = clip(node, span);
    // A node outside the span, or one for which visit returns false, is not entered, but its later
    // siblings are still visited.
    bool descend = inside.start < inside.end && visit(node);
    if (descend && ts_tree_cursor_goto_first_child(cursor.get())) continue;
    // The cursor is rooted at `start`, so the climb ends there instead of leaving its subtree.
    while (!ts_tree_cursor_goto_next_sibling(cursor.get())) {
      if (!ts_tree_cursor_goto_parent(cursor.get())) return;
    }
  }
}

}  // namespace

std::vector<QueryPiece> queryPieces(TSNode start, ByteSpan span) {
  std::vector<QueryPiece> pieces;
  std::vector<QueryPiece> pending{{start, span}};
  std::vector<TSNode> lists;
  while (!pending.empty()) {
    QueryPiece piece = pending.back();
    pending.pop_back();
    lists.clear();
    if (ts_node_has_error(piece.start)) {
      walk(piece.start, piece.span, [&](TSNode node) {
        if (isLongErrorList(node)) {
          lists.push_back(node);
          return false;
        }
        return ts_node_has_error(node);
      });
    }
    std::uint32_t at = piece.span.start;
    // The walk does not enter the lists it collects, so they do not nest and come in text order,
    // and `at` only moves forward.
    for (TSNode list : lists) {
      ByteSpan inside = clip(list, piece.span);
      if (at < inside.start) pieces.push_back({piece.start, {at, inside.start}});
      walk(list, inside, [&](TSNode node) {
        // The list itself is entered; each child reaching into the span becomes a piece of its
        // own, clipped to the span.
        if (ts_node_eq(node, list)) return true;
        pending.push_back({node, clip(node, inside)});
        return false;
      });
      at = inside.end;
    }
    if (at < piece.span.end) pieces.push_back({piece.start, {at, piece.span.end}});
  }
  return pieces;
}

}  // namespace codeeditor
