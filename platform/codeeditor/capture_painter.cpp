#include "platform/codeeditor/capture_painter.h"

#include <algorithm>

#include "platform/codeeditor/pattern_reach.h"
#include "platform/codeeditor/tree_sitter_owners.h"

namespace codeeditor {
namespace {

struct PaintOp {
  std::uint32_t start;
  std::uint32_t end;
  std::uint16_t pattern;
  std::uint16_t id;
};

constexpr std::uint16_t kUnstyled = HighlightSegment::kUnstyled;
}  // namespace

CapturePainter::CapturePainter(const TextSource& text, HighlightStyleTable& styles, std::size_t paintBatch)
    : text_(text), styles_(styles), paintBatch_(std::max<std::size_t>(paintBatch, 1)) {}

const std::vector<std::uint16_t>& CapturePainter::stylesOf(const TreeSitterQuery& query) {
  auto [it, added] = stylesByQuery_.try_emplace(&query);
  if (added) {
    it->second.resize(ts_query_capture_count(query.raw()));
    for (std::uint32_t i = 0; i < it->second.size(); ++i) it->second[i] = styles_.styleFor(query.captureName(i));
  }
  return it->second;
}

void CapturePainter::paintSpan(const SyntaxLayers& layers, ByteSpan span) {
  painted_ = span;
  paintByByte_.assign(span.end > span.start ? span.end - span.start : 0, kUnstyled);
  layers.forEachLayer([&](const SyntaxLayer& layer) {
    if (layer.tree && layer.language->highlightsQuery && layer.reaches(span)) {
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
  const std::vector<std::uint16_t>& idByCapture = stylesOf(query);
  QueryCursorOwner cursor(ts_query_cursor_new());
  ts_query_cursor_set_byte_range(cursor.get(), span.start, span.end);
  ts_query_cursor_exec(cursor.get(), query.raw(), queryStart(root, span));

  // Captures arrive in order of their start, so everything that starts before
  // the latest one can be painted without waiting for the rest of the text.
  std::vector<PaintOp> pending;
  auto paintBefore = [&](std::uint32_t boundary) {
    auto ready = std::partition(pending.begin(), pending.end(), [&](const PaintOp& op) { return op.start < boundary; });
    std::sort(pending.begin(), ready, [](const PaintOp& a, const PaintOp& b) {
      if (a.start != b.start) return a.start < b.start;
      if (a.end != b.end) return a.end > b.end;
      return a.pattern < b.pattern;
    });
    for (auto op = pending.begin(); op != ready; ++op) {
      std::uint32_t start = std::max(op->start, span.start);
      std::uint32_t end = std::min(op->end, span.end);
      if (start < end) {
        std::fill(paintByByte_.begin() + (start - span.start), paintByByte_.begin() + (end - span.start), op->id);
      }
    }
    pending.erase(pending.begin(), ready);
  };

  TSQueryMatch match;
  std::uint32_t captureIndex = 0;
  while (ts_query_cursor_next_capture(cursor.get(), &match, &captureIndex)) {
    if (!matchSatisfiesPredicates(query.predicates(match.pattern_index), match, text_, scratch_)) {
      ts_query_cursor_remove_match(cursor.get(), match.id);
      continue;
    }
    const TSQueryCapture& capture = match.captures[captureIndex];
    std::uint16_t id = idByCapture[capture.index];
    if (id == kUnstyled) continue;
    std::uint32_t start = ts_node_start_byte(capture.node);
    if (pending.size() >= paintBatch_) paintBefore(start);
    pending.push_back({start, ts_node_end_byte(capture.node), match.pattern_index, id});
  }
  paintBefore(UINT32_MAX);
}

}  // namespace codeeditor
