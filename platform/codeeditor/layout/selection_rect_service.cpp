/*
 * Builds selection rectangles from the caret rectangles at both ends of the clamped range. Full
 * rows span from the gutter plus the left inset to the content width minus the right inset.
 */
#include "platform/codeeditor/layout/selection_rect_service.h"

#include <algorithm>
#include <cstdint>

namespace codeeditor {

std::vector<uikit::Rect> SelectionRectService::selectionRects(Utf16Range range) {
  std::uint32_t length = lineManager_.utf16Length();
  std::uint32_t start = std::min(range.location.value, length);
  auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{start} + range.length, length));
  // Both ends are clamped to the text length, so a range beyond the text becomes shorter or empty.
  if (start >= end) return {};

  uikit::Rect first = caretRectService_.caretRect({start});
  uikit::Rect last = caretRectService_.caretRect({end});
  double left = gutterWidthService_.gutterWidth() + textContainerInset_.left;
  double right = std::max(left, contentSizeService_.contentSize().width - textContainerInset_.right);
  double rowHeight = first.size.height;
  if (first.origin.y == last.origin.y) {
    return {{first.origin, {last.origin.x - first.origin.x, rowHeight}}};
  }
  std::vector<uikit::Rect> rects;
  rects.push_back({first.origin, {std::max(0.0, right - first.origin.x), rowHeight}});
  double betweenTop = first.origin.y + rowHeight;
  // The middle block appears only when at least one whole row lies between the first row and the
  // last. The last-row rectangle is skipped when the end sits at the left edge.
  if (last.origin.y > betweenTop) rects.push_back({{left, betweenTop}, {right - left, last.origin.y - betweenTop}});
  if (last.origin.x > left) rects.push_back({{left, last.origin.y}, {last.origin.x - left, rowHeight}});
  return rects;
}

}  // namespace codeeditor
