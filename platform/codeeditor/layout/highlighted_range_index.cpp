/*
 * Builds lookup structures over a range list and counts the ranges that start before an offset.
 * rebuild sorts indices by location only when the list is out of order. It builds a max-end tree
 * and a running maximum of ends only when ranges overlap. startingBefore gallops on from its
 * previous answer, since successive lines ask for rising offsets, then binary-searches the
 * bracketed slice.
 */
#include "platform/codeeditor/layout/highlighted_range_index.h"

#include <algorithm>
#include <bit>

namespace codeeditor {

void HighlightedRangeIndex::rebuild(const std::vector<Utf16Range>& ranges) {
  // Only a pointer is kept, so the vector must live unchanged until the next rebuild.
  ranges_ = &ranges;
  count_ = ranges.size();
  lastAnswer_ = 0;
  byLocation_.clear();
  furthestEnd_.clear();
  reach_.clear();
  auto byLocation = [](const Utf16Range& a, const Utf16Range& b) { return a.location < b.location; };
  inOrder_ = std::is_sorted(ranges.begin(), ranges.end(), byLocation);
  if (!inOrder_) {
    byLocation_.reserve(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) byLocation_.push_back({ranges[i].location.value, i});
    // Stable: ranges of one location keep the order of the list.
    std::stable_sort(byLocation_.begin(), byLocation_.end(),
                     [](const Entry& a, const Entry& b) { return a.location < b.location; });
  }
  disjoint_ = true;
  // The ranges are disjoint when each one ends at or before the next one's location. In that case
  // only the range just before a stretch can reach into it.
  for (std::size_t i = 1; i < count_ && disjoint_; ++i) disjoint_ = endAt(i - 1) <= locationAt(i);
  if (disjoint_) return;

  // Leaves are rounded up to a power of two: 5 ranges give 8 leaves and 16 nodes. Unused leaves
  // keep end 0 and are always pruned.
  leaves_ = std::bit_ceil(std::max<std::size_t>(count_, 1));
  furthestEnd_.assign(2 * leaves_, 0);
  for (std::size_t i = 0; i < count_; ++i) furthestEnd_[leaves_ + i] = endAt(i);
  reach_.assign(furthestEnd_.begin() + static_cast<std::ptrdiff_t>(leaves_),
                furthestEnd_.begin() + static_cast<std::ptrdiff_t>(leaves_ + count_));
  // reach_[i] > start shows whether any range up to i reaches the stretch before the tree is
  // descended.
  for (std::size_t i = 1; i < reach_.size(); ++i) reach_[i] = std::max(reach_[i], reach_[i - 1]);
  for (std::size_t node = leaves_ - 1; node > 0; --node) {
    furthestEnd_[node] = std::max(furthestEnd_[2 * node], furthestEnd_[2 * node + 1]);
  }
}

std::size_t HighlightedRangeIndex::startingBefore(std::uint64_t offset) const {
  std::size_t first = 0, last = count_;
  const std::size_t from = std::min(lastAnswer_, count_);
  // If the range before the last answer starts before the offset, the answer lies at or after it;
  // otherwise it lies before it, which bounds the search.
  if (from == 0 || locationAt(from - 1) < offset) {
    // At or after the last answer: steps of 1, 2, 4, … bound the search.
    first = from;
    for (std::size_t step = 1; first != last && locationAt(first) < offset; step *= 2) {
      std::size_t next = last - first > step ? first + step : last;
      if (next == last || locationAt(next) >= offset) {
        last = next;
        ++first;
        break;
      }
      first = next + 1;
    }
  } else {
    last = from;
  }
  // The first in [first, last) that starts at or after the offset.
  while (first < last) {
    std::size_t middle = first + (last - first) / 2;
    if (locationAt(middle) < offset) {
      first = middle + 1;
    } else {
      last = middle;
    }
  }
  lastAnswer_ = first;
  return lastAnswer_;
}

}  // namespace codeeditor
