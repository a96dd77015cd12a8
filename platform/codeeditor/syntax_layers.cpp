#include "platform/codeeditor/syntax_layers.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "platform/codeeditor/pattern_reach.h"
#include "platform/codeeditor/tree_diff.h"

namespace codeeditor {
namespace {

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

// The injections a layer's tree asks for, without trees, in painting order;
// with `within`, only those of matches reaching into it.
std::vector<SyntaxLayer> findInjections(const SyntaxLayer& host, const TextSource& text,
                                        const LanguageProvider& provider, std::optional<ByteSpan> within = {}) {
  std::vector<SyntaxLayer> separate;
  if (!host.tree || !host.language->injectionsQuery) return separate;
  const TreeSitterQuery& query = *host.language->injectionsQuery;
  QueryCursorOwner cursor(ts_query_cursor_new());
  TSNode root = ts_tree_root_node(host.tree.get());
  if (within) {
    ts_query_cursor_set_byte_range(cursor.get(), within->start, within->end);
    root = queryStart(root, *within);
  }
  ts_query_cursor_exec(cursor.get(), query.raw(), root);
  RegexScratch scratch;
  std::map<std::pair<std::uint32_t, std::string>, SyntaxLayer> combined;  // by pattern and language name
  TSQueryMatch match;
  while (ts_query_cursor_next_match(cursor.get(), &match)) {
    const auto& predicates = query.predicates(match.pattern_index);
    if (!matchSatisfiesPredicates(predicates, match, text, scratch)) continue;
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
        std::string buffer;
        name = std::string(text.bytes(ts_node_start_byte(node), ts_node_end_byte(node), buffer));
      }
    }
    if (!name || contents.empty()) continue;
    bool includeChildren = predicates.properties.contains("injection.include-children");
    bool isCombined = predicates.properties.contains("injection.combined");
    SyntaxLayer* target = nullptr;
    if (isCombined) {
      auto key = std::make_pair(match.pattern_index, *name);
      auto it = combined.find(key);
      if (it == combined.end()) {
        auto language = provider.languageForInjection(*name);
        if (!language) continue;
        SyntaxLayer layer;
        layer.language = std::move(language);
        layer.pattern = match.pattern_index;
        layer.languageName = *name;
        layer.combined = true;
        it = combined.emplace(key, std::move(layer)).first;
      }
      target = &it->second;
    } else {
      auto language = provider.languageForInjection(*name);
      if (!language) continue;
      separate.emplace_back();
      target = &separate.back();
      target->language = std::move(language);
      target->pattern = match.pattern_index;
      target->languageName = *name;
    }
    for (TSNode node : contents) appendContentRanges(node, includeChildren, target->includedRanges);
  }
  for (auto& [key, layer] : combined) separate.push_back(std::move(layer));
  std::erase_if(separate, [](const SyntaxLayer& layer) { return layer.includedRanges.empty(); });
  for (auto& layer : separate) {
    std::sort(layer.includedRanges.begin(), layer.includedRanges.end(),
              [](const TSRange& a, const TSRange& b) { return a.start_byte < b.start_byte; });
  }
  return separate;
}

TreeOwner parse(const SyntaxLayer& layer, const TextSource& text, TSParser* parser, const TSTree* oldTree) {
  if (!parser || !layer.language->grammar || !ts_parser_set_language(parser, layer.language->grammar)) return nullptr;
  const auto& ranges = layer.includedRanges;
  if (!ts_parser_set_included_ranges(parser, ranges.empty() ? nullptr : ranges.data(),
                                     static_cast<std::uint32_t>(ranges.size()))) {
    return nullptr;
  }
  return TreeOwner(ts_parser_parse(parser, oldTree, text.input()));
}

void appendSpans(const std::vector<TSRange>& ranges, std::vector<ByteSpan>& out) {
  for (const auto& range : ranges) out.push_back({range.start_byte, range.end_byte});
}

// Where a position of the old text lies in the new one; positions inside the
// replaced bytes widen to the whole new stretch.
std::uint32_t shiftStart(std::uint32_t byte, const TSInputEdit& edit) {
  if (byte >= edit.old_end_byte) return byte - edit.old_end_byte + edit.new_end_byte;
  return std::min(byte, edit.start_byte);
}
std::uint32_t shiftEnd(std::uint32_t byte, const TSInputEdit& edit) {
  if (byte >= edit.old_end_byte) return byte - edit.old_end_byte + edit.new_end_byte;
  return byte > edit.start_byte ? edit.new_end_byte : byte;
}

std::vector<ByteSpan> spansOf(const std::vector<TSRange>& ranges) {
  std::vector<ByteSpan> spans;
  appendSpans(ranges, spans);
  return spans;
}

