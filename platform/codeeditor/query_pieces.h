#pragma once

#include <tree_sitter/api.h>

#include <vector>

#include "platform/codeeditor/syntax_layers.h"

namespace codeeditor {

// A stretch of text and the node a query over it starts at.
struct QueryPiece {
  TSNode start;
  ByteSpan span;
};

// Where to run a query over `span` from `start`, in pieces whose query cost
// is linear in their nodes. The runtime's query cursor spends, on each child
// it enters, a step per later sibling up to the next named one, so an error
// node holding a long run of tokens makes it quadratic. An error node with
// more than 256 children is therefore never walked whole: each of its
// children is a piece started at that child, and the stretches around it
// are pieces started at `start`. As for queryStart, patterns rooted at or
// above such a node see none of its children. The pieces do not overlap and
// hold no byte outside `span`; a text without such nodes is one piece.
std::vector<QueryPiece> queryPieces(TSNode start, ByteSpan span);

}  // namespace codeeditor
