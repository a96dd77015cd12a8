#include "platform/codeeditor/tree_diff.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace codeeditor {
namespace {

struct FreeRanges {
  void operator()(TSRange* ranges) const { std::free(ranges); }
};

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
  Differ(ByteSpan edited, std::vector<ByteSpan>& out) : edited_(edited), out_(out) {}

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

  // Where to start looking at the children of `oldParent`: before every child
  // the edit marked as changed, which a parse may have made anew. A child is
  // marked when the edit reaches into it or into the text its parse looked
  // ahead at, so the marked children end at or before the edit; the search
  // steps back from the edit by doubling distances until the first child it
  // finds is unmarked.
  std::uint32_t firstLook(TSNode oldParent) const {
    std::uint32_t parentStart = ts_node_start_byte(oldParent);
    for (std::uint32_t back = 1;; back *= 2) {
      std::uint32_t byte = edited_.start > parentStart + back ? edited_.start - back : parentStart;
      Cursor old(oldParent);
      if (byte == parentStart || !old.firstChildPast(byte) || !ts_node_has_changes(old.node())) return byte;
      if (back > UINT32_MAX / 2) return parentStart;
    }
  }

  void compareChildren(TSNode freshParent, TSNode oldParent) {
    std::uint32_t from = firstLook(oldParent);
    Cursor fresh(freshParent);
    Cursor old(oldParent);
    bool hasFresh = fresh.firstChildPast(from);
    bool hasOld = old.firstChildPast(from);
    while (hasFresh && hasOld) {
      TSNode a = fresh.node();
      TSNode b = old.node();
      if (sameExtent(a, b)) {
        // Past the edit, the first reused child means the parse took up the old tree again.
        if (a.id == b.id && ts_node_start_byte(a) >= edited_.end) return;
        compare(a, b);
        hasFresh = fresh.next();
        hasOld = old.next();
        continue;
      }
      std::uint32_t freshEnd = ts_node_end_byte(a);
      std::uint32_t oldEnd = ts_node_end_byte(b);
      // A child wholly before the other list's is one of its own: the other
      // may still line up with the next one, so it is not reported with it.
      if (freshEnd <= ts_node_start_byte(b)) {
        out_.push_back({ts_node_start_byte(a), freshEnd});
        hasFresh = fresh.next();
        continue;
      }
      if (oldEnd <= ts_node_start_byte(a)) {
        out_.push_back({ts_node_start_byte(b), oldEnd});
        hasOld = old.next();
        continue;
      }
      report(a, b);
      if (freshEnd <= oldEnd) hasFresh = fresh.next();
      if (oldEnd <= freshEnd) hasOld = old.next();
    }
    // One list ended first: what the other still holds differs.
    if (hasFresh || hasOld) {
      TSNode rest = hasFresh ? fresh.node() : old.node();
      out_.push_back({ts_node_start_byte(rest), std::max(ts_node_end_byte(freshParent), ts_node_end_byte(oldParent))});
    }
  }

  // From the first edit's start to the last one's end.
  ByteSpan edited_;
  std::vector<ByteSpan>& out_;
};

}  // namespace

std::vector<ByteSpan> changedSpans(const TSTree* oldTree, const TSTree* newTree, const std::vector<ByteSpan>& edited) {
  std::vector<ByteSpan> out;
  TSNode oldRoot = ts_tree_root_node(oldTree);
  TSNode newRoot = ts_tree_root_node(newTree);
  if (ts_node_has_error(oldRoot) || ts_node_has_error(newRoot)) {
    std::uint32_t count = 0;
    std::unique_ptr<TSRange[], FreeRanges> ranges(ts_tree_get_changed_ranges(oldTree, newTree, &count));
    for (std::uint32_t i = 0; i < count; ++i) out.push_back({ranges[i].start_byte, ranges[i].end_byte});
    return out;
  }
  Differ(hull(edited), out).compare(newRoot, oldRoot);
  return out;
}

}  // namespace codeeditor
