#pragma once

#include <tree_sitter/api.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/codeeditor/tree_sitter_language.h"

namespace languages {

// Reads the bundle's queries/<folder>/<file> resources in the given order and
// compiles them as one query, so that later files take priority over earlier
// ones. A missing file or a query that does not compile is reported on
// standard error (with the offset into the joined text) and gives null.
std::shared_ptr<const codeeditor::TreeSitterQuery> loadQuery(const TSLanguage* grammar, const std::string& folder,
                                                             std::initializer_list<const char*> files);

}  // namespace languages