// In text order.
ByteSpan hull(const std::vector<ByteSpan>& spans) {
  if (spans.empty()) return {};
  return {spans.front().start, spans.back().end};
}

// The stretches the edits since the last parse wrote, in text order.
using Edited = std::vector<ByteSpan>;

void build(SyntaxLayer& layer, const TextSource& text, const LanguageProvider* provider, TSParser* parser, int depth) {
  layer.tree = parse(layer, text, parser, nullptr);
  if (!provider || depth >= SyntaxLayers::kMaxInjectionDepth) return;
  layer.injections = findInjections(layer, text, *provider);
  for (auto& injection : layer.injections) build(injection, text, provider, parser, depth + 1);
}

// The differ needs only where the edits lie in the new text.
TSInputEdit asEdit(const Edited& edited) {
  ByteSpan all = hull(edited);
  TSInputEdit edit{};
  edit.start_byte = all.start;
  edit.old_end_byte = all.end;
  edit.new_end_byte = all.end;
  return edit;
}

void reparse(SyntaxLayer& layer, const Edited& edited, const TextSource& text, const LanguageProvider* provider,
             TSParser* parser, int depth, std::vector<ByteSpan>& changed);

bool hasCombinedInjections(const TreeSitterQuery& query) {
  for (std::uint32_t i = 0, n = ts_query_pattern_count(query.raw()); i < n; ++i) {
    if (query.predicates(i).properties.contains("injection.combined")) return true;
  }
  return false;
}

TSPoint shiftPoint(TSPoint point, const TSInputEdit& edit) {
  if (point.row != edit.old_end_point.row)
    return {point.row - edit.old_end_point.row + edit.new_end_point.row, point.column};
  return {edit.new_end_point.row, point.column - edit.old_end_point.column + edit.new_end_point.column};
}

TSRange shiftedRange(const TSRange& range, const TSInputEdit& edit) {
  auto point = [&](std::uint32_t byte, TSPoint at, TSPoint inside) {
    if (byte >= edit.old_end_byte) return shiftPoint(at, edit);
    return byte > edit.start_byte ? inside : at;
  };
  return {point(range.start_byte, range.start_point, edit.start_point),
          point(range.end_byte, range.end_point, edit.new_end_point), shiftStart(range.start_byte, edit),
          shiftEnd(range.end_byte, edit)};
}

// Moves a layer's tree and ranges, and its injections', with the text; a
// stretch the edit replaced is parsed again by the next reparse.
void editLayer(SyntaxLayer& layer, const TSInputEdit& edit) {
  auto& ranges = layer.includedRanges;
  if (!ranges.empty() && ranges.back().end_byte < edit.start_byte) return;
  for (auto& range : ranges) range = shiftedRange(range, edit);
  if (layer.tree) ts_tree_edit(layer.tree.get(), &edit);
  for (auto& injection : layer.injections) editLayer(injection, edit);
}

bool overlaps(ByteSpan a, ByteSpan b) { return a.start <= b.end && b.start <= a.end; }

// Takes over the trees of `previous` (with its ranges as they lie in the new
// text) for `injection`, found anew, and reparses it where the edit or its
// ranges changed it.
void reuse(SyntaxLayer& injection, SyntaxLayer&& previous, const std::vector<ByteSpan>& had, const Edited& edited,
           const TextSource& text, const LanguageProvider* provider, TSParser* parser, int depth,
           std::vector<ByteSpan>& changed) {
  std::vector<ByteSpan> spans;
  appendSpans(injection.includedRanges, spans);
  for (const auto& span : spans) {
    if (std::find(had.begin(), had.end(), span) == had.end()) changed.push_back(span);
  }
  for (const auto& span : had) {
    if (std::find(spans.begin(), spans.end(), span) == spans.end()) changed.push_back(span);
  }
  ByteSpan extent = hull(spans);
  bool touched =
      spans != had || std::any_of(edited.begin(), edited.end(), [&](ByteSpan span) { return overlaps(extent, span); });
  if (!touched) {
    // The same text in the same place: nothing to parse again.
    injection.tree = std::move(previous.tree);
    injection.injections = std::move(previous.injections);
    return;
  }
  injection.tree = std::move(previous.tree);
  injection.injections = std::move(previous.injections);
  reparse(injection, edited, text, provider, parser, depth + 1, changed);
}

// The same injection as before: same pattern and language, over the same stretch.
bool sameInjection(const SyntaxLayer& old, ByteSpan had, const SyntaxLayer& found, ByteSpan wanted) {
  return old.pattern == found.pattern && old.languageName == found.languageName && old.combined == found.combined &&
         (found.combined || overlaps(had, wanted));
}

