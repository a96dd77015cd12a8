#include "platform/codeeditor/layout/highlighted_range_index.h"

#include <algorithm>
#include <bit>

namespace codeeditor {

void HighlightedRangeIndex::rebuild(const std::vector<HighlightedRange>& ranges) {
  byLocation_.clear();
  byLocation_.reserve(ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) byLocation_.push_back({ranges[i].range.location.value, i});
  // Stable: ranges of one location keep the order of the list.
  std::stable_sort(byLocation_.begin(), byLocation_.end(),
                   [](const Entry& a, const Entry& b) { return a.location < b.location; });
  leaves_ = std::bit_ceil(std::max<std::size_t>(byLocation_.size(), 1));
  furthestEnd_.assign(2 * leaves_, 0);
  for (std::size_t i = 0; i < byLocation_.size(); ++i) {
    // In 64 bits: a range reaching past the largest offset must not wrap around.
    furthestEnd_[leaves_ + i] = byLocation_[i].location + ranges[byLocation_[i].index].range.length;
  }
  for (std::size_t node = leaves_ - 1; node > 0; --node) {
    furthestEnd_[node] = std::max(furthestEnd_[2 * node], furthestEnd_[2 * node + 1]);
  }
}

std::size_t HighlightedRangeIndex::startingBefore(std::uint64_t offset) const {
  auto first = std::lower_bound(byLocation_.begin(), byLocation_.end(), offset,
                                [](const Entry& entry, std::uint64_t value) { return entry.location < value; });
  return static_cast<std::size_t>(first - byLocation_.begin());
}

}  // namespace codeeditor
