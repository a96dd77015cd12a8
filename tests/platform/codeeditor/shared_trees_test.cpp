#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/codeeditor/tree_sitter_owners.h"
#include "platform/languages/language_definitions.h"

namespace codeeditor {
namespace {

using NodeString = std::unique_ptr<char, decltype(&std::free)>;

std::string shape(const TSTree* tree) { return NodeString(ts_node_string(ts_tree_root_node(tree)), &std::free).get(); }

TreeOwner parse(const std::string& text, const TSTree* old) {
  ParserOwner parser(ts_parser_new());
  ts_parser_set_language(parser.get(), languages::json()->grammar);
  return TreeOwner(ts_parser_parse_string(parser.get(), old, text.data(), static_cast<std::uint32_t>(text.size())));
}

// Writes `digits` over the number at `at`, as a key would, and moves `tree` with it.
void retype(std::string& text, TSTree* tree, std::uint32_t at, const std::string& digits) {
  text.replace(at, 1, digits);
  TSInputEdit edit{at, at + 1, at + static_cast<std::uint32_t>(digits.size()), {0, at}, {0, at + 1},
                   {0, at + static_cast<std::uint32_t>(digits.size())}};
  ts_tree_edit(tree, &edit);
}

// The view keeps editing and reading its trees on the main thread while a copy
// of them is reparsed, and let go of, on a global queue: the two share their
// subtrees, which neither may change under the other. The edits keep the JSON
// valid, so each tree must come out as a fresh parse of its text does.
TEST(SharedTrees, ACopyReparsedOnAnotherThreadLeavesTheOriginalIntact) {
  std::string text = "[";
  for (int i = 0; i < 800; ++i) text += (i ? "," : "") + std::string("{\"k\":1,\"v\":[2,3]}");
  text += "]";
  TreeOwner tree = parse(text, nullptr);
  for (int round = 0; round < 12; ++round) {
    std::uint32_t front = static_cast<std::uint32_t>(text.find('1', round * 7));
    retype(text, tree.get(), front, std::to_string(round + 10));
    std::string copiedText = text;
    TreeOwner copy(ts_tree_copy(tree.get()));
    std::string copyShape;
    std::thread parse_elsewhere([&] {
      TreeOwner reparsed = parse(copiedText, copy.get());
      copy.reset();
      copyShape = shape(reparsed.get());
    });
    for (int key = 0; key < 5; ++key) {
      std::uint32_t at = static_cast<std::uint32_t>(text.find('2', front + key * 40));
      retype(text, tree.get(), at, "45");
      tree = parse(text, tree.get());
    }
    parse_elsewhere.join();
    EXPECT_EQ(copyShape, shape(parse(copiedText, nullptr).get())) << "round " << round;
    EXPECT_EQ(shape(tree.get()), shape(parse(text, nullptr).get())) << "round " << round;
  }
}

}  // namespace
}  // namespace codeeditor