// Gives `injection` the trees of `previous[match]`, or builds it when `match` is none.
void adoptOrBuild(SyntaxLayer& injection, std::size_t match, std::vector<SyntaxLayer>& previous,
                  const std::vector<std::vector<ByteSpan>>& previousSpans, std::vector<bool>& reused,
                  const Edited& edited, const TextSource& text, const LanguageProvider* provider, TSParser* parser,
                  int depth, std::vector<ByteSpan>& changed) {
  if (match == previous.size()) {
    build(injection, text, provider, parser, depth + 1);
    appendSpans(injection.includedRanges, changed);
    return;
  }
  reused[match] = true;
  reuse(injection, std::move(previous[match]), previousSpans[match], edited, text, provider, parser, depth, changed);
}

// Finds the injections anew over the whole host tree, reusing the old trees where it can.
void refindAllInjections(SyntaxLayer& layer, const Edited& edited, const TextSource& text,
                         const LanguageProvider* provider, TSParser* parser, int depth,
                         std::vector<ByteSpan>& changed) {
  std::vector<SyntaxLayer> previous = std::move(layer.injections);
  std::vector<std::vector<ByteSpan>> previousSpans;
  for (const auto& injection : previous) previousSpans.push_back(spansOf(injection.includedRanges));
  std::vector<bool> reused(previous.size(), false);
  layer.injections = findInjections(layer, text, *provider);
  for (auto& injection : layer.injections) {
    std::vector<ByteSpan> spans;
    appendSpans(injection.includedRanges, spans);
    ByteSpan wanted = hull(spans);
    std::size_t match = previous.size();
    for (std::size_t i = 0; i < previous.size() && match == previous.size(); ++i) {
      if (!reused[i] && sameInjection(previous[i], hull(previousSpans[i]), injection, wanted)) match = i;
    }
    adoptOrBuild(injection, match, previous, previousSpans, reused, edited, text, provider, parser, depth, changed);
  }
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (!reused[i]) changed.insert(changed.end(), previousSpans[i].begin(), previousSpans[i].end());
  }
}

// Looks for injections only where the host tree changed (`hostChanges`, and
// the edit itself), as far as an injection pattern reaches from there; the
// injections elsewhere keep their trees and only move with the text.
void updateInjections(SyntaxLayer& layer, const TSTree* oldTree, const Edited& edited,
                      std::vector<ByteSpan> hostChanges, const TextSource& text, const LanguageProvider* provider,
                      TSParser* parser, int depth, std::vector<ByteSpan>& changed) {
  const TreeSitterQuery& query = *layer.language->injectionsQuery;
  hostChanges.insert(hostChanges.end(), edited.begin(), edited.end());
  std::vector<ByteSpan> regions;
  for (ByteSpan span : hostChanges) {
    for (const TSTree* tree : {oldTree, static_cast<const TSTree*>(layer.tree.get())}) {
      if (!tree) continue;
      ByteSpan wide = patternReach(ts_tree_root_node(tree), span, query.maxPatternDepth());
      span = {std::min(span.start, wide.start), std::max(span.end, wide.end)};
    }
    regions.push_back(span);
  }
  std::sort(regions.begin(), regions.end(), [](ByteSpan a, ByteSpan b) { return a.start < b.start; });
  std::vector<ByteSpan> merged;
  for (ByteSpan region : regions) {
    if (!merged.empty() && region.start <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, region.end);
    } else {
      merged.push_back(region);
    }
  }

  std::vector<SyntaxLayer> previous = std::move(layer.injections);
  std::vector<std::vector<ByteSpan>> previousSpans;
  std::vector<bool> affected(previous.size(), false);
  for (std::size_t i = 0; i < previous.size(); ++i) {
    previousSpans.push_back(spansOf(previous[i].includedRanges));
    ByteSpan had = hull(previousSpans[i]);
    affected[i] = std::any_of(merged.begin(), merged.end(), [&](ByteSpan region) { return overlaps(had, region); });
  }
  std::vector<SyntaxLayer> found;
  for (ByteSpan region : merged) {
    for (auto& injection : findInjections(layer, text, *provider, region)) {
      // A match that reaches into two regions is found in both.
      bool seen = std::any_of(found.begin(), found.end(), [&](const SyntaxLayer& other) {
        return other.pattern == injection.pattern &&
               other.includedRanges.front().start_byte == injection.includedRanges.front().start_byte;
      });
      if (!seen) found.push_back(std::move(injection));
    }
  }

  std::vector<bool> reused(previous.size(), false);
  for (auto& injection : found) {
    std::vector<ByteSpan> spans;
    appendSpans(injection.includedRanges, spans);
    ByteSpan wanted = hull(spans);
    // The old injections are in text order: look from the first that may overlap.
    auto first = std::partition_point(previous.begin(), previous.end(), [&](const SyntaxLayer& old) {
      std::size_t i = static_cast<std::size_t>(&old - previous.data());
      return hull(previousSpans[i]).end < wanted.start;
    });
    std::size_t match = previous.size();
    for (auto i = static_cast<std::size_t>(first - previous.begin()); i < previous.size(); ++i) {
      ByteSpan had = hull(previousSpans[i]);
      if (had.start > wanted.end) break;
      if (!reused[i] && sameInjection(previous[i], had, injection, wanted)) {
        match = i;
        break;
      }
    }
    adoptOrBuild(injection, match, previous, previousSpans, reused, edited, text, provider, parser, depth, changed);
  }
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (reused[i]) continue;
    if (affected[i]) {
      changed.insert(changed.end(), previousSpans[i].begin(), previousSpans[i].end());
      continue;
    }
    found.push_back(std::move(previous[i]));
  }
  std::stable_sort(found.begin(), found.end(), [](const SyntaxLayer& a, const SyntaxLayer& b) {
    return a.includedRanges.front().start_byte < b.includedRanges.front().start_byte;
  });
  layer.injections = std::move(found);
}

