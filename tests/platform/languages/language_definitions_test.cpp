/*
 * Runs the same checks over every language factory: each must give a grammar the tree-sitter
 * parser accepts, a highlights query, an injections query exactly where the case says so, and
 * non-empty indentation scopes. Two calls of one factory must return different objects that share
 * the compiled highlights query.
 */
#include "platform/languages/language_definitions.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace languages {
namespace {

struct LanguageCase {
  const char* name;
  std::function<std::shared_ptr<const codeeditor::TreeSitterLanguage>()> make;
  bool hasInjections;
};

// Lets googletest print a case by its name in failure messages instead of raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

class LanguageDefinitions : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageDefinitions, GrammarLoadsAndItsQueriesCompile) {
  auto language = GetParam().make();
  ASSERT_NE(language, nullptr);
  ASSERT_NE(language->grammar, nullptr);
  TSParser* parser = ts_parser_new();
  EXPECT_TRUE(ts_parser_set_language(parser, language->grammar));
  ts_parser_delete(parser);
  EXPECT_NE(language->highlightsQuery, nullptr);
  // Only html and javascript are listed with injections, so for the others the query must be null.
  EXPECT_EQ(language->injectionsQuery != nullptr, GetParam().hasInjections);
  EXPECT_FALSE(language->indentationScopes.indent.empty());
}

TEST_P(LanguageDefinitions, EachRequestMakesANewObjectSharingTheCompiledQueries) {
  auto first = GetParam().make();
  auto second = GetParam().make();
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->highlightsQuery, second->highlightsQuery);
}

// The name generator titles each instantiated test after its language.
INSTANTIATE_TEST_SUITE_P(All, LanguageDefinitions,
                         ::testing::Values(LanguageCase{"html", html, true},
                                           LanguageCase{"javascript", javascript, true},
                                           LanguageCase{"css", css, false}, LanguageCase{"json", json, false},
                                           LanguageCase{"graphql", graphql, false}, LanguageCase{"bash", bash, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace languages
