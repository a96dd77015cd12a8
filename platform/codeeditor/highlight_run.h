#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/codeeditor/highlight_map.h"
#include "platform/codeeditor/text_offsets.h"
#include "platform/codeeditor/text_source.h"
#include "platform/codeeditor/text_storage.h"

namespace codeeditor {

// A stretch of text drawn in one style: the index of its capture name's style.
struct HighlightRun {
  Utf16Range range;
  std::uint16_t style = 0;
  bool operator==(const HighlightRun&) const = default;
};

// The runs of styled segments that tile `text` from its start, in UTF-16
// units: a character belongs to the segment of its first byte; adjacent runs
// of one style are joined. `forEachSegment(visit)` calls
// `visit(ByteOffset start, const HighlightSegment&)` in text order; it is
// called twice, to count the runs and then to make them.
template <typename ForEachSegment>
std::vector<HighlightRun> highlightRuns(const TextSource& text, ForEachSegment forEachSegment) {
  std::vector<HighlightRun> runs;
  std::size_t count = 0;
  for (bool counting : {true, false}) {
    if (!counting) runs.reserve(count);
    std::optional<HighlightRun> open;
    std::uint32_t utf16 = 0;
    std::string buffer;
    auto close = [&] {
      if (!open) return;
      if (counting) {
        ++count;
      } else {
        runs.push_back(*open);
      }
      open.reset();
    };
    forEachSegment([&](ByteOffset start, const HighlightSegment& segment) {
      std::uint32_t units = summarize(text.bytes(start.value, start.value + segment.bytes, buffer)).utf16;
      if (segment.style != HighlightSegment::kUnstyled && units > 0) {
        if (open && open->style == segment.style && open->range.end().value == utf16) {
          open->range.length += units;
        } else {
          close();
          open = HighlightRun{{{utf16}, units}, segment.style};
        }
      } else if (units > 0) {
        close();
      }
      utf16 += units;
    });
    close();
  }
  return runs;
}

// The same for segments held in a list.
inline std::vector<HighlightRun> highlightRuns(const TextSource& text, const std::vector<HighlightSegment>& segments) {
  return highlightRuns(text, [&](auto visit) {
    std::uint32_t start = 0;
    for (const auto& segment : segments) {
      visit(ByteOffset{start}, segment);
      start += segment.bytes;
    }
  });
}

// The other way round: segments tiling `text` from runs in UTF-16 units.
std::vector<HighlightSegment> highlightSegments(std::string_view text, const std::vector<HighlightRun>& runs);

}  // namespace codeeditor
