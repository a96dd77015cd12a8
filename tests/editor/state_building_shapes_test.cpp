// Texts whose state once cost far more than their parse: brackets that never
// close, Bash after a `(` that nothing closes. Each
// builds its state as a `text` set does and checks that the end of the text
// is drawn as its start. No clock is read: the ctest time-out of this
// executable is what a regression to costlier painting trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/editor_state_building.h"
#include "tests/support/temporary_device.h"
#include "tests/support/repeated_text.h"

namespace editor {
namespace {

using test_support::repeated;

// The capture name that draws the UTF-16 unit at `offset`; "" where none does.
std::string nameAt(const codeeditor::EditorState& state, std::uint32_t offset) {
  const auto& runs = state.highlightRuns();
  auto run = std::upper_bound(runs.begin(), runs.end(), offset, [](std::uint32_t at, const codeeditor::HighlightRun& r) {
    return at < r.range.location.value;
  });
  if (run == runs.begin() || offset >= std::prev(run)->range.end().value) return "";
  return state.styleOf(*std::prev(run)).captureName;
}

class StateBuildingShapes : public ::testing::Test {
 protected:
  test_support::TemporaryDevice device;
};

TEST_F(StateBuildingShapes, JsonBracketsThatNeverClose) {
  // The runtime's error node holds them all in one flat list.
  const std::string text = "[\"first\", " + std::string(200'000, '[') + "\"last\"";
  auto state = makeEditorState({text, "json", 14});
  EXPECT_EQ(nameAt(*state, 2), "string");
  EXPECT_EQ(nameAt(*state, static_cast<std::uint32_t>(text.size() - 3)), "string");
}

TEST_F(StateBuildingShapes, BashAfterAParenthesisThatNeverCloses) {
  const std::string line = "echo \"step $i\" | grep -v done > /dev/null\n";
  const std::string text = "(\n" + repeated(line, 400'000 / line.size());
  auto state = makeEditorState({text, "bash", 14});
  const auto last = static_cast<std::uint32_t>(text.size() - line.size());
  EXPECT_EQ(nameAt(*state, 2), "function");
  EXPECT_EQ(nameAt(*state, last), "function");
  EXPECT_EQ(nameAt(*state, last + 6), nameAt(*state, 8));
}

}  // namespace
}  // namespace editor
