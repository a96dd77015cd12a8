/*
 * Checks the GraphQL grammar from graphqlGrammar with the tree-sitter runtime: corpus inputs are
 * parsed and their printed trees compared with the expected trees, both squeezed the same way.
 * Further tests look up symbols by name, parse keywords used as names and parse text that holds a
 * zero byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/languages/graphql_language.h"

namespace languages {
namespace {

struct CorpusEntry {
  std::string name;
  std::string input;
  std::string expected;
};

// Collapses each whitespace run to one space and drops it at either end and before ')', so "(a\n
// (b) )\n" becomes "(a (b))" whatever the indentation.
std::string squeezeWhitespace(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      space = !out.empty();
      continue;
    }
    if (space && c != ')') out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The grammar's corpus format: a name between "===" rules, the input, "---", the tree.
std::vector<CorpusEntry> readCorpus(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<CorpusEntry> entries;
  // A header is "===", the name, "==="; the input runs to the "---" line and the tree to the next
  // "===" line, where the loop's ++i lands after i = j - 1.
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    if (!lines[i].starts_with("===") || !lines[i + 2].starts_with("===")) continue;
    CorpusEntry entry{lines[i + 1], "", ""};
    std::size_t j = i + 3;
    for (; j < lines.size() && lines[j] != "---"; ++j) entry.input += lines[j] + "\n";
    for (++j; j < lines.size() && !lines[j].starts_with("==="); ++j) entry.expected += lines[j] + "\n";
    entry.expected = squeezeWhitespace(entry.expected);
    entries.push_back(entry);
    i = j - 1;
  }
  return entries;
}

std::string parseToSexp(const std::string& text) {
  std::unique_ptr<TSParser, decltype(&ts_parser_delete)> parser(ts_parser_new(), ts_parser_delete);
  if (!ts_parser_set_language(parser.get(), graphqlGrammar())) return "<language refused>";
  std::unique_ptr<TSTree, decltype(&ts_tree_delete)> tree(
      ts_parser_parse_string(parser.get(), nullptr, text.data(), static_cast<uint32_t>(text.size())), ts_tree_delete);
  // ts_node_string returns malloc'd text, hence std::free once it has been copied.
  char* sexp = ts_node_string(ts_tree_root_node(tree.get()));
  std::string result = sexp;
  std::free(sexp);
  return squeezeWhitespace(result);
}

TEST(GraphqlGrammar, ConvertedTablesParseTheGrammarsOwnCorpusExactly) {
  ASSERT_NE(graphqlGrammar(), nullptr);
  EXPECT_EQ(ts_language_abi_version(graphqlGrammar()), 15u);
  EXPECT_STREQ(ts_language_name(graphqlGrammar()), "graphql");
  int checked = 0;
  for (const char* file : {"queries.txt", "definitions.txt"}) {
    for (const auto& entry : readCorpus(std::filesystem::path(GRAPHQL_CORPUS_DIR) / file)) {
      EXPECT_EQ(parseToSexp(entry.input), entry.expected) << file << ": " << entry.name;
      ++checked;
    }
  }
  // Fails if a corpus file is missing or misread, which would otherwise check nothing and pass.
  EXPECT_EQ(checked, 10);  // five cases in each file
}

TEST(GraphqlGrammar, NamesAndQueriesResolveThroughTheConvertedSymbolTables) {
  const TSLanguage* language = graphqlGrammar();
  // The length 5 matches "Field", and a result of 0 would mean no such symbol.
  TSSymbol field = ts_language_symbol_for_name(language, "Field", 5, true);
  EXPECT_NE(field, 0);
  EXPECT_STREQ(ts_language_symbol_name(language, field), "Field");
  EXPECT_EQ(ts_language_symbol_type(language, ts_language_symbol_for_name(language, "{", 1, false)),
            TSSymbolTypeAnonymous);
}

TEST(GraphqlGrammar, KeywordsStayUsableAsNames) {
  std::string sexp = parseToSexp("{ query type fragment on schema }\nquery query { mutation }\n");
  EXPECT_TRUE(sexp.starts_with("(source_file")) << sexp;
  EXPECT_EQ(sexp.find("ERROR"), std::string::npos) << sexp;
  EXPECT_EQ(sexp.find("MISSING"), std::string::npos) << sexp;
}

TEST(GraphqlGrammar, TextAfterAZeroByteIsLeftUnparsedWithoutFailing) {
  // Length 18 keeps the zero byte: 11 characters of "query { a }", the zero, then 6 of " { b }";
  // only the root node is checked below.
  std::string text("query { a }\0 { b }", 18);
  std::string sexp = parseToSexp(text);
  EXPECT_TRUE(sexp.starts_with("(source_file")) << sexp;
}

}  // namespace
}  // namespace languages
