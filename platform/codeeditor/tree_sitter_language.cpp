/*
 * Compiles a query source with ts_query_new and wraps the result. On success the constructor scans
 * the source for its deepest parenthesis nesting and reads each pattern's predicates once. The
 * destructor releases the query.
 */
#include "platform/codeeditor/tree_sitter_language.h"

#include <algorithm>

namespace codeeditor {

TreeSitterQuery::CompileResult TreeSitterQuery::compile(const TSLanguage* language, std::string_view source) {
  CompileResult result;
  // On failure raw is null, and the error offset and kind are left in the result with a null
  // query.
  TSQuery* raw = ts_query_new(language, source.data(), static_cast<std::uint32_t>(source.size()), &result.errorOffset,
                              &result.error);
  // The constructor is private, so the object is built with new inside this member.
  if (raw) result.query = std::shared_ptr<const TreeSitterQuery>(new TreeSitterQuery(raw, source));
  return result;
}

TreeSitterQuery::TreeSitterQuery(TSQuery* query, std::string_view source) : query_(query) {
  std::uint32_t depth = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    if (c == ';') {  // a comment, to the end of its line
      // find gives npos when the last line has no newline; min clamps that to the end, which ends
      // the loop.
      i = std::min(source.find('\n', i), source.size());
    } else if (c == '"') {  // a string, whose backslash escapes any character
      for (++i; i < source.size() && source[i] != '"'; ++i) {
        // An escaped character is skipped, so \" does not close the string.
        if (source[i] == '\\') ++i;
      }
    } else if (c == '(') {
      // Worked case: "((a) (b))" gives a depth of 2.
      maxPatternDepth_ = std::max(maxPatternDepth_, ++depth);
    } else if (c == ')' && depth > 0) {
      // A stray ')' never drives the depth below zero.
      --depth;
    }
  }
  std::uint32_t patterns = ts_query_pattern_count(query_);
  predicates_.reserve(patterns);
  for (std::uint32_t i = 0; i < patterns; ++i) predicates_.push_back(parsePatternPredicates(query_, i));
}

TreeSitterQuery::~TreeSitterQuery() { ts_query_delete(query_); }

std::string_view TreeSitterQuery::captureName(std::uint32_t capture) const {
  std::uint32_t length = 0;
  const char* name = ts_query_capture_name_for_id(query_, capture, &length);
  return {name, length};
}

}  // namespace codeeditor
