/*
 * Keeps the text view's highlighted ranges in one list that readers may share, and copies it
 * before a change only while such a reader still holds it. After an edit, each range is kept,
 * moved by the edit's change in length, or dropped, so that a range never reaches past the end of
 * the text.
 */
#include "platform/codeeditor/highlighted_ranges.h"

namespace codeeditor {

namespace {

// Ends in 64 bits: a range given near the top of the 32-bit offsets must not wrap.
std::uint64_t endOf(const Utf16Range& range) { return std::uint64_t{range.location.value} + range.length; }

}  // namespace

std::optional<Utf16Range> HighlightedRanges::rangeAt(std::size_t index) const {
  if (index >= list_->size()) return std::nullopt;
  return list_->range(index);
}

HighlightedRangeList& HighlightedRanges::changing() {
  // A use count above one means a list handed out by shared() is still held, so the change goes to
  // a copy and the reader's list stays as it was.
  if (list_.use_count() > 1) list_ = std::make_shared<HighlightedRangeList>(*list_);
  return *list_;
}

void HighlightedRanges::textDidChange(Utf16Range replaced, std::uint32_t replacementLength, std::uint32_t textLength) {
  if (list_->empty()) return;
  const std::uint64_t editStart = replaced.location.value;
  const std::uint64_t editEnd = endOf(replaced);
  changing().retain([&](Utf16Range& range) {
    // For a range wholly before the edit, only the new text length matters: a range ending at 10
    // is dropped once the text is 8 units long.
    if (endOf(range) <= editStart) return endOf(range) <= textLength;
    if (range.location.value < editEnd) return false;  // the edit changed some of its text
    // Example: replacing units 5..8 (3 units) with 5 units moves a range at 20 to 20 - 3 + 5 = 22.
    // Here the location is at least editEnd, so the subtraction cannot underflow.
    std::uint64_t moved = range.location.value - (editEnd - editStart) + replacementLength;
    if (moved + range.length > textLength) return false;
    range.location.value = static_cast<std::uint32_t>(moved);
    return true;
  });
}

void HighlightedRanges::textDidReset(std::uint32_t textLength) {
  if (list_->empty()) return;
  changing().retain([&](const Utf16Range& range) { return endOf(range) <= textLength; });
}

}  // namespace codeeditor
