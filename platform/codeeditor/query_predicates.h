#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codeeditor/text_source.h"

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace codeeditor {

// A text condition on a capture: #match?, #eq?, #any-of? and their negations.
struct CaptureTest {
  enum class Kind { match, eq, anyOf };
  Kind kind = Kind::eq;
  bool negated = false;
  std::uint32_t capture = 0;
  std::optional<std::uint32_t> otherCapture;  // #eq? @a @b
  std::vector<std::string> values;            // the literal, or the #any-of? list
  std::shared_ptr<pcre2_real_code_8> regex;   // #match?; null when the pattern did not compile
};

// What one pattern's predicates say. The runtime evaluates none of them.
struct PatternPredicates {
  std::vector<CaptureTest> tests;
  std::map<std::string, std::optional<std::string>, std::less<>> properties;  // #set!
};

PatternPredicates parsePatternPredicates(const TSQuery* query, std::uint32_t pattern);

// Scratch space for regular-expression matching, one per highlighting run.
class RegexScratch {
 public:
  RegexScratch();
  ~RegexScratch();
  RegexScratch(const RegexScratch&) = delete;
  RegexScratch& operator=(const RegexScratch&) = delete;
  pcre2_real_match_data_8* data() const { return data_; }

 private:
  pcre2_real_match_data_8* data_;
};

// True when every capture test of the pattern holds for `match` over `source`.
// Predicates that are neither text tests nor #set! (#is-not? local, #offset!,
// #select-adjacent!, #strip!, unknown ones) do not filter: there is no local-variable tracking, so a
// builtin such as `require` is coloured even where it is shadowed locally.
bool matchSatisfiesPredicates(const PatternPredicates& predicates, const TSQueryMatch& match, const TextSource& source,
                              RegexScratch& scratch);

}  // namespace codeeditor
