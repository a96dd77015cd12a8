#pragma once

#include <tree_sitter/api.h>

#include <cstdint>

#include "platform/codeeditor/syntax_layers.h"

namespace codeeditor {

// Where a query over `span` of `root`'s tree starts. The runtime's query
// cursor steps through every child of every node it enters, so starting at the
// root costs as much as the longest list in the text. It starts instead at the
// highest ancestor of the innermost node holding the span that is not in a
// long list (more than 256 children): no shipped query has a pattern rooted at
// such a list or captures it whole.
TSNode queryStart(TSNode root, ByteSpan span);

// `span` widened to every node a pattern no deeper than `patternDepth` can
// reach from a node in it: the extent of the ancestor that many levels above
// the innermost node holding the span (below a long list, as for queryStart).
// A capture can change style when any node of its match changes, even one
// that is not captured, so a changed stretch repaints this far.
ByteSpan patternReach(TSNode root, ByteSpan span, std::uint32_t patternDepth);
// The same in every highlighted layer whose text the span reaches into.
ByteSpan patternReach(const SyntaxLayers& layers, ByteSpan span);

}  // namespace codeeditor
