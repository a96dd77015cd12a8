#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/codeeditor/highlighted_range_list.h"

namespace codeeditor {

// The text view's list of highlighted ranges. Its owner replaces it whole;
// the text view keeps it in step with edits, so that a range always covers
// the text it was made for and an index never selects text that is not there.
// The layout reads the same list, shared rather than copied.
class HighlightedRanges {
 public:
  const HighlightedRangeList& all() const { return *list_; }
  std::size_t count() const { return list_->size(); }
  void replaceAll(HighlightedRangeList ranges) { list_ = std::make_shared<HighlightedRangeList>(std::move(ranges)); }
  // The list as it is now, for a reader that keeps it: later changes make a new one.
  std::shared_ptr<const HighlightedRangeList> shared() const { return list_; }

  // The range to select for the highlighted range at `index`; none when there is none.
  std::optional<Utf16Range> rangeAt(std::size_t index) const;

  // After the units `replaced` of the text became `replacementLength` units
  // and the text `textLength` units long: a range wholly before the edit
  // stays, one wholly after moves with its text, one the edit overlaps is
  // dropped, and so is one that no longer lies within the text. An insertion
  // at a range's start or end overlaps nothing.
  void textDidChange(Utf16Range replaced, std::uint32_t replacementLength, std::uint32_t textLength);
  // After the text was replaced whole by one `textLength` units long: drops
  // the ranges that do not lie within it.
  void textDidReset(std::uint32_t textLength);

 private:
  // The list to change: a copy when a reader still holds this one.
  HighlightedRangeList& changing();

  std::shared_ptr<HighlightedRangeList> list_ = std::make_shared<HighlightedRangeList>();
};

}  // namespace codeeditor
