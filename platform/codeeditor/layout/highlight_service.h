#pragma once

#include <cstddef>
#include <vector>

#include "platform/codeeditor/highlighted_range.h"
#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

// The highlighted ranges of the text, and the parts of them on each line.
class HighlightService {
 public:
  explicit HighlightService(const LineManager& lineManager) : lineManager_(lineManager) {}

  void setHighlightedRanges(std::vector<HighlightedRange> ranges) { ranges_ = std::move(ranges); }
  const std::vector<HighlightedRange>& highlightedRanges() const { return ranges_; }
  // The parts that fall on a line (its line break included), in line-local UTF-16 units.
  std::vector<HighlightedRange> highlightedRanges(std::size_t lineIndex) const;

 private:
  const LineManager& lineManager_;
  std::vector<HighlightedRange> ranges_;
};

}  // namespace codeeditor
