#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

// The ranges of a list ordered by location, under a binary tree that keeps
// the furthest end below each of its nodes: the ranges that meet a stretch
// are found in a logarithm each, without looking at the others, however the
// ranges lie (apart, nested or overlapping). Those that start inside the
// stretch are a slice of the order; the tree is asked only when one that
// starts before it may reach into it. A list already in order (search
// results) is read in place, and one whose ranges do not overlap needs no
// tree: only the last range before a stretch can reach into it.
class HighlightedRangeIndex {
 public:
  // `ranges` stays as it is until the next rebuild.
  void rebuild(const std::vector<Utf16Range>& ranges);

  // Calls `visit(index)` with the list index of every range that starts
  // before `end` and ends after `start`, in the order of their locations.
  template <typename Visit>
  void forEachMeeting(std::uint64_t start, std::uint64_t end, Visit visit) const {
    const std::size_t inside = startingBefore(start);
    if (inside > 0) {
      if (disjoint_) {
        if (endAt(inside - 1) > start) visit(indexAt(inside - 1));
      } else if (reach_[inside - 1] > start) {
        collect(1, 0, leaves_, inside, start, visit);
      }
    }
    for (std::size_t i = inside; i < count_ && locationAt(i) < end; ++i) visit(indexAt(i));
  }

 private:
  // How many ranges start before `offset`. A layout pass asks line after
  // line, so the search gallops on from the last answer when it can.
  std::size_t startingBefore(std::uint64_t offset) const;

  std::uint64_t locationAt(std::size_t order) const {
    return inOrder_ ? (*ranges_)[order].location.value : byLocation_[order].location;
  }
  std::size_t indexAt(std::size_t order) const { return inOrder_ ? order : byLocation_[order].index; }
  // In 64 bits: a range reaching past the largest offset must not wrap around.
  std::uint64_t endAt(std::size_t order) const { return locationAt(order) + (*ranges_)[indexAt(order)].length; }

  template <typename Visit>
  void collect(std::size_t node, std::size_t first, std::size_t last, std::size_t before, std::uint64_t start,
               Visit& visit) const {
    if (first >= before || furthestEnd_[node] <= start) return;
    if (node >= leaves_) {
      visit(indexAt(first));
      return;
    }
    const std::size_t middle = first + (last - first) / 2;
    collect(2 * node, first, middle, before, start, visit);
    collect(2 * node + 1, middle, last, before, start, visit);
  }

  struct Entry {
    std::uint64_t location = 0;
    std::size_t index = 0;
  };
  const std::vector<Utf16Range>* ranges_ = nullptr;
  std::size_t count_ = 0;
  bool inOrder_ = true;              // the list's order is the order of locations
  bool disjoint_ = true;             // and no range reaches past the start of the next
  std::vector<Entry> byLocation_;    // unless in order
  std::size_t leaves_ = 0;           // a power of two, at least the number of ranges
  std::vector<std::uint64_t> furthestEnd_;  // node k has children 2k and 2k + 1; leaves from leaves_ on
  std::vector<std::uint64_t> reach_;        // the furthest end of the ranges up to each in the order
  mutable std::size_t lastAnswer_ = 0;
};

}  // namespace codeeditor
