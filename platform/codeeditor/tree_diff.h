#pragma once

#include <tree_sitter/api.h>

#include <vector>

#include "platform/codeeditor/byte_span.h"

namespace codeeditor {

// The byte spans of the new text where `newTree`, parsed with `oldTree` after
// the edits that wrote `edited` (stretches of the new text, in text order),
// differs in structure from it: nodes of another type or extent, and where
// two lists of children stop lining up, the children that do not line up. `oldTree` must
// be the edited old tree the parse reused. Subtrees the parse reused are
// passed over at once, and a list of children is looked at only from the
// children the edits marked as changed on, until the first reused child after
// them, so that an edit in a long list costs what the edit changed, not the
// length of the list. Error
// recovery can remake nodes well before an edit, so a tree with errors is
// compared by the runtime's own walk over every node instead.
std::vector<ByteSpan> changedSpans(const TSTree* oldTree, const TSTree* newTree, const std::vector<ByteSpan>& edited);

}  // namespace codeeditor
