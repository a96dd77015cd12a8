/*
 * Keeps the style of every byte as segments grouped into chunks of a balanced tree, and turns
 * UTF-16 runs into such segments. Segments enter through append, so none is empty and neighbours
 * built together never share a style. An edit rebuilds only the chunks it touches, repacks them
 * and splices them back.
 */
#include "platform/codeeditor/highlight_map.h"

#include <algorithm>

#include "platform/codeeditor/highlight_run.h"
#include "platform/codeeditor/utf8_units.h"

namespace codeeditor {
namespace {

void append(std::vector<HighlightSegment>& out, HighlightSegment segment) {
  if (segment.bytes == 0) return;
  if (!out.empty() && out.back().style == segment.style) {
    out.back().bytes += segment.bytes;
  } else {
    out.push_back(segment);
  }
}

}  // namespace

HighlightMap::Summary HighlightMap::Chunk::summary() const {
  Summary summary;
  for (const auto& segment : segments) summary.bytes += segment.bytes;
  return summary;
}

HighlightMap::HighlightMap(std::vector<HighlightSegment> segments) {
  std::vector<HighlightSegment> joined;
  for (const auto& segment : segments) append(joined, segment);
  chunks_.splice(0, 0, pack(joined));
}

// Makes the fewest chunks of at most kMaxSegmentsPerChunk and evens out their sizes: 130 segments
// make 3 pieces, holding 44, 44 and 42.
std::vector<HighlightMap::Chunk> HighlightMap::pack(const std::vector<HighlightSegment>& segments) {
  std::vector<Chunk> chunks;
  if (segments.empty()) return chunks;
  std::size_t pieces = (segments.size() + kMaxSegmentsPerChunk - 1) / kMaxSegmentsPerChunk;
  std::size_t target = (segments.size() + pieces - 1) / pieces;
  for (std::size_t start = 0; start < segments.size(); start += target) {
    auto end = segments.begin() + static_cast<std::ptrdiff_t>(std::min(segments.size(), start + target));
    chunks.push_back({std::vector<HighlightSegment>(segments.begin() + static_cast<std::ptrdiff_t>(start), end)});
  }
  return chunks;
}

void HighlightMap::replace(ByteOffset from, ByteOffset to, const std::vector<HighlightSegment>& segments) {
  std::uint32_t total = byteLength();
  std::uint32_t start = std::min(from.value, total);
  std::uint32_t end = std::clamp(to.value, start, total);
  std::size_t first = 0;
  std::size_t last = 0;
  std::uint32_t position = 0;
  if (chunks_.size() > 0) {
    auto holding = [&](std::uint32_t at) {
      // Finds the chunk whose running total passes `at`; the `== total` test lets an offset at the
      // very end land on the last chunk.
      return chunks_.find([&](const Summary& s) { return s.bytes > at || s.bytes == total; });
    };
    auto found = holding(start);
    first = found.first;
    position = found.second.bytes;
    // The index is exclusive: one past the chunk holding the last replaced byte, or one past the
    // start chunk when nothing is removed.
    last = (end > start ? holding(end - 1).first : first) + 1;
  }
  std::vector<HighlightSegment> out;
  bool inserted = false;
  auto insertNew = [&] {
    for (const auto& segment : segments) append(out, segment);
    inserted = true;
  };
  // Keeps each segment's part before start and after end, and inserts the new segments once: [5
  // A][5 B] with [3,7) replaced by [2 C] gives 3 A, 2 C, 3 B.
  for (std::size_t index = first; index < last; ++index) {
    for (const auto& segment : chunks_.at(index).segments) {
      std::uint32_t segmentEnd = position + segment.bytes;
      if (position < start) append(out, {std::min(segmentEnd, start) - position, segment.style});
      if (!inserted && segmentEnd >= start) insertNew();
      if (segmentEnd > end) append(out, {segmentEnd - std::max(position, end), segment.style});
      position = segmentEnd;
    }
  }
  // With no chunks the loop visits nothing, yet the new segments still go in.
  if (!inserted) insertNew();
  chunks_.splice(first, last, pack(out));
}

// Runs must come in order, as the byte cursor never moves back; gaps before, between and after
// runs become unstyled segments.
std::vector<HighlightSegment> highlightSegments(std::string_view text, const std::vector<HighlightRun>& runs) {
  std::vector<HighlightSegment> segments;
  std::uint32_t byte = 0;
  std::uint32_t utf16 = 0;
  // The byte where the character at UTF-16 offset `target` (or the text's end) starts.
  auto advanceTo = [&](std::uint32_t target) {
    while (byte < text.size()) {
      if (!utf8::isContinuation(text[byte])) {
        if (utf16 >= target) break;
        utf16 += utf8::utf16Units(text[byte]);
      }
      ++byte;
    }
    return byte;
  };
  for (const auto& run : runs) {
    std::uint32_t start = byte;
    std::uint32_t runStart = advanceTo(run.range.location.value);
    if (runStart > start) append(segments, {runStart - start, HighlightSegment::kUnstyled});
    std::uint32_t runEnd = advanceTo(run.range.end().value);
    append(segments, {runEnd - runStart, run.style});
  }
  std::uint32_t start = byte;
  append(segments, {static_cast<std::uint32_t>(text.size()) - start, HighlightSegment::kUnstyled});
  return segments;
}

}  // namespace codeeditor
