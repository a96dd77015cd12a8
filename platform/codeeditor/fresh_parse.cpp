#include "platform/codeeditor/fresh_parse.h"

#include <algorithm>
#include <map>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "platform/codeeditor/pattern_reach.h"

namespace codeeditor {
namespace {

// Walks the children of one node.
class ChildCursor {
 public:
  explicit ChildCursor(TSNode parent) : cursor_(ts_tree_cursor_new(parent)) {
    valid_ = ts_tree_cursor_goto_first_child(&cursor_);
  }
  ~ChildCursor() { ts_tree_cursor_delete(&cursor_); }
  ChildCursor(const ChildCursor&) = delete;
  ChildCursor& operator=(const ChildCursor&) = delete;
  bool valid() const { return valid_; }
  TSNode node() const { return ts_tree_cursor_current_node(&cursor_); }
  TSFieldId field() const { return ts_tree_cursor_current_field_id(&cursor_); }
  void next() { valid_ = ts_tree_cursor_goto_next_sibling(&cursor_); }

 private:
  TSTreeCursor cursor_;
  bool valid_ = false;
};

bool sameExtent(TSNode a, TSNode b) {
  return ts_node_start_byte(a) == ts_node_start_byte(b) && ts_node_end_byte(a) == ts_node_end_byte(b);
}

bool alike(TSNode a, TSNode b) {
  return ts_node_symbol(a) == ts_node_symbol(b) && sameExtent(a, b) && ts_node_is_missing(a) == ts_node_is_missing(b) &&
         ts_node_is_extra(a) == ts_node_is_extra(b);
}

ByteSpan unionOf(TSNode a, TSNode b) {
  return {std::min(ts_node_start_byte(a), ts_node_start_byte(b)), std::max(ts_node_end_byte(a), ts_node_end_byte(b))};
}

// Where two trees of the same text differ in structure: nodes of another
// type, extent or field, and what two lists of children hold past where they
// stop lining up. The runtime's own comparison takes nodes of one type and
// extent as equal without looking inside, which holds only for trees that
// share their subtrees; these share none. A stack, not recursion: trees may
// be very deep.
void appendTreeDifferences(TSNode before, TSNode after, std::vector<ByteSpan>& out) {
  std::vector<std::pair<TSNode, TSNode>> pending{{before, after}};
  while (!pending.empty()) {
    auto [a, b] = pending.back();
    pending.pop_back();
    if (a.id == b.id) continue;
    if (!alike(a, b)) {
      out.push_back(unionOf(a, b));
      continue;
    }
    ChildCursor x(a);
    ChildCursor y(b);
    while (x.valid() && y.valid()) {
      TSNode m = x.node();
      TSNode n = y.node();
      if (sameExtent(m, n) && x.field() == y.field()) {
        pending.emplace_back(m, n);
        x.next();
        y.next();
        continue;
      }
      out.push_back(unionOf(m, n));
      std::uint32_t endA = ts_node_end_byte(m);
      std::uint32_t endB = ts_node_end_byte(n);
      if (endA <= endB) x.next();
      if (endB <= endA) y.next();
    }
    if (x.valid() || y.valid()) {
      TSNode rest = x.valid() ? x.node() : y.node();
      out.push_back({ts_node_start_byte(rest), ts_node_end_byte(a)});
    }
  }
}

// An injection is the same one in both parses when its language covers the same stretches.
using InjectionKey = std::pair<std::string, std::vector<std::pair<std::uint32_t, std::uint32_t>>>;

InjectionKey keyOf(const SyntaxLayer& layer) {
  InjectionKey key{layer.languageName, {}};
  for (const auto& range : layer.includedRanges) key.second.emplace_back(range.start_byte, range.end_byte);
  return key;
}

void appendWhole(const SyntaxLayer& layer, std::uint32_t textLength, std::vector<ByteSpan>& out) {
  if (layer.includedRanges.empty()) out.push_back({0, textLength});
  for (const auto& range : layer.includedRanges) out.push_back({range.start_byte, range.end_byte});
}

void appendDifferences(const SyntaxLayer& before, const SyntaxLayer& after, std::uint32_t textLength,
                       std::vector<ByteSpan>& out) {
  if (before.tree && after.tree) {
    appendTreeDifferences(ts_tree_root_node(before.tree.get()), ts_tree_root_node(after.tree.get()), out);
  } else if (before.tree || after.tree) {
    appendWhole(after, textLength, out);
  }
}

}  // namespace

bool holdsErrors(const SyntaxLayers& layers) {
  bool errors = false;
  layers.forEachLayer([&](const SyntaxLayer& layer) {
    if (layer.tree && ts_node_has_error(ts_tree_root_node(layer.tree.get()))) errors = true;
  });
  return errors;
}

FreshParse parseAfresh(const SyntaxLayers& current, const TextSource& text, TSParser* parser) {
  FreshParse fresh;
  const SyntaxLayer* root = current.root();
  if (!root) return fresh;
  fresh.layers = SyntaxLayers(root->language, current.provider(), text, parser);
  std::uint32_t length = text.byteLength();
  std::vector<ByteSpan> spans;
  appendDifferences(*root, *fresh.layers.root(), length, spans);

  std::map<InjectionKey, const SyntaxLayer*> before;
  current.forEachLayer([&](const SyntaxLayer& layer) {
    if (&layer != root) before.emplace(keyOf(layer), &layer);
  });
  fresh.layers.forEachLayer([&](const SyntaxLayer& layer) {
    if (&layer == fresh.layers.root()) return;
    auto it = before.find(keyOf(layer));
    if (it == before.end()) {
      appendWhole(layer, length, spans);
      return;
    }
    appendDifferences(*it->second, layer, length, spans);
    before.erase(it);
  });
  for (const auto& [key, layer] : before) appendWhole(*layer, length, spans);

  // A changed node restyles every capture of a match it belongs to, in either parse.
  for (ByteSpan span : spans) {
    ByteSpan wide = patternReach(current, span);
    ByteSpan more = patternReach(fresh.layers, span);
    fresh.differing.push_back({std::min(wide.start, more.start), std::max(wide.end, more.end)});
  }
  return fresh;
}

}  // namespace codeeditor
