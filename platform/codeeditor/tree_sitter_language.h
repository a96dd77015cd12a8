#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codeeditor/query_predicates.h"

namespace codeeditor {

// A compiled query with its patterns' predicates read once.
class TreeSitterQuery {
 public:
  struct CompileResult {
    std::shared_ptr<const TreeSitterQuery> query;  // null on failure
    std::uint32_t errorOffset = 0;
    TSQueryError error = TSQueryErrorNone;
  };
  static CompileResult compile(const TSLanguage* language, std::string_view source);

  ~TreeSitterQuery();
  TreeSitterQuery(const TreeSitterQuery&) = delete;
  TreeSitterQuery& operator=(const TreeSitterQuery&) = delete;

  const TSQuery* raw() const { return query_; }
  const PatternPredicates& predicates(std::uint32_t pattern) const { return predicates_[pattern]; }
  std::string_view captureName(std::uint32_t capture) const;
  // The deepest nesting of parentheses in the query's source: no pattern
  // reaches further down from the node it is rooted at.
  std::uint32_t maxPatternDepth() const { return maxPatternDepth_; }

 private:
  TreeSitterQuery(TSQuery* query, std::string_view source);
  TSQuery* query_;
  std::uint32_t maxPatternDepth_ = 0;
  std::vector<PatternPredicates> predicates_;
};

// Node types that open and close an indentation level.
struct IndentationScopes {
  std::vector<std::string> indent;
  std::vector<std::string> outdent;
};

// A grammar with its queries. A query that could not be loaded is null: the
// language then parses but draws as plain text (or injects nothing).
struct TreeSitterLanguage {
  const TSLanguage* grammar = nullptr;
  std::shared_ptr<const TreeSitterQuery> highlightsQuery;
  std::shared_ptr<const TreeSitterQuery> injectionsQuery;
  IndentationScopes indentationScopes;
};

// Supplies the languages that injection queries name; may be called from any thread.
class LanguageProvider {
 public:
  virtual ~LanguageProvider() = default;
  virtual std::shared_ptr<const TreeSitterLanguage> languageForInjection(std::string_view name) const = 0;
};

}  // namespace codeeditor
