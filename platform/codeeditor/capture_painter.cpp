#include "platform/codeeditor/capture_painter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace codeeditor {
namespace {

struct TreeDeleter {
  void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};
struct CursorDeleter {
  void operator()(TSQueryCursor* cursor) const { ts_query_cursor_delete(cursor); }
};
using CursorOwner = std::unique_ptr<TSQueryCursor, CursorDeleter>;

struct PaintOp {
  std::uint32_t start;
  std::uint32_t end;
  std::uint16_t pattern;
  std::uint16_t id;
};

TSRange rangeOf(TSNode node) {
  return {ts_node_start_point(node), ts_node_end_point(node), ts_node_start_byte(node), ts_node_end_byte(node)};
}

// The node's text, less its children's unless they belong to the injection.
void appendContentRanges(TSNode node, bool includeChildren, std::vector<TSRange>& out) {
  TSRange whole = rangeOf(node);
  if (includeChildren || ts_node_child_count(node) == 0) {
    if (whole.end_byte > whole.start_byte) out.push_back(whole);
    return;
  }
  TSRange gap{whole.start_point, {}, whole.start_byte, 0};
  for (std::uint32_t i = 0, n = ts_node_child_count(node); i <= n; ++i) {
    TSRange next = i < n ? rangeOf(ts_node_child(node, i))
                         : TSRange{whole.end_point, whole.end_point, whole.end_byte, whole.end_byte};
    gap.end_point = next.start_point;
    gap.end_byte = next.start_byte;
    if (gap.end_byte > gap.start_byte) out.push_back(gap);
    gap.start_point = next.end_point;
    gap.start_byte = next.end_byte;
  }
}

struct Injection {
  std::shared_ptr<const TreeSitterLanguage> language;
  std::vector<TSRange> ranges;
};

}  // namespace

CapturePainter::CapturePainter(std::string_view text, DrawsCapture drawsCapture, std::size_t paintBatch)
    : text_(text),
      drawsCapture_(std::move(drawsCapture)),
      paintBatch_(std::max<std::size_t>(paintBatch, 1)),
      paintByByte_(text.size(), kUnpainted),
      parser_(ts_parser_new()) {}

void CapturePainter::paint(const TreeSitterLanguage& language, const LanguageProvider* provider) {
  paintLayer(language, provider, {}, 0);
}

void CapturePainter::paintLayer(const TreeSitterLanguage& language, const LanguageProvider* provider,
                                const std::vector<TSRange>& includedRanges, int depth) {
  // One parser serves every layer: each parse is over before the next begins.
  TSParser* parser = parser_.get();
  if (!parser || !language.grammar || !ts_parser_set_language(parser, language.grammar)) return;
  if (!ts_parser_set_included_ranges(parser, includedRanges.empty() ? nullptr : includedRanges.data(),
                                     static_cast<std::uint32_t>(includedRanges.size()))) {
    return;
  }
  std::unique_ptr<TSTree, TreeDeleter> tree(
      ts_parser_parse_string(parser, nullptr, text_.data(), static_cast<std::uint32_t>(text_.size())));
  if (!tree) return;
  TSNode root = ts_tree_root_node(tree.get());
  if (language.highlightsQuery) paintHighlights(*language.highlightsQuery, root);
  if (language.injectionsQuery && provider && depth < kMaxInjectionDepth) {
    paintInjections(*language.injectionsQuery, root, *provider, depth);
  }
}

void CapturePainter::paintHighlights(const TreeSitterQuery& query, TSNode root) {
  std::vector<std::uint16_t> idByCapture(ts_query_capture_count(query.raw()));
  for (std::uint32_t i = 0; i < idByCapture.size(); ++i) idByCapture[i] = idForCapture(query.captureName(i));
  CursorOwner cursor(ts_query_cursor_new());
  ts_query_cursor_exec(cursor.get(), query.raw(), root);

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
      std::uint32_t end = std::min<std::uint32_t>(op->end, paintByByte_.size());
      if (op->start < end) std::fill(paintByByte_.begin() + op->start, paintByByte_.begin() + end, op->id);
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
    if (id == kUnpainted) continue;
    std::uint32_t start = ts_node_start_byte(capture.node);
    if (pending.size() >= paintBatch_) paintBefore(start);
    pending.push_back({start, ts_node_end_byte(capture.node), match.pattern_index, id});
  }
  paintBefore(UINT32_MAX);
}

