#include <gtest/gtest.h>

#include <string>

#include "editor/editor_state_building.h"
#include "tests/support/temporary_device.h"
#include "tests/support/repeated_text.h"

namespace editor {
namespace {

using test_support::repeated;

struct HostileText {
  const char* name;
  const char* textType;
  std::string text;
  // When set, its last occurrence is highlighted: the highlighting reached the end.
  const char* highlightedAtEnd;
};

// The style of the run covering a byte of an ASCII text; -1 where none does.
int styleAt(const codeeditor::EditorState& state, std::size_t offset) {
  for (const auto& run : state.highlightRuns()) {
    if (run.range.location.value <= offset && offset < run.range.end().value) return run.style;
  }
  return -1;
}

// Texts a user can paste that older tree-sitter runtimes could not parse
// without corrupting their heap: each is just past the size where they broke.
class DeepAndLongTexts : public ::testing::TestWithParam<HostileText> {
 protected:
  test_support::TemporaryDevice device;
};

TEST_P(DeepAndLongTexts, BuildAStateWhoseTreeCoversTheWholeText) {
  const HostileText& input = GetParam();
  auto state = makeEditorState({input.text, input.textType, 14});
  ASSERT_NE(state->language(), nullptr);
  EXPECT_EQ(state->text().size(), input.text.size());
  const codeeditor::SyntaxLayer* root = state->syntaxLayers().root();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->tree, nullptr);
  TSNode node = ts_tree_root_node(root->tree.get());
  EXPECT_EQ(ts_node_start_byte(node), 0u);
  EXPECT_EQ(ts_node_end_byte(node), input.text.size());
  EXPECT_GT(ts_node_child_count(node), 0u);
  for (const auto& run : state->highlightRuns()) {
    ASSERT_LE(run.range.end().value, input.text.size()) << "a run beyond the text";
  }
  if (input.highlightedAtEnd) {
    EXPECT_NE(styleAt(*state, input.text.rfind(input.highlightedAtEnd)), -1) << input.highlightedAtEnd;
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, DeepAndLongTexts,
    ::testing::Values(HostileText{"JsonOf65535OpenBrackets", "json", std::string(65'535, '['), nullptr},
                      HostileText{"BashGivenAMegabyteOfJsonLines", "bash",
                                  repeated("{\"k\": \"abc\", \"n\": [1, 2]},\n", 36'000), "abc"},
                      HostileText{"GraphqlOf40000UnclosedSelections", "graphql", repeated("{a", 40'000), "a"}),
    [](const ::testing::TestParamInfo<HostileText>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editor
