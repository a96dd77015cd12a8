/*
 * Holds the shared list of highlighted ranges and an index over it, and clips the ranges that meet
 * a line into line-local parts. Each lookup asks the index which list indices meet the line's span
 * and restores list order. It then intersects each range with the span.
 */
#include "platform/codeeditor/layout/highlight_service.h"

#include <algorithm>

namespace codeeditor {

void HighlightService::setHighlightedRanges(HighlightedRangeList ranges) {
  shareHighlightedRanges(std::make_shared<const HighlightedRangeList>(std::move(ranges)));
}

void HighlightService::shareHighlightedRanges(std::shared_ptr<const HighlightedRangeList> ranges) {
  // A null list becomes an empty one, so ranges_ is never null. The index is rebuilt over the list
  // now held.
  ranges_ = ranges ? std::move(ranges) : std::make_shared<const HighlightedRangeList>();
  index_.rebuild(ranges_->ranges());
}

std::vector<HighlightedRange> HighlightService::highlightedRanges(std::size_t lineIndex) const {
  std::vector<HighlightedRange> parts;
  highlightedRanges(lineIndex, parts);
  return parts;
}

void HighlightService::highlightedRanges(std::size_t lineIndex, std::vector<HighlightedRange>& parts) const {
  parts.clear();
  if (lineIndex >= lineManager_.lineCount()) return;
  const Line& line = lineManager_.line(lineIndex);
  std::uint32_t lineStart = line.utf16Start.value;
  // The span includes the line break, so a range covering only the break still yields a part.
  std::uint32_t lineEnd = line.utf16End().value + line.lineBreakLength;
  meeting_.clear();
  index_.forEachMeeting(lineStart, lineEnd, [&](std::size_t index) { meeting_.push_back(index); });
  rangeVisits_ += meeting_.size();
  // The index gives them by location; the list's order is what is drawn over what.
  if (!std::is_sorted(meeting_.begin(), meeting_.end())) std::sort(meeting_.begin(), meeting_.end());
  parts.reserve(meeting_.size());
  for (std::size_t index : meeting_) {
    const Utf16Range range = ranges_->range(index);
    // The end is computed in 64 bits, so location plus length cannot wrap. A range at 10 of length
    // 8 on a line spanning 12 to 30 gives a part at 0 of length 6.
    std::uint64_t rangeEnd = std::uint64_t{range.location.value} + range.length;
    std::uint32_t start = std::max(range.location.value, lineStart);
    auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(rangeEnd, lineEnd));
    if (start < end) {
      HighlightedRange& part = parts.emplace_back((*ranges_)[index]);
      part.range = {{start - lineStart}, end - start};
    }
  }
}

}  // namespace codeeditor