void CapturePainter::paintInjections(const TreeSitterQuery& query, TSNode root, const LanguageProvider& provider,
                                     int depth) {
  CursorOwner cursor(ts_query_cursor_new());
  ts_query_cursor_exec(cursor.get(), query.raw(), root);
  std::vector<Injection> separate;
  std::map<std::pair<std::uint32_t, std::string>, Injection> combined;  // by pattern and language name
  TSQueryMatch match;
  while (ts_query_cursor_next_match(cursor.get(), &match)) {
    const auto& predicates = query.predicates(match.pattern_index);
    if (!matchSatisfiesPredicates(predicates, match, text_, scratch_)) continue;
    std::optional<std::string> name;
    if (auto it = predicates.properties.find("injection.language"); it != predicates.properties.end())
      name = it->second;
    std::vector<TSNode> contents;
    for (std::uint16_t i = 0; i < match.capture_count; ++i) {
      std::string_view capture = query.captureName(match.captures[i].index);
      TSNode node = match.captures[i].node;
      if (capture == "injection.content") {
        contents.push_back(node);
      } else if (capture == "injection.language" && !name) {
        std::uint32_t start = std::min<std::uint32_t>(ts_node_start_byte(node), text_.size());
        std::uint32_t end = std::clamp<std::uint32_t>(ts_node_end_byte(node), start, text_.size());
        name = std::string(text_.substr(start, end - start));
      }
    }
    if (!name || contents.empty()) continue;
    bool includeChildren = predicates.properties.contains("injection.include-children");
    bool isCombined = predicates.properties.contains("injection.combined");
    Injection* target = nullptr;
    if (isCombined) {
      auto key = std::make_pair(match.pattern_index, *name);
      auto it = combined.find(key);
      if (it == combined.end()) {
        auto language = provider.languageForInjection(*name);
        if (!language) continue;
        it = combined.emplace(key, Injection{std::move(language), {}}).first;
      }
      target = &it->second;
    } else {
      auto language = provider.languageForInjection(*name);
      if (!language) continue;
      separate.push_back({std::move(language), {}});
      target = &separate.back();
    }
    for (TSNode node : contents) appendContentRanges(node, includeChildren, target->ranges);
  }
  for (auto& [key, injection] : combined) separate.push_back(std::move(injection));
  for (auto& injection : separate) {
    std::sort(injection.ranges.begin(), injection.ranges.end(),
              [](const TSRange& a, const TSRange& b) { return a.start_byte < b.start_byte; });
    if (injection.ranges.empty()) continue;
    paintLayer(*injection.language, &provider, injection.ranges, depth + 1);
  }
}

std::uint16_t CapturePainter::idForCapture(std::string_view name) {
  std::string key(name);
  if (auto it = idByName_.find(key); it != idByName_.end()) return it->second;
  std::uint16_t id = kUnpainted;
  if (!name.starts_with('_') && drawsCapture_(name) && names_.size() < kUnpainted) {
    id = static_cast<std::uint16_t>(names_.size());
    names_.push_back(key);
  }
  idByName_.emplace(std::move(key), id);
  return id;
}

template <typename Visit>
void CapturePainter::forEachRun(Visit visit) const {
  std::uint32_t utf16 = 0;
  std::optional<HighlightRun> open;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    auto byte = static_cast<unsigned char>(text_[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte belongs to its lead's character
    std::uint32_t units = byte >= 0xF0 ? 2 : 1;
    std::uint16_t id = paintByByte_[i];
    if (open && (open->style != id || open->range.end().value != utf16)) {
      visit(*open);
      open.reset();
    }
    if (id != kUnpainted) {
      if (open) {
        open->range.length += units;
      } else {
        open = HighlightRun{{{utf16}, units}, id};
      }
    }
    utf16 += units;
  }
  if (open) visit(*open);
}

std::vector<HighlightRun> CapturePainter::runs() const {
  std::size_t count = 0;
  forEachRun([&](const HighlightRun&) { ++count; });
  std::vector<HighlightRun> runs;
  runs.reserve(count);
  forEachRun([&](const HighlightRun& run) { runs.push_back(run); });
  return runs;
}

}  // namespace codeeditor
