#pragma once

#include <tree_sitter/api.h>

#include <vector>

#include "platform/codeeditor/syntax_layers.h"

namespace codeeditor {

// The byte spans of the new text where `newTree`, parsed with `oldTree` after
// `edit`, differs in structure from it: nodes of another type or extent, and
// everything from where two lists of children stop lining up. `oldTree` must
// be the edited old tree the parse reused. Subtrees the parse reused are
// passed over at once, and a list of children is looked at only from the
// edit on, until the first reused child after it, so that an edit in a long
// list costs what the edit changed, not the length of the list.
std::vector<ByteSpan> changedSpans(const TSTree* oldTree, const TSTree* newTree, const TSInputEdit& edit);

}  // namespace codeeditor
