/*
 * Parses syntax layers with tree-sitter. parseLayer sets the grammar and included ranges and
 * parses, optionally stopping when `superseded` is set; buildLayer parses from scratch and
 * recurses into the injections it finds. reparseLayer reuses the old tree and adds the spans whose
 * highlighting may differ to reparse.changed. It then updates the injections where the host
 * changed, or finds them all anew.
 */
#include "platform/codeeditor/layer_parsing.h"

#include "platform/codeeditor/injection_finder.h"
#include "platform/codeeditor/injection_reconciler.h"
#include "platform/codeeditor/pattern_reach.h"
#include "platform/codeeditor/syntax_layers.h"
#include "platform/codeeditor/tree_diff.h"

namespace codeeditor {

TreeOwner parseLayer(const SyntaxLayer& layer, const TextSource& text, TSParser* parser, const TSTree* oldTree,
                     const std::atomic<bool>* superseded) {
  // No tree without a parser or grammar, or when the parser rejects the grammar.
  if (!parser || !layer.language->grammar || !ts_parser_set_language(parser, layer.language->grammar)) return nullptr;
  const auto& ranges = layer.includedRanges;
  // With no ranges, a null array with count zero makes tree-sitter parse the whole text.
  if (!ts_parser_set_included_ranges(parser, ranges.empty() ? nullptr : ranges.data(),
                                     static_cast<std::uint32_t>(ranges.size()))) {
    return nullptr;
  }
  if (!superseded) return TreeOwner(ts_parser_parse(parser, oldTree, text.input()));
  // The progress callback returns true, which cancels the parse, once the flag is set; the payload
  // is a non-const void pointer, hence the const_cast.
  TSParseOptions options{const_cast<std::atomic<bool>*>(superseded), [](TSParseState* state) {
                           return static_cast<const std::atomic<bool>*>(state->payload)->load(std::memory_order_relaxed);
                         }};
  TreeOwner tree(ts_parser_parse_with_options(parser, oldTree, text.input(), options));
  // A parse stopped halfway would resume from where it stopped on the next call.
  if (!tree) ts_parser_reset(parser);
  return tree;
}

void buildLayer(SyntaxLayer& layer, const TextSource& text, const LanguageProvider* provider, TSParser* parser,
                int depth) {
  layer.tree = parseLayer(layer, text, parser, nullptr);
  // Injections are found only while `depth` is below kMaxInjectionDepth, with the root layer at
  // depth 0; a missing provider means no injections.
  if (!provider || depth >= SyntaxLayers::kMaxInjectionDepth) return;
  layer.injections = findInjections(layer, text, *provider);
  noteInjectionOrder(layer);
  for (auto& injection : layer.injections) buildLayer(injection, text, provider, parser, depth + 1);
}

void reparseLayer(SyntaxLayer& layer, LayerReparse& reparse, int depth) {
  TreeOwner old = std::move(layer.tree);
  // Only the root layer's parse can be cancelled. Injections reparsed below it run to the end.
  const std::atomic<bool>* superseded = depth == 0 ? reparse.superseded : nullptr;
  layer.tree = parseLayer(layer, reparse.text, reparse.parser, old.get(), superseded);
  // On cancellation the old tree is put back so the layer is unchanged. A failure without the flag
  // set goes on with a null tree.
  if (superseded && !layer.tree && superseded->load()) {
    layer.tree = std::move(old);
    reparse.stopped = true;
    return;
  }
  std::vector<ByteSpan> hostChanges;
  // hostChanges keeps the spans as the tree diff gave them, for finding injections. `changed` gets
  // them widened to the reach of any highlight pattern.
  if (old && layer.tree) {
    for (ByteSpan span : changedSpans(old.get(), layer.tree.get(), reparse.edited)) {
      hostChanges.push_back(span);
      if (const auto& query = layer.language->highlightsQuery) {
        // A changed node restyles every capture of a match it belongs to, in the old tree or the new.
        for (const TSTree* tree : {static_cast<const TSTree*>(old.get()), static_cast<const TSTree*>(layer.tree.get())}) {
          span = covering(span, patternReach(ts_tree_root_node(tree), *query, span));
        }
      }
      reparse.changed.push_back(span);
    }
  } else if (layer.tree) {
    for (const auto& range : layer.includedRanges) reparse.changed.push_back(spanOf(range));
    if (layer.includedRanges.empty()) reparse.changed.push_back({0, reparse.text.byteLength()});
  }
  if (!reparse.provider || depth >= SyntaxLayers::kMaxInjectionDepth) return;
  const auto& query = layer.language->injectionsQuery;
  // The narrower update needs both trees and no combined pattern. A combined layer can change from
  // an edit anywhere, so every other case finds all injections anew.
  if (old && layer.tree && query && !hasCombinedInjections(*query)) {
    updateInjections(layer, old.get(), std::move(hostChanges), reparse, depth);
  } else {
    refindAllInjections(layer, reparse, depth);
  }
}

}  // namespace codeeditor
