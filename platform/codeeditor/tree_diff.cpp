#include "platform/codeeditor/tree_diff.h"

#include <algorithm>

namespace codeeditor {
namespace {

class Cursor {
 public:
  explicit Cursor(TSNode node) : cursor_(ts_tree_cursor_new(node)) {}
  ~Cursor() { ts_tree_cursor_delete(&cursor_); }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;
  // To the first child that reaches past `byte`; false when there is none.
  bool firstChildPast(std::uint32_t byte) { return ts_tree_cursor_goto_first_child_for_byte(&cursor_, byte) >= 0; }
  bool next() { return ts_tree_cursor_goto_next_sibling(&cursor_); }
  TSNode node() const { return ts_tree_cursor_current_node(&cursor_); }

 private:
  TSTreeCursor cursor_;
};

class Differ {
 public:
  Differ(const TSInputEdit& edit, std::vector<ByteSpan>& out)
      : edit_(edit), from_(edit.start_byte > 0 ? edit.start_byte - 1 : 0), out_(out) {}

  void compare(TSNode fresh, TSNode old) {
    if (fresh.id == old.id) return;  // one subtree, reused
    if (ts_node_symbol(fresh) != ts_node_symbol(old) || !sameExtent(fresh, old)) {
      report(fresh, old);
      return;
    }
    // A token made again with its type and extent: its text changed only inside the edit, which is painted anyway.
    if (ts_node_child_count(fresh) == 0 && ts_node_child_count(old) == 0) return;
    compareChildren(fresh, old);
  }

 private:
  static bool sameExtent(TSNode a, TSNode b) {
    return ts_node_start_byte(a) == ts_node_start_byte(b) && ts_node_end_byte(a) == ts_node_end_byte(b);
  }

  void report(TSNode fresh, TSNode old) {
    out_.push_back({std::min(ts_node_start_byte(fresh), ts_node_start_byte(old)),
                    std::max(ts_node_end_byte(fresh), ts_node_end_byte(old))});
  }

  void compareChildren(TSNode freshParent, TSNode oldParent) {
    Cursor fresh(freshParent);
    Cursor old(oldParent);
    bool hasFresh = fresh.firstChildPast(from_);
    bool hasOld = old.firstChildPast(from_);
    while (hasFresh && hasOld) {
      TSNode a = fresh.node();
      TSNode b = old.node();
      if (sameExtent(a, b)) {
        // Past the edit, the first reused child means the parse took up the old tree again.
        if (a.id == b.id && ts_node_start_byte(a) >= edit_.new_end_byte) return;
        compare(a, b);
        hasFresh = fresh.next();
        hasOld = old.next();
        continue;
      }
      report(a, b);
      std::uint32_t freshEnd = ts_node_end_byte(a);
      std::uint32_t oldEnd = ts_node_end_byte(b);
      if (freshEnd <= oldEnd) hasFresh = fresh.next();
      if (oldEnd <= freshEnd) hasOld = old.next();
    }
    // One list ended first: what the other still holds differs.
    if (hasFresh || hasOld) {
      TSNode rest = hasFresh ? fresh.node() : old.node();
      out_.push_back({ts_node_start_byte(rest), std::max(ts_node_end_byte(freshParent), ts_node_end_byte(oldParent))});
    }
  }

  const TSInputEdit& edit_;
  std::uint32_t from_;
  std::vector<ByteSpan>& out_;
};

}  // namespace

std::vector<ByteSpan> changedSpans(const TSTree* oldTree, const TSTree* newTree, const TSInputEdit& edit) {
  std::vector<ByteSpan> out;
  Differ(edit, out).compare(ts_tree_root_node(newTree), ts_tree_root_node(oldTree));
  return out;
}

}  // namespace codeeditor
