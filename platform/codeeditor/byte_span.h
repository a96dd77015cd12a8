#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <vector>

namespace codeeditor {

// A stretch of bytes, [start, end).
struct ByteSpan {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool operator==(const ByteSpan&) const = default;
};

// Whether the spans overlap or meet end to start.
constexpr bool touches(ByteSpan a, ByteSpan b) { return a.start <= b.end && b.start <= a.end; }
// The smallest span holding both.
ByteSpan covering(ByteSpan a, ByteSpan b);
// From the first span's start to the last one's end: the spans must be in text order.
ByteSpan hull(const std::vector<ByteSpan>& spans);
// Sorted, with overlapping and touching spans joined.
std::vector<ByteSpan> joined(std::vector<ByteSpan> spans);

// Where a position of the text before `edit` lies after it; positions inside
// the replaced bytes widen to the whole new stretch: a start to its start, an end to its end.
std::uint32_t movedStart(std::uint32_t byte, const TSInputEdit& edit);
std::uint32_t movedEnd(std::uint32_t byte, const TSInputEdit& edit);
ByteSpan moved(ByteSpan span, const TSInputEdit& edit);
// The same for a range, its points included.
TSRange moved(const TSRange& range, const TSInputEdit& edit);

ByteSpan spanOf(const TSRange& range);
std::vector<ByteSpan> spansOf(const std::vector<TSRange>& ranges);

}  // namespace codeeditor
