/*
 * Orders captures for painting and paints them onto a byte slice in one pass. The style of the
 * current byte comes from the top of a stack of open captures.
 */
#include "platform/codeeditor/capture_sweep.h"

#include <algorithm>

namespace codeeditor {

bool paintsBefore(const PaintedCapture& a, const PaintedCapture& b) {
  if (a.start != b.start) return a.start < b.start;
  if (a.end != b.end) return a.end > b.end;
  return a.pattern < b.pattern;
}

void CaptureSweep::add(const PaintedCapture& capture) {
  // A capture out of order cannot reach back over bytes already painted.
  std::uint32_t start = std::max(capture.start, at_);
  std::uint32_t end = std::min(capture.end, span_.end);
  if (start >= end) return;
  paintUpTo(start);
  open_.push_back({end, capture.style});
}

void CaptureSweep::paintUpTo(std::uint32_t position) {
  while (at_ < position) {
    while (!open_.empty() && open_.back().end <= at_) open_.pop_back();
    if (open_.empty()) {
      at_ = position;
      return;
    }
    std::uint32_t to = std::min(open_.back().end, position);
    // Example: span starts at 100, at_ is 104, the top ends at 110 and position is 120. Slots 4 to
    // 9 take the top's style, then the top is popped.
    std::fill(styles_.begin() + (at_ - span_.start), styles_.begin() + (to - span_.start), open_.back().style);
    at_ = to;
  }
}

}  // namespace codeeditor
