#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codeeditor/highlighted_range.h"

namespace codeeditor {

// Highlighted ranges in order, held compactly: a search can give millions.
// Each keeps its place and its id, an id in the platform's UUID form as its
// 16 bytes; a look (colour and corner radius) is kept once for the run of
// neighbours that share it. Reading one gives a HighlightedRange made afresh.
class HighlightedRangeList {
 public:
  struct Look {
    uikit::Color color;
    double cornerRadius = 0;
    bool operator==(const Look&) const = default;
  };

  HighlightedRangeList() = default;
  HighlightedRangeList(std::initializer_list<HighlightedRange> ranges);
  // Implicit, so that a list can be given as a vector of ranges.
  HighlightedRangeList(const std::vector<HighlightedRange>& ranges);  // NOLINT(google-explicit-constructor)

  void reserve(std::size_t count);
  void push_back(std::string_view id, Utf16Range range, const Look& look);
  void push_back(const HighlightedRange& range) { push_back(range.id, range.range, {range.color, range.cornerRadius}); }

  std::size_t size() const { return ranges_.size(); }
  bool empty() const { return ranges_.empty(); }
  const std::vector<Utf16Range>& ranges() const { return ranges_; }
  Utf16Range range(std::size_t index) const { return ranges_[index]; }
  std::string id(std::size_t index) const;
  const Look& look(std::size_t index) const;
  HighlightedRange operator[](std::size_t index) const;

  // Keeps, in order, the ranges for which `keep(Utf16Range&)` is true, as
  // that call may have moved them.
  template <typename Keep>
  void retain(Keep keep) {
    std::vector<LookRun> looks;
    std::size_t kept = 0;
    for (std::size_t index = 0; index < size(); ++index) {
      Utf16Range range = ranges_[index];
      if (keep(range)) moveEntry(index, kept++, range, looks);
    }
    truncate(kept, std::move(looks));
  }

  // Visits the ranges as HighlightedRange values.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = HighlightedRange;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = HighlightedRange;
    Iterator(const HighlightedRangeList& list, std::size_t index) : list_(&list), index_(index) {}
    HighlightedRange operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const HighlightedRangeList* list_;
    std::size_t index_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

  bool operator==(const HighlightedRangeList& other) const;

 private:
  using PackedUuid = std::array<std::uint8_t, 16>;
  struct LookRun {
    std::size_t first = 0;  // the index of the first range with this look
    Look look;
  };

  // For retain: entry `from` becomes entry `to` (no later than it) with `range`.
  void moveEntry(std::size_t from, std::size_t to, Utf16Range range, std::vector<LookRun>& looks);
  void truncate(std::size_t count, std::vector<LookRun> looks);
  void addLook(const Look& look);
  void addId(std::string_view id);
  // Keeps every id as text from now on, when one is not in the UUID form.
  void unpackIds();

  std::vector<Utf16Range> ranges_;
  // One of the two: ids as 16 bytes while every id so far was a UUID, as text once one was not.
  std::vector<PackedUuid> uuids_;
  std::vector<std::string> texts_;
  bool idsAreText_ = false;
  std::vector<LookRun> looks_;
};

}  // namespace codeeditor