void reparse(SyntaxLayer& layer, const Edited& edited, const TextSource& text, const LanguageProvider* provider,
             TSParser* parser, int depth, std::vector<ByteSpan>& changed) {
  TreeOwner old = std::move(layer.tree);
  layer.tree = parse(layer, text, parser, old.get());
  std::vector<ByteSpan> hostChanges;
  if (old && layer.tree) {
    for (ByteSpan span : changedSpans(old.get(), layer.tree.get(), asEdit(edited))) {
      hostChanges.push_back(span);
      if (const auto& query = layer.language->highlightsQuery) {
        // A changed node restyles every capture of a match it belongs to, in the old tree or the new.
        for (const TSTree* tree : {old.get(), layer.tree.get()}) {
          ByteSpan wide = patternReach(ts_tree_root_node(tree), span, query->maxPatternDepth());
          span = {std::min(span.start, wide.start), std::max(span.end, wide.end)};
        }
      }
      changed.push_back(span);
    }
  } else if (layer.tree) {
    appendSpans(layer.includedRanges, changed);
    if (layer.includedRanges.empty()) changed.push_back({0, text.byteLength()});
  }
  if (!provider || depth >= SyntaxLayers::kMaxInjectionDepth) return;
  const auto& query = layer.language->injectionsQuery;
  if (old && layer.tree && query && !hasCombinedInjections(*query)) {
    updateInjections(layer, old.get(), edited, std::move(hostChanges), text, provider, parser, depth, changed);
  } else {
    refindAllInjections(layer, edited, text, provider, parser, depth, changed);
  }
}

SyntaxLayer copyLayer(const SyntaxLayer& layer) {
  SyntaxLayer copy;
  copy.language = layer.language;
  copy.includedRanges = layer.includedRanges;
  if (layer.tree) copy.tree.reset(ts_tree_copy(layer.tree.get()));
  copy.pattern = layer.pattern;
  copy.languageName = layer.languageName;
  copy.combined = layer.combined;
  for (const auto& injection : layer.injections) copy.injections.push_back(copyLayer(injection));
  return copy;
}

}  // namespace

SyntaxLayers::SyntaxLayers(std::shared_ptr<const TreeSitterLanguage> language,
                           std::shared_ptr<const LanguageProvider> provider, const TextSource& text, TSParser* parser)
    : provider_(std::move(provider)) {
  if (!language) return;
  root_ = std::make_unique<SyntaxLayer>();
  root_->language = std::move(language);
  build(*root_, text, provider_.get(), parser, 0);
}

SyntaxLayers SyntaxLayers::copy() const {
  SyntaxLayers copy;
  copy.provider_ = provider_;
  if (root_) copy.root_ = std::make_unique<SyntaxLayer>(copyLayer(*root_));
  return copy;
}

void SyntaxLayers::edit(const TSInputEdit& edit) {
  if (root_) editLayer(*root_, edit);
}

std::vector<ByteSpan> SyntaxLayers::reparse(const std::vector<ByteSpan>& edited, const TextSource& text,
                                            TSParser* parser) {
  std::vector<ByteSpan> changed;
  if (root_) codeeditor::reparse(*root_, edited, text, provider_.get(), parser, 0, changed);
  return changed;
}

std::vector<ByteSpan> SyntaxLayers::applyEdit(const TSInputEdit& edit, const TextSource& text, TSParser* parser) {
  this->edit(edit);
  return reparse({{edit.start_byte, edit.new_end_byte}}, text, parser);
}

}  // namespace codeeditor
