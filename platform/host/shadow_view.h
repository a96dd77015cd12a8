#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/child_list.h"
#include "platform/uikit/geometry.h"

namespace host {

enum class DisplayType { flex, none };
enum class LayoutDirection { leftToRight, rightToLeft };

// What the host's layout computed for a node; frames relative to the parent.
struct LayoutMetrics {
  uikit::Rect frame;
  uikit::Rect contentFrame;  // inside the borders, in the node's own coordinates
  uikit::EdgeInsets borderWidth;
  DisplayType displayType = DisplayType::flex;
  LayoutDirection layoutDirection = LayoutDirection::leftToRight;
  bool operator==(const LayoutMetrics&) const = default;
};

struct LayoutContext {
  uikit::Point absolutePosition;  // of the node's parent, relative to the root
};

// A layout node: the host's stand-in for a component in its layout tree.
// Made, fed props and released on the layout thread, and never touching
// views. The host lays nodes out in a column: each as wide as its parent and
// as high as its `height` style, else its intrinsic height, else its children.
class ShadowView {
 public:
  ShadowView() = default;
  virtual ~ShadowView() = default;
  ShadowView(const ShadowView&) = delete;
  ShadowView& operator=(const ShadowView&) = delete;

  std::int64_t tag() const { return tag_; }

  // `uikit::viewNoIntrinsicMetric` in a component the node has no size of its
  // own in. A change made outside a layout pass lays the root out again at
  // its last width.
  uikit::Size intrinsicContentSize() const { return intrinsicContentSize_; }
  void setIntrinsicContentSize(uikit::Size size);

  // The `height` style; none: the intrinsic height or the children decide.
  std::optional<double> height;

  // The node's layout step, run by the host's layout when the node's props or
  // its width changed. A subclass that overrides it does its own work and then
  // calls the base's step, which stores the metrics.
  virtual void layoutWithMetrics(const LayoutMetrics& metrics, LayoutContext& context);
  const LayoutMetrics& layoutMetrics() const { return metrics_; }

  const std::vector<std::shared_ptr<ShadowView>>& children() const { return children_.items(); }
  ShadowView* parent() const { return parent_; }

 private:
  friend class ShadowTree;

  std::int64_t tag_ = 0;
  uikit::Size intrinsicContentSize_{uikit::viewNoIntrinsicMetric, uikit::viewNoIntrinsicMetric};
  LayoutMetrics metrics_;
  bool propsChanged_ = true;
  bool laidOut_ = false;                      // its step has run once
  std::optional<uikit::Rect> reportedFrame_;  // the frame last handed to the view
  foundation::ChildList<std::shared_ptr<ShadowView>> children_;
  ShadowView* parent_ = nullptr;                // the parent owns its children
  std::function<void()> intrinsicSizeChanged_;  // set by the tree
  bool inLayoutPass_ = false;
};

}  // namespace host
