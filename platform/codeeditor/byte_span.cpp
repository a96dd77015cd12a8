/*
 * Does arithmetic on byte spans: covering, joining, and carrying spans and tree-sitter ranges
 * across an edit. Positions after the replaced bytes shift by the edit's change in length, while
 * positions inside those bytes widen to the new bytes.
 */
#include "platform/codeeditor/byte_span.h"

#include <algorithm>

namespace codeeditor {
namespace {

// Moves a point that lies at or after the old end. On a later row only the row shifts; on the old
// end's row the column shifts as well. For example, old end (2,5), new end (3,1) and point (2,8)
// give (3,4).
TSPoint movedPoint(TSPoint point, const TSInputEdit& edit) {
  if (point.row != edit.old_end_point.row)
    return {point.row - edit.old_end_point.row + edit.new_end_point.row, point.column};
  return {edit.new_end_point.row, point.column - edit.old_end_point.column + edit.new_end_point.column};
}

}  // namespace

ByteSpan covering(ByteSpan a, ByteSpan b) { return {std::min(a.start, b.start), std::max(a.end, b.end)}; }

ByteSpan hull(const std::vector<ByteSpan>& spans) {
  if (spans.empty()) return {};
  return {spans.front().start, spans.back().end};
}

std::vector<ByteSpan> joined(std::vector<ByteSpan> spans) {
  // Sorting by start lets one pass fold each span into the last output span it reaches.
  std::sort(spans.begin(), spans.end(), [](const ByteSpan& a, const ByteSpan& b) { return a.start < b.start; });
  std::vector<ByteSpan> out;
  for (const auto& span : spans) {
    if (!out.empty() && span.start <= out.back().end) {
      out.back().end = std::max(out.back().end, span.end);
    } else {
      out.push_back(span);
    }
  }
  return out;
}

std::uint32_t movedStart(std::uint32_t byte, const TSInputEdit& edit) {
  if (byte >= edit.old_end_byte) return byte - edit.old_end_byte + edit.new_end_byte;
  // Example edit at 10, replacing up to 20 with bytes up to 14: 5 stays 5, 15 becomes 10, and 25
  // becomes 19.
  return std::min(byte, edit.start_byte);
}

std::uint32_t movedEnd(std::uint32_t byte, const TSInputEdit& edit) {
  if (byte >= edit.old_end_byte) return byte - edit.old_end_byte + edit.new_end_byte;
  // Under the same edit, an end at 15 becomes 14, and an end at exactly 10 stays 10.
  return byte > edit.start_byte ? edit.new_end_byte : byte;
}

ByteSpan moved(ByteSpan span, const TSInputEdit& edit) {
  return {movedStart(span.start, edit), movedEnd(span.end, edit)};
}

TSRange moved(const TSRange& range, const TSInputEdit& edit) {
  auto point = [&](std::uint32_t byte, TSPoint at, TSPoint inside) {
    if (byte >= edit.old_end_byte) return movedPoint(at, edit);
    return byte > edit.start_byte ? inside : at;
  };
  return {point(range.start_byte, range.start_point, edit.start_point),
          point(range.end_byte, range.end_point, edit.new_end_point), movedStart(range.start_byte, edit),
          movedEnd(range.end_byte, edit)};
}

ByteSpan spanOf(const TSRange& range) { return {range.start_byte, range.end_byte}; }

std::vector<ByteSpan> spansOf(const std::vector<TSRange>& ranges) {
  std::vector<ByteSpan> spans;
  spans.reserve(ranges.size());
  for (const auto& range : ranges) spans.push_back(spanOf(range));
  return spans;
}

}  // namespace codeeditor
