#pragma once

#include <vector>

#include "platform/codeeditor/layer_parsing.h"

namespace codeeditor {

// Matches the injections a reparsed host asks for with the ones it had: a
// match keeps its trees, reparsed where the edits or its ranges changed it;
// the rest are built anew or dropped, and their text reported as changed.

// Looks for injections only where the host tree changed (`hostChanges`, and
// the edits themselves), as far as an injection pattern reaches from there
// in `oldTree` or the new tree; the injections elsewhere keep their trees and
// only move with the text.
void updateInjections(SyntaxLayer& host, const TSTree* oldTree, std::vector<ByteSpan> hostChanges,
                      LayerReparse& reparse, int depth);

// Finds the injections anew over the whole host tree.
void refindAllInjections(SyntaxLayer& host, LayerReparse& reparse, int depth);

}  // namespace codeeditor
