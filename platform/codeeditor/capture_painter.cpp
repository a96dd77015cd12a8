/*
 * Paints each byte of a span with a style taken from the highlight captures of every syntax layer
 * reaching it. paintSpan resets a per-byte style array and runs each layer's highlights query over
 * pieces of the span. Within each piece a CaptureSweep writes the winning style into the array.
 * paint and forEachPaintedSegment then read the array back as runs of equal style.
 */
#include "platform/codeeditor/capture_painter.h"

#include <algorithm>

#include "platform/codeeditor/capture_sweep.h"
#include "platform/codeeditor/pattern_reach.h"
#include "platform/codeeditor/query_pieces.h"
#include "platform/codeeditor/tree_sitter_owners.h"

namespace codeeditor {
namespace {

constexpr std::uint16_t kUnstyled = HighlightSegment::kUnstyled;
}  // namespace

CapturePainter::CapturePainter(const TextSource& text, HighlightStyleTable& styles, std::size_t paintBatch)
    : text_(text), styles_(styles), paintBatch_(std::max<std::size_t>(paintBatch, 1)) {}

const std::vector<std::uint16_t>& CapturePainter::stylesOf(const TreeSitterQuery& query) {
  // Keyed by the query's address, so each query's capture names are resolved into styles only
  // once.
  auto [it, added] = stylesByQuery_.try_emplace(&query);
  if (added) {
    it->second.resize(ts_query_capture_count(query.raw()));
    for (std::uint32_t i = 0; i < it->second.size(); ++i) it->second[i] = styles_.styleFor(query.captureName(i));
  }
  return it->second;
}

void CapturePainter::paintSpan(const SyntaxLayers& layers, ByteSpan span) {
  painted_ = span;
  // Every byte starts unstyled; an empty or reversed span gives an empty array.
  paintByByte_.assign(span.end > span.start ? span.end - span.start : 0, kUnstyled);
  layers.forEachLayerReaching(span, [&](const SyntaxLayer& layer) {
    if (layer.tree && layer.language->highlightsQuery) {
      paintHighlights(*layer.language->highlightsQuery, ts_tree_root_node(layer.tree.get()), span);
    }
  });
}

std::vector<HighlightSegment> CapturePainter::paint(const SyntaxLayers& layers, ByteSpan span) {
  paintSpan(layers, span);
  std::vector<HighlightSegment> segments;
  forEachPaintedSegment([&](ByteOffset, const HighlightSegment& segment) { segments.push_back(segment); });
  return segments;
}

void CapturePainter::paintHighlights(const TreeSitterQuery& query, TSNode root, ByteSpan span) {
  QueryCursorOwner cursor(ts_query_cursor_new());
  for (const QueryPiece& piece : queryPieces(queryStart(root, span), span)) paintPiece(query, cursor.get(), piece);
}

void CapturePainter::paintPiece(const TreeSitterQuery& query, TSQueryCursor* cursor, const QueryPiece& piece) {
  const std::vector<std::uint16_t>& idByCapture = stylesOf(query);
  ts_query_cursor_set_byte_range(cursor, piece.span.start, piece.span.end);
  ts_query_cursor_exec(cursor, query.raw(), piece.start);

  // Captures arrive in order of their start, so those that start before the
  // latest one are complete and can be painted without waiting for the rest.
  std::span<std::uint16_t> styles(paintByByte_);
  // The sweep sees only this piece's slice of the array, offset from the painted span's start.
  CaptureSweep sweep(styles.subspan(piece.span.start - painted_.start, piece.span.end - piece.span.start), piece.span);
  std::vector<PaintedCapture> pending;
  auto paintPending = [&] {
    std::stable_sort(pending.begin(), pending.end(), paintsBefore);
    for (const auto& capture : pending) sweep.add(capture);
    pending.clear();
  };

  TSQueryMatch match;
  std::uint32_t captureIndex = 0;
  while (ts_query_cursor_next_capture(cursor, &match, &captureIndex)) {
    // Removing a match that fails its predicates stops the cursor from returning its other
    // captures.
    if (!matchSatisfiesPredicates(query.predicates(match.pattern_index), match, text_, scratch_)) {
      ts_query_cursor_remove_match(cursor, match.id);
      continue;
    }
    const TSQueryCapture& capture = match.captures[captureIndex];
    std::uint16_t id = idByCapture[capture.index];
    // Undrawn captures never open, so they cannot hide an outer capture.
    if (id == kUnstyled) continue;
    std::uint32_t start = ts_node_start_byte(capture.node);
    // Flushes only when the new capture starts after the last pending one, so captures sharing a
    // start are sorted together even past the batch size.
    if (pending.size() >= paintBatch_ && pending.back().start < start) paintPending();
    pending.push_back({start, ts_node_end_byte(capture.node), match.pattern_index, id});
  }
  paintPending();
  sweep.finish();
}

}  // namespace codeeditor
