/*
 * Keeps the layout thread's nodes by tag, with their parent-child links and each root's last
 * layout width, and runs the column layout over one root. add wires each node's intrinsic-size
 * callback to request a relayout of its root, but only once a layout has recorded a width for that
 * root. setChildren relinks nodes while refusing cycles, and remove drops a whole subtree along
 * with the width kept under its tag. layoutTree walks a root with an explicit stack and runs a
 * node's step only when its props, its first pass or its width call for it. It reports only the
 * frames that differ from the last one reported.
 */
#include "platform/host/shadow_tree.h"

#include "platform/foundation/tree_ancestry.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <vector>

namespace host {

ShadowTree::ShadowTree(std::function<void(std::int64_t rootTag)> relayout) : relayout_(std::move(relayout)) {}

ShadowTree::~ShadowTree() {
  // Children hold no owning link upward; clearing the map releases every node
  // here. A node held elsewhere no longer reaches this tree.
  for (auto& [tag, entry] : nodes_) {
    entry.node->children_.clear();
    entry.node->parent_ = nullptr;
    entry.node->intrinsicSizeChanged_ = nullptr;
  }
}

void ShadowTree::addRoot(std::int64_t rootTag) { add(rootTag, rootTag, std::make_shared<ShadowView>()); }

void ShadowTree::add(std::int64_t tag, std::int64_t rootTag, std::shared_ptr<ShadowView> node) {
  // A null node or a tag already present is ignored, so the first node added under a tag stays and
  // a later one is never tagged or wired.
  if (!node || nodes_.contains(tag)) return;
  node->tag_ = tag;
  // The callback captures `this`, which is why the destructor and remove clear it.
  node->intrinsicSizeChanged_ = [this, rootTag] {
    // Before the root's first layout there is no width to relayout at, so the change is dropped;
    // the first layout reads the new size anyway.
    if (lastWidths_.contains(rootTag)) relayout_(rootTag);
  };
  nodes_.emplace(tag, Entry{std::move(node), rootTag});
}

ShadowView* ShadowTree::node(std::int64_t tag) const {
  auto it = nodes_.find(tag);
  return it == nodes_.end() ? nullptr : it->second.node.get();
}

void ShadowTree::propsChanged(std::int64_t tag) {
  if (auto* changed = node(tag)) changed->propsChanged_ = true;
}

void ShadowTree::detach(ShadowView& node) {
  if (!node.parent_) return;
  node.parent_->children_.erase(&node);
  node.parent_ = nullptr;
}

void ShadowTree::setChildren(std::int64_t tag, const std::vector<std::int64_t>& childTags) {
  auto* parent = node(tag);
  if (!parent) return;
  // Old children lose their parent link first; a child that is listed again is relinked below.
  for (auto& child : parent->children_) child->parent_ = nullptr;
  parent->children_.clear();
  for (std::int64_t childTag : childTags) {
    auto it = nodes_.find(childTag);
    if (it == nodes_.end()) continue;
    auto& child = it->second.node;
    // A node cannot hold itself or an ancestor.
    if (foundation::isSelfOrAncestor<const ShadowView*>(
            child.get(), parent,
            [](const ShadowView* up) { return up->parent_ ? std::optional(up->parent_) : std::nullopt; },
            [](const ShadowView* down) {
              return down->children_.items() | std::views::transform([](const auto& node) -> const ShadowView* {
                       return node.get();
                     });
            })) {
      continue;
    }
    // A child that already has another parent is taken from that parent, so a node never sits in
    // two child lists.
    detach(*child);
    child->parent_ = parent;
    parent->children_.push_back(child);
  }
}

std::vector<std::int64_t> ShadowTree::remove(std::int64_t tag) {
  std::vector<std::int64_t> removed;
  auto it = nodes_.find(tag);
  if (it == nodes_.end()) return removed;
  std::shared_ptr<ShadowView> top = it->second.node;
  detach(*top);
  std::vector<std::shared_ptr<ShadowView>> pending{top};
  while (!pending.empty()) {
    auto current = std::move(pending.back());
    pending.pop_back();
    // take empties the child list as it hands the children over, and the walk runs through
    // `pending` instead of by recursion.
    for (auto& child : current->children_.take()) pending.push_back(std::move(child));
    current->parent_ = nullptr;
    current->intrinsicSizeChanged_ = nullptr;  // a node held elsewhere no longer reaches the tree
    removed.push_back(current->tag_);
    // Erasing the map entry may drop the tree's ownership, but `current` keeps the node alive
    // until this iteration ends.
    nodes_.erase(current->tag_);
  }
  // Erases the width kept under `tag` if layout was called with it, so later intrinsic-size
  // changes no longer request a relayout for it.
  lastWidths_.erase(tag);
  return removed;
}

ShadowTree::Frames ShadowTree::layout(std::int64_t rootTag, double width) {
  Frames changed;
  auto* root = node(rootTag);
  if (!root) return changed;
  // The width is recorded before the pass, so the root counts as laid out for intrinsic-size
  // changes from then on.
  lastWidths_[rootTag] = width;
  layoutTree(*root, width, changed);
  return changed;
}

std::optional<double> ShadowTree::lastWidth(std::int64_t rootTag) const {
  auto it = lastWidths_.find(rootTag);
  if (it == lastWidths_.end()) return std::nullopt;
  return it->second;
}

// The column layout, walked with a stack of its own: a tree as deep as the
// bundle makes it must not use the thread's stack.
void ShadowTree::layoutTree(ShadowView& root, double width, Frames& changed) {
  // One node whose children are still being laid out; its frame's height becomes final only when
  // the node pops.
  struct Pending {
    ShadowView* node;
    uikit::Rect frame;
    LayoutContext inner;  // the children's context
    size_t next = 0;      // the next child to lay out
    double childrenHeight = 0;
  };
  // An explicit height, clamped at 0, comes first, then an intrinsic height of 0 or more, else the
  // children's total. For example, with no height, a negative intrinsic height and children of 20
  // and 30, the result is 50.
  auto heightOf = [](const ShadowView& node, double children) {
    if (node.height) return std::max(0.0, *node.height);
    double intrinsic = node.intrinsicContentSize_.height;
    return intrinsic >= 0 ? intrinsic : children;
  };
  std::vector<Pending> stack;
  auto begin = [&](ShadowView& node, double y, LayoutContext context) {
    // The starting height leaves the children out; the final height is set when the node pops.
    uikit::Rect frame{{0, y}, {width, heightOf(node, 0)}};
    // Flagged around the step, so a setIntrinsicContentSize call made from inside the step does
    // not request a relayout; heightOf reads the new size at pop.
    node.inLayoutPass_ = true;
    // A node whose step already ran at width 320 skips it when laid out again at 320 with no prop
    // change.
    if (node.propsChanged_ || !node.laidOut_ || node.metrics_.frame.width() != width) {
      node.propsChanged_ = false;
      node.laidOut_ = true;
      LayoutMetrics metrics = node.metrics_;
      metrics.frame = frame;
      metrics.contentFrame = {{0, 0}, frame.size};
      // The step gets a copy of the context, so a change it makes does not reach the children's
      // context.
      LayoutContext own = context;
      node.layoutWithMetrics(metrics, own);
    }
    node.inLayoutPass_ = false;
    // The children's context is this node's absolute position: the parent's position moved down by
    // y, with x unchanged because every frame starts at x 0.
    stack.push_back({&node, frame, {{context.absolutePosition.x, context.absolutePosition.y + y}}});
  };
  begin(root, 0, LayoutContext{});
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (const auto& children = top.node->children_.items(); top.next < children.size()) {
      ShadowView& child = *children[top.next++];
      begin(child, top.childrenHeight, top.inner);  // `top` may move: nothing reads it after
      continue;
    }
    ShadowView& node = *top.node;
    uikit::Rect frame = top.frame;
    // Children stack from the node's y 0, so `childrenHeight` is the sum of their final heights.
    // For example, children 20 and 30 high sit at y 0 and y 20 and give 50.
    frame.size.height = heightOf(node, top.childrenHeight);
    node.metrics_.frame = frame;
    node.metrics_.contentFrame = {{0, 0}, frame.size};
    // Only a frame that differs from the last one reported is listed, so a pass that moves nothing
    // returns no frames.
    if (node.reportedFrame_ != frame) {
      node.reportedFrame_ = frame;
      changed.emplace_back(node.tag_, frame);
    }
    stack.pop_back();
    // The parent's next child starts below this one.
    if (!stack.empty()) stack.back().childrenHeight += frame.size.height;
  }
}

}  // namespace host
