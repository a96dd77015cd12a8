#pragma once

#include "platform/uikit/geometry.h"

namespace uikit {

// A view: what presentation anchors need of it, its bounds.
class View {
 public:
  explicit View(Rect bounds = {}) : bounds_(bounds) {}
  Rect bounds() const { return bounds_; }
  void setBounds(Rect bounds) { bounds_ = bounds; }

 private:
  Rect bounds_;
};

}  // namespace uikit
