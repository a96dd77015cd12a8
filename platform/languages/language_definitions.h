#pragma once

#include <memory>

#include "platform/codeeditor/tree_sitter_language.h"

// The tree-sitter language definitions: grammar, highlight and injection
// queries and indentation scopes. Each call makes a new language object; the
// compiled queries are shared and loaded once per process.
namespace languages {

std::shared_ptr<const codeeditor::TreeSitterLanguage> html();
std::shared_ptr<const codeeditor::TreeSitterLanguage> javascript();
std::shared_ptr<const codeeditor::TreeSitterLanguage> css();
std::shared_ptr<const codeeditor::TreeSitterLanguage> json();
std::shared_ptr<const codeeditor::TreeSitterLanguage> graphql();
std::shared_ptr<const codeeditor::TreeSitterLanguage> bash();

}  // namespace languages
