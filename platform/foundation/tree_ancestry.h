#pragma once

#include <optional>
#include <vector>

namespace foundation {

// Whether `candidate` is `node` or one of its ancestors, in a tree without
// cycles. The walk goes up from `node` and down through `candidate`'s
// descendants in step, and stops when either ends: it costs the shorter of
// the two, so nesting a tree from the top down or from the bottom up stays
// cheap however deep it grows. `parentOf(n)` gives n's parent, or none;
// `childrenOf(n)` a range of n's children.
template <typename Node, typename ParentOf, typename ChildrenOf>
bool isSelfOrAncestor(Node candidate, Node node, ParentOf parentOf, ChildrenOf childrenOf) {
  Node up = node;
  bool climbing = true;
  std::vector<Node> down{candidate};
  while (climbing && !down.empty()) {
    if (up == candidate) return true;
    std::optional<Node> parent = parentOf(up);
    climbing = parent.has_value();
    if (climbing) up = *parent;
    Node below = down.back();
    down.pop_back();
    if (below == node) return true;
    for (const auto& child : childrenOf(below)) down.push_back(child);
  }
  return false;
}

}  // namespace foundation
