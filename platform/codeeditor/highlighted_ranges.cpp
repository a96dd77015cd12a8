#include "platform/codeeditor/highlighted_ranges.h"

#include <algorithm>
#include <limits>

namespace codeeditor {

namespace {

// Ends in 64 bits: a range given near the top of the 32-bit offsets must not wrap.
std::uint64_t endOf(const Utf16Range& range) { return std::uint64_t{range.location.value} + range.length; }

}  // namespace

std::optional<Utf16Range> HighlightedRanges::rangeAt(std::size_t index) const {
  if (index >= ranges_.size()) return std::nullopt;
  return ranges_[index].range;
}

void HighlightedRanges::textDidChange(Utf16Range replaced, std::uint32_t replacementLength, std::uint32_t textLength) {
  const std::uint64_t editStart = replaced.location.value;
  const std::uint64_t editEnd = endOf(replaced);
  std::erase_if(ranges_, [&](HighlightedRange& highlighted) {
    Utf16Range& range = highlighted.range;
    if (endOf(range) <= editStart) return endOf(range) > textLength;
    if (range.location.value < editEnd) return true;  // the edit changed some of its text
    std::uint64_t moved = range.location.value - (editEnd - editStart) + replacementLength;
    if (moved + range.length > textLength) return true;
    range.location.value = static_cast<std::uint32_t>(moved);
    return false;
  });
}

void HighlightedRanges::textDidReset(std::uint32_t textLength) {
  std::erase_if(ranges_, [&](const HighlightedRange& highlighted) { return endOf(highlighted.range) > textLength; });
}

}  // namespace codeeditor
