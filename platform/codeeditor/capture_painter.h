#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/codeeditor/highlight_map.h"
#include "platform/codeeditor/highlight_style.h"
#include "platform/codeeditor/query_pieces.h"
#include "platform/codeeditor/query_predicates.h"
#include "platform/codeeditor/syntax_layers.h"
#include "platform/codeeditor/text_source.h"

namespace codeeditor {

// Decides, for every byte of a stretch of text, which capture draws it.
//
// Overlaps: the innermost capture wins (the one whose node starts last, and of
// two starting together the shorter); for the same node, the later pattern
// wins, which is the order the shipped queries are written for. Injected
// languages draw over their host. Captures the style table does not draw
// never hide an outer capture. A stretch is painted from every capture that
// overlaps it, so painting part of a text gives what painting all of it gives there.
class CapturePainter {
 public:
  // Captures are painted a batch at a time, to bound the memory they take;
  // the batch's size changes nothing in the result.
  static constexpr std::size_t kDefaultPaintBatch = 4096;

  CapturePainter(const TextSource& text, HighlightStyleTable& styles, std::size_t paintBatch = kDefaultPaintBatch);

  // The styles of the bytes of `span`, as segments tiling it.
  std::vector<HighlightSegment> paint(const SyntaxLayers& layers, ByteSpan span);
  // The same in two steps, for a stretch too long to copy: paint it, then
  // hand its segments to `visit(ByteOffset start, const HighlightSegment&)`
  // in order, as often as needed.
  void paintSpan(const SyntaxLayers& layers, ByteSpan span);
  template <typename Visit>
  void forEachPaintedSegment(Visit visit) const {
    HighlightSegment segment;
    std::uint32_t start = painted_.start;
    for (std::uint16_t style : paintByByte_) {
      if (segment.bytes > 0 && segment.style != style) {
        visit(ByteOffset{start}, segment);
        start += segment.bytes;
        segment.bytes = 0;
      }
      segment.style = style;
      ++segment.bytes;
    }
    if (segment.bytes > 0) visit(ByteOffset{start}, segment);
  }

 private:
  void paintHighlights(const TreeSitterQuery& query, TSNode root, ByteSpan span);
  void paintPiece(const TreeSitterQuery& query, TSQueryCursor* cursor, const QueryPiece& piece);
  // The style of each of the query's captures, looked up once per painter.
  const std::vector<std::uint16_t>& stylesOf(const TreeSitterQuery& query);

  const TextSource& text_;
  HighlightStyleTable& styles_;
  std::size_t paintBatch_;
  ByteSpan painted_;
  std::vector<std::uint16_t> paintByByte_;  // for the span last painted
  RegexScratch scratch_;
  std::unordered_map<const TreeSitterQuery*, std::vector<std::uint16_t>> stylesByQuery_;
};

}  // namespace codeeditor
