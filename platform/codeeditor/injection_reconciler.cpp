/*
 * After a host layer is reparsed, pairs each injection it asks for now with one it had before. A
 * paired injection keeps its old tree and nested injections and is reparsed only when its spans or
 * an edit changed it; an unpaired new one is built from scratch. Old injections left unpaired are
 * dropped with their spans reported. In updateInjections, old injections outside the changed
 * regions are not looked for at all and are kept unchanged. PreviousInjections holds the old
 * layers, their spans and an adopted flag, so each old layer is given to at most one new
 * injection.
 */
#include "platform/codeeditor/injection_reconciler.h"

#include <algorithm>

#include "platform/codeeditor/injection_finder.h"
#include "platform/codeeditor/pattern_reach.h"

namespace codeeditor {
namespace {

// The injections a host had before the reparse, with their spans as they lie in the new text.
struct PreviousInjections {
  // Spans are computed once per old layer, so that matching and reporting reuse them. Every
  // adopted flag starts false.
  explicit PreviousInjections(std::vector<SyntaxLayer> layers) : layers(std::move(layers)) {
    for (const auto& layer : this->layers) spans.push_back(spansOf(layer.includedRanges));
    adopted.assign(this->layers.size(), false);
  }
  // One past the last index stands for "no match".
  std::size_t none() const { return layers.size(); }

