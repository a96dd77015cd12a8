#pragma once

#include <tree_sitter/api.h>

#include "platform/codeeditor/syntax_layers.h"

namespace codeeditor {

// Where a query over `span` of `root`'s tree starts. The runtime's query
// cursor steps through every child of every node it enters, so starting at the
// root costs as much as the longest list in the text. It starts instead at the
// highest ancestor of the innermost node holding the span that is not in a
// long list (more than 256 children): no shipped query has a pattern rooted at
// such a list or captures it whole.
TSNode queryStart(TSNode root, ByteSpan span);

// `span` widened to every capture of every match of `query` in `root`'s tree
// that has a node reaching into it (a byte on each side counts, so that a
// node of no width there is seen). A capture can change style when any node
// of its match changes, even one that is not captured, so a changed stretch
// repaints this far, and no further: a change deep in a long list or a large
// object repaints what its matches capture, not the ancestors around it.
// Captures named with a leading underscore only feed predicates and add nothing.
ByteSpan patternReach(TSNode root, const TreeSitterQuery& query, ByteSpan span);
// The same with the highlight query of every layer whose text the span reaches into.
ByteSpan patternReach(const SyntaxLayers& layers, ByteSpan span);

}  // namespace codeeditor
