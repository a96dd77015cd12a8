/*
 * Runs the host language's injections query over the host tree, optionally only over one byte
 * span, and turns each match whose predicates hold into a layer for the language it names,
 * covering its content captures. Matches of a pattern marked combined are gathered into one layer
 * per pattern and language name, while every other match becomes a layer of its own. Layers whose
 * language the provider cannot supply are skipped, layers left with no ranges are dropped, and
 * each layer's ranges are sorted by start byte.
 */
#include "platform/codeeditor/injection_finder.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/codeeditor/pattern_reach.h"
#include "platform/codeeditor/query_predicates.h"

namespace codeeditor {
namespace {

TSRange rangeOf(TSNode node) {
  return {ts_node_start_point(node), ts_node_end_point(node), ts_node_start_byte(node), ts_node_end_byte(node)};
}

// The node's text, less its children's unless they belong to the injection.
void appendContentRanges(TSNode node, bool includeChildren, std::vector<TSRange>& out) {
  // Without children, the node's text is the gaps between its children. Example: a node over
  // 10..30 with children 12..15 and 20..25 gives 10..12, 15..20 and 25..30.
  TSRange whole = rangeOf(node);
  if (includeChildren || ts_node_child_count(node) == 0) {
    if (whole.end_byte > whole.start_byte) out.push_back(whole);
    return;
  }
  TSRange gap{whole.start_point, {}, whole.start_byte, 0};
  // The loop runs one step past the last child. That step uses a zero-width range at the node's
  // end as the next child, which closes the final gap; empty gaps are skipped.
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

}  // namespace

std::vector<SyntaxLayer> findInjections(const SyntaxLayer& host, const TextSource& text,
                                        const LanguageProvider& provider, std::optional<ByteSpan> within) {
  std::vector<SyntaxLayer> separate;
  if (!host.tree || !host.language->injectionsQuery) return separate;
  const TreeSitterQuery& query = *host.language->injectionsQuery;
  QueryCursorOwner cursor(ts_query_cursor_new());
  TSNode root = ts_tree_root_node(host.tree.get());
  if (within) {
    // The cursor reports only matches over the span, and the search starts from the node
    // queryStart gives for it rather than from the root.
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
    // A language fixed as a property of the pattern wins: a captured language node below is read
    // only while no name is set.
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
        // The name is the captured node's own text. `buffer` is scratch storage that text.bytes
        // may return a view into.
        name = std::string(text.bytes(ts_node_start_byte(node), ts_node_end_byte(node), buffer));
      }
    }
    // A match with no language or no content capture yields no layer.
    if (!name || contents.empty()) continue;
    bool includeChildren = predicates.properties.contains("injection.include-children");
    bool isCombined = predicates.properties.contains("injection.combined");
    SyntaxLayer* target = nullptr;
    if (isCombined) {
      // The key pairs pattern and language name, so one combined pattern that injects two
      // languages gives two layers.
      auto key = std::make_pair(match.pattern_index, *name);
      auto it = combined.find(key);
      if (it == combined.end()) {
        auto language = provider.languageForInjection(*name);
        // Nothing is stored when the language is unknown, so a later match with the same key asks
        // the provider again.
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
  // Combined layers go after the separate ones, in map order: by pattern index, then by language
  // name.
  for (auto& [key, layer] : combined) separate.push_back(std::move(layer));
  // A layer whose content captures were all zero-width has no ranges to parse.
  std::erase_if(separate, [](const SyntaxLayer& layer) { return layer.includedRanges.empty(); });
  for (auto& layer : separate) {
    // A combined layer gathers ranges from many matches, so they are sorted by start byte to put
    // them in text order.
    std::sort(layer.includedRanges.begin(), layer.includedRanges.end(),
              [](const TSRange& a, const TSRange& b) { return a.start_byte < b.start_byte; });
  }
  return separate;
}

bool hasCombinedInjections(const TreeSitterQuery& query) {
  // True as soon as any pattern carries the injection.combined property.
  for (std::uint32_t i = 0, n = ts_query_pattern_count(query.raw()); i < n; ++i) {
    if (query.predicates(i).properties.contains("injection.combined")) return true;
  }
  return false;
}

}  // namespace codeeditor