  std::vector<SyntaxLayer> layers;
  std::vector<std::vector<ByteSpan>> spans;
  std::vector<bool> adopted;
};

// The same injection as before: same pattern and language, over the same stretch.
bool sameInjection(const SyntaxLayer& old, ByteSpan had, const SyntaxLayer& found, ByteSpan wanted) {
  // Combined layers are keyed by pattern and language alone, so they pair wherever they lie. A
  // separate layer must also touch the stretch it covered before.
  return old.pattern == found.pattern && old.languageName == found.languageName && old.combined == found.combined &&
         (found.combined || touches(had, wanted));
}

// Gives `injection`, found anew, the trees of `previous` (moved with the
// text already), and reparses it where the edits or its ranges changed it.
void adoptAndReparseIfTouched(SyntaxLayer& injection, SyntaxLayer&& previous, const std::vector<ByteSpan>& had,
                              LayerReparse& reparse, int depth) {
  // Every span that is only in the new ranges or only in the old ones is reported as changed,
  // since an injection there was added or removed.
  std::vector<ByteSpan> spans = spansOf(injection.includedRanges);
  for (const auto& span : spans) {
    if (std::find(had.begin(), had.end(), span) == had.end()) reparse.changed.push_back(span);
  }
  for (const auto& span : had) {
    if (std::find(spans.begin(), spans.end(), span) == spans.end()) reparse.changed.push_back(span);
  }
  // The old tree and nested injections are taken before the reparse, so reparseLayer parses
  // incrementally from them. Calling it at depth + 1 means it is never cancelled by `superseded`.
  injection.tree = std::move(previous.tree);
  injection.injections = std::move(previous.injections);
  ByteSpan extent = hull(spans);
  // The hull of the new spans is tested against every edit.
  bool touched = spans != had || std::any_of(reparse.edited.begin(), reparse.edited.end(),
                                             [&](ByteSpan span) { return touches(extent, span); });
  // The same text in the same place: nothing to parse again.
  if (touched) reparseLayer(injection, reparse, depth + 1);
}

// Gives `injection` the trees of `previous.layers[match]`, or builds it when `match` is none.
void adoptOrBuild(SyntaxLayer& injection, std::size_t match, PreviousInjections& previous, LayerReparse& reparse,
                  int depth) {
  if (match == previous.none()) {
    // A new injection is built one level down, and all of its text is reported as changed.
    buildLayer(injection, reparse.text, reparse.provider, reparse.parser, depth + 1);
    for (const auto& range : injection.includedRanges) reparse.changed.push_back(spanOf(range));
    return;
  }
  // The flag is set before the layer is moved out, so no later search pairs with the moved-from
  // layer.
  previous.adopted[match] = true;
  adoptAndReparseIfTouched(injection, std::move(previous.layers[match]), previous.spans[match], reparse, depth);
}

void reportDropped(const PreviousInjections& previous, std::size_t i, LayerReparse& reparse) {
  reparse.changed.insert(reparse.changed.end(), previous.spans[i].begin(), previous.spans[i].end());
}

}  // namespace

void refindAllInjections(SyntaxLayer& host, LayerReparse& reparse, int depth) {
  PreviousInjections previous(std::move(host.injections));
  // The old injections were moved out above, so this search sees the host with no injections.
  host.injections = findInjections(host, reparse.text, *reparse.provider);
  for (auto& injection : host.injections) {
    ByteSpan wanted = hull(spansOf(injection.includedRanges));
    std::size_t match = previous.none();
    // The first unadopted old layer that sameInjection accepts wins, found by a linear scan over
    // all of them.
    for (std::size_t i = 0; i < previous.layers.size() && match == previous.none(); ++i) {
      if (!previous.adopted[i] && sameInjection(previous.layers[i], hull(previous.spans[i]), injection, wanted))
        match = i;
    }
    adoptOrBuild(injection, match, previous, reparse, depth);
  }
  for (std::size_t i = 0; i < previous.layers.size(); ++i) {
    // Old injections that nothing paired with are gone, and their text may be highlighted
    // differently now.
    if (!previous.adopted[i]) reportDropped(previous, i, reparse);
  }
  noteInjectionOrder(host);
}

void updateInjections(SyntaxLayer& host, const TSTree* oldTree, std::vector<ByteSpan> hostChanges,
                      LayerReparse& reparse, int depth) {
  const TreeSitterQuery& query = *host.language->injectionsQuery;
  // The edits themselves count as host changes, even where the host tree did not change shape.
  hostChanges.insert(hostChanges.end(), reparse.edited.begin(), reparse.edited.end());
  for (ByteSpan& span : hostChanges) {
    for (const TSTree* tree : {oldTree, static_cast<const TSTree*>(host.tree.get())}) {
      // Each span is widened to cover whatever an injection pattern matching there reaches, in the
      // old tree and the new one. A match that reaches partly outside a change is then found
      // whole, and the injection it used to make is known to be affected.
      if (tree) span = covering(span, patternReach(ts_tree_root_node(tree), query, span));
    }
  }
  std::vector<ByteSpan> regions = joined(std::move(hostChanges));

  PreviousInjections previous(std::move(host.injections));
  // An old layer touching a changed region should be found again there. If it is not, it is
  // dropped; a layer touching no region is kept untouched.
  std::vector<bool> affected(previous.layers.size(), false);
  for (std::size_t i = 0; i < previous.layers.size(); ++i) {
    ByteSpan had = hull(previous.spans[i]);
    affected[i] = std::any_of(regions.begin(), regions.end(), [&](ByteSpan region) { return touches(had, region); });
  }
  std::vector<SyntaxLayer> found;
  for (ByteSpan region : regions) {
    for (auto& injection : findInjections(host, reparse.text, *reparse.provider, region)) {
      // A match that reaches into two regions is found in both.
      bool seen = std::any_of(found.begin(), found.end(), [&](const SyntaxLayer& other) {
        return other.pattern == injection.pattern &&
               other.includedRanges.front().start_byte == injection.includedRanges.front().start_byte;
      });
      if (!seen) found.push_back(std::move(injection));
    }
  }

  for (auto& injection : found) {
    ByteSpan wanted = hull(spansOf(injection.includedRanges));
    // The old injections are in text order: look from the first that may overlap.
    auto first = std::partition_point(previous.spans.begin(), previous.spans.end(),
                                      [&](const std::vector<ByteSpan>& had) { return hull(had).end < wanted.start; });
    std::size_t match = previous.none();
    for (auto i = static_cast<std::size_t>(first - previous.spans.begin()); i < previous.layers.size(); ++i) {
      ByteSpan had = hull(previous.spans[i]);
      if (had.start > wanted.end) break;
      if (!previous.adopted[i] && sameInjection(previous.layers[i], had, injection, wanted)) {
        match = i;
        break;
      }
    }
    adoptOrBuild(injection, match, previous, reparse, depth);
  }
  for (std::size_t i = 0; i < previous.layers.size(); ++i) {
    if (previous.adopted[i]) continue;
    if (affected[i]) {
      reportDropped(previous, i, reparse);
      continue;
    }
    // An unaffected old layer keeps its tree, which has already moved with the text.
    found.push_back(std::move(previous.layers[i]));
  }
  // Found and kept layers are merged back into text order by their first range. The sort is
  // stable, so layers starting at the same byte keep their relative order.
  std::stable_sort(found.begin(), found.end(), [](const SyntaxLayer& a, const SyntaxLayer& b) {
    return a.includedRanges.front().start_byte < b.includedRanges.front().start_byte;
  });
  host.injections = std::move(found);
  noteInjectionOrder(host);
}

}  // namespace codeeditor
