#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/codeeditor/highlighted_range.h"

namespace codeeditor {

// The text view's list of highlighted ranges. Its owner replaces it whole;
// the text view keeps it in step with edits, so that a range always covers
// the text it was made for and an index never selects text that is not there.
class HighlightedRanges {
 public:
  const std::vector<HighlightedRange>& all() const { return ranges_; }
  std::size_t count() const { return ranges_.size(); }
  void replaceAll(std::vector<HighlightedRange> ranges) { ranges_ = std::move(ranges); }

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
  std::vector<HighlightedRange> ranges_;
};

}  // namespace codeeditor
