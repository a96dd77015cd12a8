/*
 * Deleters for unique_ptr that call the matching tree-sitter delete function, so trees, parsers
 * and query cursors are released when their owner goes away.
 */
#pragma once

#include <tree_sitter/api.h>

#include <memory>

namespace codeeditor {

struct TreeDeleter {
  void operator()(TSTree* tree) const { ts_tree_delete(tree); }
};
struct ParserDeleter {
  void operator()(TSParser* parser) const { ts_parser_delete(parser); }
};
struct QueryCursorDeleter {
  void operator()(TSQueryCursor* cursor) const { ts_query_cursor_delete(cursor); }
};

using TreeOwner = std::unique_ptr<TSTree, TreeDeleter>;
using ParserOwner = std::unique_ptr<TSParser, ParserDeleter>;
using QueryCursorOwner = std::unique_ptr<TSQueryCursor, QueryCursorDeleter>;

}  // namespace codeeditor
