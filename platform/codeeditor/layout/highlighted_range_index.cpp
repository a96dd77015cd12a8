#include "platform/codeeditor/layout/highlighted_range_index.h"

#include <algorithm>
#include <bit>

namespace codeeditor {

void HighlightedRangeIndex::rebuild(const std::vector<HighlightedRange>& ranges) {
  byLocation_.clear();
  lastAnswer_ = 0;
  byLocation_.reserve(ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) byLocation_.push_back({ranges[i].range.location.value, i});
  // Stable: ranges of one location keep the order of the list. Search
  // results come in order already.
  auto byLocation = [](const Entry& a, const Entry& b) { return a.location < b.location; };
  if (!std::is_sorted(byLocation_.begin(), byLocation_.end(), byLocation)) {
    std::stable_sort(byLocation_.begin(), byLocation_.end(), byLocation);
  }
  leaves_ = std::bit_ceil(std::max<std::size_t>(byLocation_.size(), 1));
  furthestEnd_.assign(2 * leaves_, 0);
  for (std::size_t i = 0; i < byLocation_.size(); ++i) {
    // In 64 bits: a range reaching past the largest offset must not wrap around.
    furthestEnd_[leaves_ + i] = byLocation_[i].location + ranges[byLocation_[i].index].range.length;
  }
  reach_.assign(furthestEnd_.begin() + static_cast<std::ptrdiff_t>(leaves_),
                furthestEnd_.begin() + static_cast<std::ptrdiff_t>(leaves_ + byLocation_.size()));
  for (std::size_t i = 1; i < reach_.size(); ++i) reach_[i] = std::max(reach_[i], reach_[i - 1]);
  for (std::size_t node = leaves_ - 1; node > 0; --node) {
    furthestEnd_[node] = std::max(furthestEnd_[2 * node], furthestEnd_[2 * node + 1]);
  }
}

std::size_t HighlightedRangeIndex::startingBefore(std::uint64_t offset) const {
  auto first = byLocation_.begin(), last = byLocation_.end();
  const std::size_t from = std::min(lastAnswer_, byLocation_.size());
  if (from == 0 || byLocation_[from - 1].location < offset) {
    // At or after the last answer: steps of 1, 2, 4, … bound the search.
    first += static_cast<std::ptrdiff_t>(from);
    for (std::size_t step = 1; first != last && first->location < offset; step *= 2) {
      auto next = static_cast<std::size_t>(last - first) > step ? first + static_cast<std::ptrdiff_t>(step) : last;
      if (next == last || next->location >= offset) {
        last = next;
        ++first;
        break;
      }
      first = next + 1;
    }
  } else {
    last = first + static_cast<std::ptrdiff_t>(from);
  }
  first = std::lower_bound(first, last, offset,
                           [](const Entry& entry, std::uint64_t value) { return entry.location < value; });
  lastAnswer_ = static_cast<std::size_t>(first - byLocation_.begin());
  return lastAnswer_;
}

}  // namespace codeeditor
