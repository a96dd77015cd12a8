#pragma once

#include <tree_sitter/api.h>

namespace languages {

// The GraphQL grammar converted to the runtime's table layout, built on first
// use; null when the old lexer's fields do not line up with the runtime's
// (reported once on standard error).
const TSLanguage* graphqlGrammar();

}  // namespace languages
