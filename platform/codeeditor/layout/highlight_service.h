#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/codeeditor/highlighted_range.h"
#include "platform/codeeditor/highlighted_range_list.h"
#include "platform/codeeditor/layout/highlighted_range_index.h"
#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

// The highlighted ranges of the text, and the parts of them on each line.
// A line looks only at the ranges that reach it, so a layout pass over many
// lines with many ranges stays about as fast as one without them.
class HighlightService {
 public:
  explicit HighlightService(const LineManager& lineManager) : lineManager_(lineManager) {}

  void setHighlightedRanges(HighlightedRangeList ranges);
  // The same without a copy: the list is shared with its owner, who changes it no more.
  void shareHighlightedRanges(std::shared_ptr<const HighlightedRangeList> ranges);
  const HighlightedRangeList& highlightedRanges() const { return *ranges_; }
  // The parts that fall on a line (its line break included), in line-local
  // UTF-16 units, in the order of the list.
  std::vector<HighlightedRange> highlightedRanges(std::size_t lineIndex) const;
  // The same into `parts`, which keeps its room from line to line.
  void highlightedRanges(std::size_t lineIndex, std::vector<HighlightedRange>& parts) const;

  // Ranges looked at by the lookups of lines so far: what a layout pass costs.
  std::size_t rangeVisits() const { return rangeVisits_; }

 private:
  const LineManager& lineManager_;
  std::shared_ptr<const HighlightedRangeList> ranges_ = std::make_shared<HighlightedRangeList>();
  HighlightedRangeIndex index_;
  mutable std::size_t rangeVisits_ = 0;
  mutable std::vector<std::size_t> meeting_;  // kept between lines, so a line allocates only its parts
};

}  // namespace codeeditor
