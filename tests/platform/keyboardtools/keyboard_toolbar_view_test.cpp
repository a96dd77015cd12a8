/*
 * Drives KeyboardToolbarView through setGroups, tapItem, pickItem, inspect and keyboardToolbar,
 * checking the Result each call returns and which tool actions ran. Tools append their text to a
 * vector when performed, so a test sees exactly which tool a tap or pick reached. Each case builds
 * a fresh toolbar and vector, so nothing performed carries over between cases. A custom tool
 * checks that replacing the groups from inside a running action leaves that tool usable until its
 * action returns.
 */
#include "platform/keyboardtools/keyboard_toolbar_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace keyboardtools {
namespace {

using Result = uikit::KeyboardToolbarControl::Result;

// A text tool that notes its text when performed.
std::shared_ptr<KeyboardTool> noting(std::vector<std::string>& performed, const std::string& text) {
  // The lambda holds performed by reference, so the vector must outlive every run of the action.
  return std::make_shared<BlockKeyboardTool>(TextRepresentation{text},
                                             [&performed, text] { performed.push_back(text); });
}

std::shared_ptr<KeyboardTool> textTool(const std::string& text, std::function<void()> action = nullptr) {
  return std::make_shared<BlockKeyboardTool>(TextRepresentation{text}, std::move(action));
}

KeyboardToolGroupItem itemOf(std::shared_ptr<KeyboardTool> tool,
                             std::vector<std::shared_ptr<KeyboardTool>> picker = {}) {
  KeyboardToolGroupItem item;
  item.representativeTool = std::move(tool);
  item.tools = std::move(picker);
  return item;
}

// Group 0: "a" (enabled, picker "a1" "a2" after "a" itself), "b" (disabled,
// picker "b1"); group 1: "c" (enabled, no picker, its own tool not offered).
std::vector<KeyboardToolGroup> sampleGroups(std::vector<std::string>& performed) {
  // Because a keeps showsRepresentativeToolInPicker at its default, its picker offers three
  // entries: index 0 is "a" itself, 1 is "a1" and 2 is "a2".
  auto a = itemOf(noting(performed, "a"), {noting(performed, "a1"), noting(performed, "a2")});
  auto b = itemOf(noting(performed, "b"), {noting(performed, "b1")});
  b.isEnabled = false;
  auto c = itemOf(noting(performed, "c"));
  c.style = KeyboardToolGroupItemStyle::secondary;
  c.showsRepresentativeToolInPicker = false;
  return {{6, {a, b}}, {0, {c}}};
}

TEST(KeyboardToolbarView, TapsAndPicksPerformEnabledItemsTools) {
  struct Case {
    const char* what;
    std::vector<std::size_t> action;  // group, item (a tap) or group, item, index (a pick)
    Result result;
    std::vector<std::string> performed;
  };
  const Case cases[] = {
      {"tap", {0, 0}, Result::performed, {"a"}},
      {"tap in the second group", {1, 0}, Result::performed, {"c"}},
      {"tap on a disabled item", {0, 1}, Result::disabled, {}},
      {"pick the representative tool", {0, 0, 0}, Result::performed, {"a"}},
      {"pick a picker tool", {0, 0, 2}, Result::performed, {"a2"}},
      {"pick past the picker", {0, 0, 3}, Result::noSuchItem, {}},
      {"pick on a disabled item", {0, 1, 1}, Result::disabled, {}},
      {"pick where there is no picker", {1, 0, 0}, Result::noSuchItem, {}},
      {"tap past the items", {0, 2}, Result::noSuchItem, {}},
      {"tap past the groups", {2, 0}, Result::noSuchItem, {}},
      {"pick past the groups", {5, 0, 0}, Result::noSuchItem, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> performed;
    KeyboardToolbarView toolbar;
    toolbar.setGroups(sampleGroups(performed));
    const auto& a = c.action;
    // Two indices mean a tap and three a pick; {0, 0, 3} asks for index 3 of a's three entries and
    // gets noSuchItem with nothing performed.
    Result result = a.size() == 2 ? toolbar.tapItem(a[0], a[1]) : toolbar.pickItem(a[0], a[1], a[2]);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(performed, c.performed) << c.what;
  }
}

// Replaces the toolbar's groups, then counts a run in itself: a tool freed by
// the replacement would be used after its end (which the sanitizer build sees).
class RegroupingTool final : public KeyboardTool {
 public:
  RegroupingTool(KeyboardToolbarView& toolbar, int& runs) : toolbar_(toolbar), runs_(runs) {}
  DisplayRepresentation displayRepresentation() const override { return TextRepresentation{"r"}; }
  // In the first half the toolbar's item is the only owner of this tool, so setGroups({}) drops
  // the last reference; the member writes after it pass only if the toolbar keeps the tool alive
  // until this call returns.
  void performAction() override {
    toolbar_.setGroups({});
    ++ownRuns_;
    runs_ = ownRuns_;
  }

 private:
  KeyboardToolbarView& toolbar_;
  int& runs_;
  // Counted per tool, so runs_ shows how often this one tool ran, not a total across tools.
  int ownRuns_ = 0;
};

TEST(KeyboardToolbarView, AToolMayReplaceTheGroupsWhileItRuns) {
  KeyboardToolbarView toolbar;
  int runs = 0;
  auto regrouping = [&] { return std::make_shared<RegroupingTool>(toolbar, runs); };
  toolbar.setGroups({{0, {itemOf(regrouping())}}});
  EXPECT_EQ(toolbar.tapItem(0, 0), Result::performed);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(toolbar.groups().empty());
  // Pick index 1 reaches the picker's RegroupingTool, after the representative at index 0; it is a
  // new object, so its own count sets runs to 1 again rather than 2.
  toolbar.setGroups({{0, {itemOf(regrouping(), {regrouping()})}}});
  EXPECT_EQ(toolbar.pickItem(0, 0, 1), Result::performed);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(toolbar.groups().empty());
}

TEST(KeyboardToolbarView, InspectDescribesTheGroups) {
  KeyboardToolbarView toolbar;
  auto undo = itemOf(std::make_shared<BlockKeyboardTool>(SymbolRepresentation{"arrow.uturn.backward", 14}, nullptr));
  undo.style = KeyboardToolGroupItemStyle::secondary;
  // Insets run top, left, bottom, right, so only the bottom inset is 1, as the expected JSON
  // shows.
  undo.contentEdgeInsets = {0, 0, 1, 0};
  undo.isEnabled = false;
  undo.showsRepresentativeToolInPicker = false;
  // The null picker entry is left out of pickerTools below, while "(" leads that list because
  // showsRepresentativeToolInPicker is true.
  auto bracket = itemOf(textTool("("), {textTool("{"), nullptr});
  bracket.showsRepresentativeToolInPicker = true;
  toolbar.setGroups({{6, {undo, bracket}}});
  auto snapshot = toolbar.inspect();
  EXPECT_EQ(snapshot["class"], "KeyboardToolbarView");
  EXPECT_EQ(snapshot["groups"], nlohmann::json::parse(R"([{"spacing": 6, "items": [
      {"style": "secondary", "representativeTool": {"symbolName": "arrow.uturn.backward", "pointSize": 14},
       "contentEdgeInsets": {"top": 0, "left": 0, "bottom": 1, "right": 0}, "isEnabled": false,
       "showsRepresentativeToolInPicker": false, "pickerTools": []},
      {"style": "primary", "representativeTool": {"text": "("},
       "contentEdgeInsets": {"top": 0, "left": 0, "bottom": 0, "right": 0}, "isEnabled": true,
       "showsRepresentativeToolInPicker": true, "pickerTools": [{"text": "("}, {"text": "{"}]}]}])"));
}

TEST(KeyboardToolbarView, IsTheToolbarItsSimulatedUserReaches) {
  KeyboardToolbarView toolbar;
  // A toolbar view reports itself as the toolbar, while a plain uikit::View reports none.
  EXPECT_EQ(toolbar.keyboardToolbar(), &toolbar);
  uikit::View plain;
  EXPECT_EQ(plain.keyboardToolbar(), nullptr);
}

}  // namespace
}  // namespace keyboardtools
