/*
 * Defines each supported language as a grammar, its highlight and injection queries, and its
 * indentation scopes. On first call, each function loads its queries into a function-local static.
 * After that, each call builds a fresh `TreeSitterLanguage` through `make`, which shares those
 * queries. GraphQL's grammar comes from the converted tables; the others come from their grammars'
 * C entry points.
 */
#include "platform/languages/language_definitions.h"

#include "platform/languages/graphql_language.h"
#include "platform/languages/query_loader.h"

extern "C" {
const TSLanguage* tree_sitter_html();
const TSLanguage* tree_sitter_javascript();
const TSLanguage* tree_sitter_css();
const TSLanguage* tree_sitter_json();
const TSLanguage* tree_sitter_bash();
}

namespace languages {
namespace {

using codeeditor::IndentationScopes;
using codeeditor::TreeSitterLanguage;
using codeeditor::TreeSitterQuery;

struct Queries {
  std::shared_ptr<const TreeSitterQuery> highlights;
  std::shared_ptr<const TreeSitterQuery> injections;
};

// Copies the query pointers, so every language object made for one language shares the same
// compiled queries; the scopes are moved in.
std::shared_ptr<const TreeSitterLanguage> make(const TSLanguage* grammar, const Queries& queries,
                                               IndentationScopes scopes) {
  auto language = std::make_shared<TreeSitterLanguage>();
  language->grammar = grammar;
  language->highlightsQuery = queries.highlights;
  language->injectionsQuery = queries.injections;
  language->indentationScopes = std::move(scopes);
  return language;
}

}  // namespace

// Each language's queries are never destroyed: state-building queues may still
// ask for a language while the process exits.

std::shared_ptr<const TreeSitterLanguage> html() {
  // A function-local static is initialized once even when first calls race, so each query set is
  // loaded a single time per process.
  static const auto& queries = *new const Queries{loadQuery(tree_sitter_html(), "html", {"highlights.scm"}),
                                                  loadQuery(tree_sitter_html(), "html", {"injections.scm"})};
  return make(tree_sitter_html(), queries, {.indent = {"start_tag", "element"}, .outdent = {"end_tag"}});
}

std::shared_ptr<const TreeSitterLanguage> javascript() {
  // The grammar's own order: the JSX and parameter patterns override the general ones.
  static const auto& queries =
      *new const Queries{loadQuery(tree_sitter_javascript(), "javascript",
                                   {"highlights.scm", "highlights-jsx.scm", "highlights-params.scm"}),
                         loadQuery(tree_sitter_javascript(), "javascript", {"injections.scm"})};
  // The indent entries name the grammar's node types, and the outdent entries name its closing
  // tokens.
  return make(tree_sitter_javascript(), queries,
              {.indent = {"array", "object", "arguments", "formal_parameters", "template_string", "statement_block",
                          "object_pattern", "class_body", "named_imports", "switch_body", "jsx_element"},
               .outdent = {"}", "]", ")"}});
}

std::shared_ptr<const TreeSitterLanguage> css() {
  // CSS has no injection query: the null pointer leaves `injectionsQuery` empty.
  static const auto& queries = *new const Queries{loadQuery(tree_sitter_css(), "css", {"highlights.scm"}), nullptr};
  return make(tree_sitter_css(), queries, {.indent = {"block", "keyframe_block_list"}, .outdent = {"}"}});
}

std::shared_ptr<const TreeSitterLanguage> json() {
  // JSON highlights combine two query files, in this order.
  static const auto& queries =
      *new const Queries{loadQuery(tree_sitter_json(), "json", {"highlights.scm", "highlights-keys.scm"}), nullptr};
  return make(tree_sitter_json(), queries, {.indent = {"object", "array"}, .outdent = {"}", "]"}});
}

std::shared_ptr<const TreeSitterLanguage> graphql() {
  // If the layout check failed, `graphqlGrammar` returns null, and that null grammar is passed as
  // it is to both `loadQuery` and `make`.
  static const auto& queries = *new const Queries{loadQuery(graphqlGrammar(), "graphql", {"highlights.scm"}), nullptr};
  // GraphQL's scopes use the grammar's capitalized node names, not the snake case the other
  // grammars use.
  return make(graphqlGrammar(), queries,
              {.indent = {"SelectionSet", "ObjectValue", "ListValue", "Arguments", "VariableDefinitions",
                          "FieldsDefinition", "ArgumentsDefinition", "EnumValuesDefinition", "InputFieldsDefinition"},
               .outdent = {"}", "]", ")"}});
}

std::shared_ptr<const TreeSitterLanguage> bash() {
  static const auto& queries = *new const Queries{loadQuery(tree_sitter_bash(), "bash", {"highlights.scm"}), nullptr};
  // Bash outdents on keywords and case terminators as well as on closing brackets: done, fi, elif,
  // else, ;; and ).
  return make(tree_sitter_bash(), queries,
              {.indent = {"compound_statement", "do_group", "if_statement", "case_item", "subshell"},
               .outdent = {"}", "done", "fi", "elif", "else", ";;", ")"}});
}

}  // namespace languages
