#pragma once

#include <tree_sitter/api.h>

#include <cstdint>

#include "platform/codeeditor/syntax_layers.h"

namespace codeeditor {

// Where a query over `span` of `root`'s tree starts. The runtime's query
// cursor steps through every child of every node it enters, so starting at the
// root costs as much as the longest list in the text. It starts instead far
// enough above the innermost node holding the span that every pattern with a
// capture there is rooted below it, and further up through ancestors of few
// children. A node with more children (a long list) that holds the whole span
// is not asked about: no shipped query captures such a node whole.
TSNode queryStart(TSNode root, ByteSpan span, std::uint32_t patternDepth);

// `span` widened to every node a pattern no deeper than `patternDepth` can
// reach from a node in it: the extent of the ancestor that many levels above
// the innermost node holding the span (below a long list, as for queryStart).
// A capture can change style when any node of its match changes, even one
// that is not captured, so a changed stretch repaints this far.
ByteSpan patternReach(TSNode root, ByteSpan span, std::uint32_t patternDepth);
// The same in every highlighted layer whose text the span reaches into.
ByteSpan patternReach(const SyntaxLayers& layers, ByteSpan span);

}  // namespace codeeditor
