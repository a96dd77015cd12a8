#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/host/shadow_view.h"

namespace host {

// The layout thread's tree of layout nodes by tag, following the view tree,
// and the layout pass over it. Used on the layout thread only.
class ShadowTree {
 public:
  using Frames = std::vector<std::pair<std::int64_t, uikit::Rect>>;

  // `relayout` is asked for a root whose node's intrinsic size changed
  // outside a pass, once that root has been laid out.
  explicit ShadowTree(std::function<void(std::int64_t rootTag)> relayout);
  ~ShadowTree();

  void addRoot(std::int64_t rootTag);
  void add(std::int64_t tag, std::int64_t rootTag, std::shared_ptr<ShadowView> node);
  ShadowView* node(std::int64_t tag) const;
  // Marks a node whose props were set, so that the next pass runs its step.
  void propsChanged(std::int64_t tag);
  // Replaces the children of `tag` by the nodes of `childTags` (unknown ones skipped).
  void setChildren(std::int64_t tag, const std::vector<std::int64_t>& childTags);
  // Releases the node and its subtree; gives the tags that went.
  std::vector<std::int64_t> remove(std::int64_t tag);

  // Lays the root out at `width`; gives the frames of the nodes whose frame
  // changed (the root's included), relative to their parents.
  Frames layout(std::int64_t rootTag, double width);
  std::optional<double> lastWidth(std::int64_t rootTag) const;

 private:
  void layoutTree(ShadowView& root, double width, Frames& changed);
  void detach(ShadowView& node);

  struct Entry {
    std::shared_ptr<ShadowView> node;
    std::int64_t rootTag;
  };
  std::function<void(std::int64_t)> relayout_;
  std::map<std::int64_t, Entry> nodes_;
  std::map<std::int64_t, double> lastWidths_;
};

}  // namespace host
