#include "platform/codeeditor/layer_parsing.h"

#include "platform/codeeditor/injection_finder.h"
#include "platform/codeeditor/injection_reconciler.h"
#include "platform/codeeditor/pattern_reach.h"
#include "platform/codeeditor/syntax_layers.h"
#include "platform/codeeditor/tree_diff.h"

namespace codeeditor {

TreeOwner parseLayer(const SyntaxLayer& layer, const TextSource& text, TSParser* parser, const TSTree* oldTree) {
  if (!parser || !layer.language->grammar || !ts_parser_set_language(parser, layer.language->grammar)) return nullptr;
  const auto& ranges = layer.includedRanges;
  if (!ts_parser_set_included_ranges(parser, ranges.empty() ? nullptr : ranges.data(),
                                     static_cast<std::uint32_t>(ranges.size()))) {
    return nullptr;
  }
  return TreeOwner(ts_parser_parse(parser, oldTree, text.input()));
}

void buildLayer(SyntaxLayer& layer, const TextSource& text, const LanguageProvider* provider, TSParser* parser,
                int depth) {
  layer.tree = parseLayer(layer, text, parser, nullptr);
  if (!provider || depth >= SyntaxLayers::kMaxInjectionDepth) return;
  layer.injections = findInjections(layer, text, *provider);
  noteInjectionOrder(layer);
  for (auto& injection : layer.injections) buildLayer(injection, text, provider, parser, depth + 1);
}

void reparseLayer(SyntaxLayer& layer, LayerReparse& reparse, int depth) {
  TreeOwner old = std::move(layer.tree);
  layer.tree = parseLayer(layer, reparse.text, reparse.parser, old.get());
  std::vector<ByteSpan> hostChanges;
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
  if (old && layer.tree && query && !hasCombinedInjections(*query)) {
    updateInjections(layer, old.get(), std::move(hostChanges), reparse, depth);
  } else {
    refindAllInjections(layer, reparse, depth);
  }
}

}  // namespace codeeditor
