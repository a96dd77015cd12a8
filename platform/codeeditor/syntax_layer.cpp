#include "platform/codeeditor/syntax_layer.h"

namespace codeeditor {

SyntaxLayer copyLayer(const SyntaxLayer& layer) {
  SyntaxLayer copy;
  copy.language = layer.language;
  copy.includedRanges = layer.includedRanges;
  if (layer.tree) copy.tree.reset(ts_tree_copy(layer.tree.get()));
  copy.pattern = layer.pattern;
  copy.languageName = layer.languageName;
  copy.combined = layer.combined;
  copy.injections.reserve(layer.injections.size());
  for (const auto& injection : layer.injections) copy.injections.push_back(copyLayer(injection));
  return copy;
}

void moveLayer(SyntaxLayer& layer, const TSInputEdit& edit) {
  auto& ranges = layer.includedRanges;
  if (!ranges.empty() && ranges.back().end_byte < edit.start_byte) return;
  for (auto& range : ranges) range = moved(range, edit);
  if (layer.tree) ts_tree_edit(layer.tree.get(), &edit);
  for (auto& injection : layer.injections) moveLayer(injection, edit);
}

}  // namespace codeeditor
