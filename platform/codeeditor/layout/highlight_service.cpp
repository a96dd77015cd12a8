#include "platform/codeeditor/layout/highlight_service.h"

#include <algorithm>

namespace codeeditor {

std::vector<HighlightedRange> HighlightService::highlightedRanges(std::size_t lineIndex) const {
  std::vector<HighlightedRange> result;
  if (lineIndex >= lineManager_.lineCount()) return result;
  const Line& line = lineManager_.line(lineIndex);
  std::uint32_t lineStart = line.utf16Start.value;
  std::uint32_t lineEnd = line.utf16End().value + line.lineBreakLength;
  for (const auto& highlighted : ranges_) {
    // In 64 bits: a range reaching past the largest offset must not wrap around.
    std::uint64_t rangeEnd = std::uint64_t{highlighted.range.location.value} + highlighted.range.length;
    std::uint32_t start = std::max(highlighted.range.location.value, lineStart);
    auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(rangeEnd, lineEnd));
    if (start < end) {
      HighlightedRange part = highlighted;
      part.range = {{start - lineStart}, end - start};
      result.push_back(std::move(part));
    }
  }
  return result;
}

}  // namespace codeeditor
