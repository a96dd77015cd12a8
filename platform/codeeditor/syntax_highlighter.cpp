#include "platform/codeeditor/syntax_highlighter.h"

#include <algorithm>

#include "platform/codeeditor/capture_painter.h"
#include "platform/codeeditor/pattern_reach.h"

namespace codeeditor {
namespace {

// Sorted, with overlapping and touching spans joined and empty ones dropped.
std::vector<ByteSpan> joined(std::vector<ByteSpan> spans, std::uint32_t length) {
  for (auto& span : spans) {
    span.end = std::min(span.end, length);
    span.start = std::min(span.start, span.end);
  }
  std::erase_if(spans, [](const ByteSpan& span) { return span.start == span.end; });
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

}  // namespace

SyntaxHighlighter::SyntaxHighlighter() : styles_(nullptr), parser_(ts_parser_new()) {}

void SyntaxHighlighter::install(const EditorState& state) {
  layers_ = state.syntaxLayers().copy();
  styles_ = state.styleTable();
  map_ = HighlightMap(highlightSegments(state.text(), state.highlightRuns()));
  lastRepaint_.clear();
}

void SyntaxHighlighter::applyEdit(const TSInputEdit& edit, const TextStorage& text) {
  lastRepaint_.clear();
  std::uint32_t inserted = edit.new_end_byte - edit.start_byte;
  map_.replace({edit.start_byte}, {edit.old_end_byte}, {{inserted, HighlightSegment::kUnstyled}});
  if (!layers_.root()) return;

  std::vector<ByteSpan> spans = layers_.applyEdit(edit, text, parser_.get());
  CapturePainter painter(text, styles_);
  // The characters on both sides of the edit, and every capture holding them:
  // their text changed, so their matches may have too.
  ByteSpan around{edit.start_byte > 0 ? edit.start_byte - 1 : 0, edit.new_end_byte + 1};
  spans.push_back(around);
  spans.push_back(patternReach(layers_, around));
  for (const auto& span : joined(std::move(spans), text.byteLength())) {
    std::vector<HighlightSegment> segments = painter.paint(layers_, span);
    ByteSpan changed = changedPart(span, segments);
    if (changed.start == changed.end) continue;
    map_.replace({span.start}, {span.end}, segments);
    lastRepaint_.push_back(changed);
  }
}

ByteSpan SyntaxHighlighter::changedPart(ByteSpan span, const std::vector<HighlightSegment>& segments) const {
  // The style of each byte as a sorted list of boundaries, old and new side by side.
  std::vector<HighlightSegment> old;
  map_.forEachSegment({span.start}, {span.end}, [&](ByteOffset start, const HighlightSegment& segment) {
    std::uint32_t from = std::max(start.value, span.start);
    std::uint32_t to = std::min(start.value + segment.bytes, span.end);
    old.push_back({to - from, segment.style});
  });
  auto firstDifference = [](auto begin, auto end, auto otherBegin, auto otherEnd) {
    std::uint32_t at = 0;
    std::uint32_t a = begin == end ? 0 : begin->bytes;
    std::uint32_t b = otherBegin == otherEnd ? 0 : otherBegin->bytes;
    while (begin != end && otherBegin != otherEnd) {
      if (begin->style != otherBegin->style) return at;
      std::uint32_t step = std::min(a, b);
      at += step;
      a -= step;
      b -= step;
      if (a == 0 && ++begin != end) a = begin->bytes;
      if (b == 0 && ++otherBegin != otherEnd) b = otherBegin->bytes;
    }
    return at;
  };
  std::uint32_t length = span.end - span.start;
  std::uint32_t head = firstDifference(old.begin(), old.end(), segments.begin(), segments.end());
  if (head >= length) return {span.end, span.end};
  std::uint32_t tail = firstDifference(old.rbegin(), old.rend(), segments.rbegin(), segments.rend());
  return {span.start + head, span.end - std::min(tail, length - head)};
}

std::vector<HighlightRun> SyntaxHighlighter::runs(const TextStorage& text) const {
  return highlightRuns(text, [&](auto visit) { map_.forEachSegment({0}, {map_.byteLength()}, visit); });
}

}  // namespace codeeditor
