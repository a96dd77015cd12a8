/*
 * Checks the mapping between HighlightName cases and their text. textValue and
 * highlightNameFromText must invert each other over every case, with exact matching only.
 * highlightNameForCapture must resolve a dotted capture name to the longest leading run of
 * segments that names a case, or to nothing.
 */
#include "editor/highlight_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace editor {
namespace {

TEST(HighlightName, EveryTextValueNamesItsOwnCaseAndNoOther) {
  std::set<std::string_view> seen;
  // Casting each index below kHighlightNameCount relies on the cases being numbered from zero
  // without gaps; the set catches two cases that share one text.
  for (std::size_t i = 0; i < kHighlightNameCount; ++i) {
    auto name = static_cast<HighlightName>(i);
    EXPECT_TRUE(seen.insert(textValue(name)).second) << textValue(name);
    EXPECT_EQ(highlightNameFromText(textValue(name)), name);
  }
  // The underscore in the enum name is not part of the text.
  EXPECT_EQ(textValue(HighlightName::_repeat), "repeat");
  EXPECT_EQ(textValue(HighlightName::float_), "float");
  EXPECT_EQ(textValue(HighlightName::operator_), "operator");
  EXPECT_EQ(textValue(HighlightName::textEnvironmentName), "text.environment.name");
  // Lookup is exact, so a capital letter or a trailing space finds nothing.
  EXPECT_EQ(highlightNameFromText("Keyword"), std::nullopt);
  EXPECT_EQ(highlightNameFromText("keyword "), std::nullopt);
}

TEST(HighlightName, CaptureNamesResolveToTheLongestLeadingHighlightName) {
  struct Case {
    const char* capture;
    std::optional<HighlightName> expected;
  };
  using enum HighlightName;
  // The longest leading run wins. "function.method.builtin" has a two-segment case but no
  // three-segment one, so it stops at functionMethod. Empty segments are skipped, as ".keyword"
  // and "text..uri" show, yet "a..b" finds nothing because "a" names no case. "text" alone is not
  // a case either, though longer names start with it.
  const std::vector<Case> cases = {
      {"keyword", keyword},
      {"keyword.function", keyword},
      {"keyword.control.import", keyword},
      {"function.method.builtin", functionMethod},
      {"function.builtin", functionBuiltin},
      {"variable.other.member", variable},
      {"variable.parameter", variableParameter},
      {"text.environment.name", textEnvironmentName},
      {"text.environment", textEnvironment},
      {"constant.builtin.boolean", constantBuiltin},
      {"constant.numeric", constant},
      {"string.special.key", stringSpecial},
      {"string.regex", string},
      {"punctuation.bracket", punctuation},
      {"punctuation.delimiter", punctuation},
      {"tag.error", tag},
      {"none", none},
      {"repeat", _repeat},
      {".keyword", keyword},
      {"keyword.", keyword},
      {"text..uri", textUri},
      {"a..b", std::nullopt},
      {"label", std::nullopt},
      {"Keyword", std::nullopt},
      {"injection.content", std::nullopt},
      {"", std::nullopt},
      {"...", std::nullopt},
      {"text", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(highlightNameForCapture(c.capture), c.expected) << '"' << c.capture << '"';
  }
}

}  // namespace
}  // namespace editor
