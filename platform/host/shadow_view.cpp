#include "platform/host/shadow_view.h"

namespace host {

void ShadowView::setIntrinsicContentSize(uikit::Size size) {
  if (size == intrinsicContentSize_) return;
  intrinsicContentSize_ = size;
  // Inside a pass the layout reads the new size as it goes on.
  if (!inLayoutPass_ && intrinsicSizeChanged_) intrinsicSizeChanged_();
}

void ShadowView::layoutWithMetrics(const LayoutMetrics& metrics, LayoutContext&) { metrics_ = metrics; }

}  // namespace host
