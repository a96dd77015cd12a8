/*
 * Copies layer trees, moves their trees and ranges with each edit, and finds the injections that
 * may reach a span. moveLayer defers the tree edit of a layer lying wholly after an edit by
 * recording treeStartedAt, and settleLayer later applies that deferred move as one shift.
 * injectionsNear bisects only when noteInjectionOrder found the injections ordered.
 */
#include "platform/codeeditor/syntax_layer.h"

#include <algorithm>

namespace codeeditor {

SyntaxLayer copyLayer(const SyntaxLayer& layer) {
  SyntaxLayer copy;
  copy.language = layer.language;
  copy.includedRanges = layer.includedRanges;
  if (layer.tree) copy.tree.reset(ts_tree_copy(layer.tree.get()));
  copy.pattern = layer.pattern;
  copy.languageName = layer.languageName;
  copy.combined = layer.combined;
  copy.treeStartedAt = layer.treeStartedAt;
  copy.injectionsInOrder = layer.injectionsInOrder;
  copy.injections.reserve(layer.injections.size());
  for (const auto& injection : layer.injections) copy.injections.push_back(copyLayer(injection));
  return copy;
}

void moveLayer(SyntaxLayer& layer, const TSInputEdit& edit) {
  auto& ranges = layer.includedRanges;
  // A layer whose last range ends before the edit lies wholly before it, so neither it nor its
  // injections move. The root, having no ranges, always goes on.
  if (!ranges.empty() && ranges.back().end_byte < edit.start_byte) return;
  if (layer.tree) {
    if (!ranges.empty() && edit.old_end_byte < ranges.front().start_byte) {
      // Only the first deferred edit records the start, since the tree keeps that position until
      // it is settled.
      if (!layer.treeStartedAt) layer.treeStartedAt = ranges.front();
    } else {
      // Any deferred shift goes first, so the tree's positions match the text this edit is stated
      // in.
      settleLayer(layer);
      ts_tree_edit(layer.tree.get(), &edit);
    }
  }
  for (auto& range : ranges) range = moved(range, edit);
  // Those wholly before the edit stay as they are.
  std::size_t first = injectionsNear(layer, {edit.start_byte, edit.start_byte}).first;
  for (std::size_t i = first; i < layer.injections.size(); ++i) moveLayer(layer.injections[i], edit);
}

void settleLayer(SyntaxLayer& layer) {
  if (!layer.treeStartedAt) return;
  const TSRange& from = *layer.treeStartedAt;
  const TSRange& to = layer.includedRanges.front();
  // One edit of the text just before the tree's start stands for all those
  // made before it: inserting what moved it later, deleting what moved it sooner.
  TSInputEdit shift = to.start_byte >= from.start_byte
                          ? TSInputEdit{from.start_byte, from.start_byte, to.start_byte,
                                        from.start_point, from.start_point, to.start_point}
                          : TSInputEdit{to.start_byte, from.start_byte, to.start_byte,
                                        to.start_point, from.start_point, to.start_point};
  // Example: the tree put the start at 100 and the range now starts at 130, so 30 bytes are
  // inserted at 100; at 80, bytes 80 to 100 are deleted. A shift with no net change is skipped.
  if (shift.old_end_byte != shift.new_end_byte || shift.old_end_point.row != shift.new_end_point.row ||
      shift.old_end_point.column != shift.new_end_point.column) {
    ts_tree_edit(layer.tree.get(), &shift);
  }
  layer.treeStartedAt.reset();
}

void noteInjectionOrder(SyntaxLayer& layer) {
  const auto& injections = layer.injections;
  // A layer with no ranges fails this, since front() and back() below need one.
  layer.injectionsInOrder = std::all_of(injections.begin(), injections.end(), [](const SyntaxLayer& injection) {
    return !injection.includedRanges.empty();
  });
  for (std::size_t i = 1; i < injections.size() && layer.injectionsInOrder; ++i) {
    const auto& before = injections[i - 1].includedRanges;
    const auto& after = injections[i].includedRanges;
    layer.injectionsInOrder = before.front().start_byte <= after.front().start_byte &&
                              before.back().end_byte <= after.back().end_byte;
  }
}

std::pair<std::size_t, std::size_t> injectionsNear(const SyntaxLayer& layer, ByteSpan span) {
  const auto& injections = layer.injections;
  if (!layer.injectionsInOrder) return {0, injections.size()};
  // first is the first injection ending at or after span.start; last is the first after it
  // starting past span.end. Example: ends 10, 20, 30 and span {15, 18} give first = 1.
  auto first = std::partition_point(injections.begin(), injections.end(), [&](const SyntaxLayer& injection) {
    return injection.includedRanges.back().end_byte < span.start;
  });
  auto last = std::partition_point(first, injections.end(), [&](const SyntaxLayer& injection) {
    return injection.includedRanges.front().start_byte <= span.end;
  });
  return {static_cast<std::size_t>(first - injections.begin()), static_cast<std::size_t>(last - injections.begin())};
}

}  // namespace codeeditor
