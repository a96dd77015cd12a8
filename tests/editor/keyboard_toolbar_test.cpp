/*
 * Tests the keyboard toolbar that a CodeEditorView builds for its text view, and how the editor
 * reacts to keyboard notifications. The fixture focuses the editor first. Each test rebuilds the
 * toolbar groups and drives them through the toolbar control's taps and picks, checking the text
 * and the enabled state of the undo and redo buttons. Other tests check that tools, buttons and
 * notification observers hold their targets weakly, and that keyboard frame notifications set the
 * text view's content and scroll-indicator insets.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "editor/insert_text_keyboard_tool.h"
#include "platform/foundation/notification_center.h"
#include "platform/uikit/keyboard.h"
#include "tests/editor/editor_view_fixture.h"

namespace editor {
namespace {

using keyboardtools::KeyboardToolGroupItem;
using keyboardtools::SymbolRepresentation;
using keyboardtools::TextRepresentation;
using uikit::EdgeInsets;

class KeyboardToolbar : public testing::EditorViewTest {
 protected:
  // Each test starts with the editor as first responder, which DismissGivesUpFocus needs in order
  // to see focus given up.
  KeyboardToolbar() { focus(); }
  const KeyboardToolGroupItem& item(std::size_t group, std::size_t index) const {
    return view->keyboardToolbarView().groups().at(group).items.at(index);
  }
  // Group 0 holds undo at index 0 and redo at index 1, as TheGroupsAsBuilt lays out.
  std::pair<bool, bool> undoRedoEnabled() const { return {item(0, 0).isEnabled, item(0, 1).isEnabled}; }
  uikit::KeyboardToolbarControl& toolbar() { return *view->keyboardToolbar(); }
  static void post(const char* name, std::any userInfo) {
    foundation::NotificationCenter::defaultCenter().postNotificationName(name, nullptr, std::move(userInfo));
  }
  // Builds a keyboard's user info with an end frame flush with the bottom of the 390 by 844
  // window; for example, a height of 336 gives a rectangle starting at y 508.
  static std::any endFrame(double height) {
    return foundation::UserInfo{{uikit::keyboardFrameEndUserInfoKey, uikit::Rect{{0, 844 - height}, {390, height}}}};
  }
};

// A text tool shows its text, and a symbol tool shows name@size, so a 14-point symbol reads like
// "arrow.uturn.backward@14".
std::string shown(const std::shared_ptr<keyboardtools::KeyboardTool>& tool) {
  auto representation = tool->displayRepresentation();
  if (auto* text = std::get_if<TextRepresentation>(&representation)) return text->text;
  auto& symbol = std::get<SymbolRepresentation>(representation);
  return symbol.symbolName + "@" + std::to_string(int(symbol.pointSize));
}

TEST_F(KeyboardToolbar, TheGroupsAsBuilt) {
  view->rebuildToolbarGroups();
  struct Expected {
    keyboardtools::KeyboardToolGroupItemStyle style;
    std::string representative;
    bool enabled;
    std::vector<std::string> picker;
  };
  using enum keyboardtools::KeyboardToolGroupItemStyle;
  // Three groups. The first holds undo and redo, disabled with nothing to undo. The second holds
  // four primary buttons, each typing the first entry of its picker. The third holds dismiss.
  const std::vector<std::vector<Expected>> expected = {
      {{secondary, "arrow.uturn.backward@14", false, {}}, {secondary, "arrow.uturn.forward@14", false, {}}},
      {{primary, "(", true, {"(", "{", "[", "]", "}", ")"}},
       {primary, ".", true, {".", ",", ";", "!", "&", "|"}},
       {primary, "=", true, {"=", "+", "-", "/", "*", "<", ">"}},
       {primary, "#", true, {"#", "\"", "'", "$", "\\", "@", "%", "~"}}},
      {{secondary, "keyboard.chevron.compact.down@14", true, {}}},
  };
  const auto& groups = view->keyboardToolbarView().groups();
  ASSERT_EQ(groups.size(), expected.size());
  int insertTools = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(groups[g].spacing, 6);
    ASSERT_EQ(groups[g].items.size(), expected[g].size());
    for (std::size_t i = 0; i < groups[g].items.size(); ++i) {
      const auto& actual = groups[g].items[i];
      const auto& want = expected[g][i];
      EXPECT_EQ(actual.style, want.style) << g << "/" << i;
      EXPECT_EQ(shown(actual.representativeTool), want.representative) << g << "/" << i;
      EXPECT_EQ(actual.isEnabled, want.enabled) << g << "/" << i;
      EXPECT_EQ(actual.contentEdgeInsets, (EdgeInsets{0, 0, 1, 0}));
      EXPECT_FALSE(actual.showsRepresentativeToolInPicker);
      std::vector<std::string> picker;
      for (const auto& tool : actual.tools) {
        picker.push_back(shown(tool));
        auto* insert = dynamic_cast<InsertTextKeyboardTool*>(tool.get());
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(insert->textView().get(), &view->textView());
        // The button and its first picker entry insert the same text but are distinct tool
        // objects.
        EXPECT_NE(tool, actual.representativeTool);  // a separate tool for the button
        ++insertTools;
      }
      if (dynamic_cast<InsertTextKeyboardTool*>(actual.representativeTool.get())) ++insertTools;
      EXPECT_EQ(picker, want.picker) << g << "/" << i;
    }
  }
  // 31 is the 27 picker tools (6 + 6 + 7 + 8) plus the four primary buttons; undo, redo and
  // dismiss are not insert tools.
  EXPECT_EQ(insertTools, 31);
}

TEST_F(KeyboardToolbar, EveryRebuildMakesEveryToolAnew) {
  view->rebuildToolbarGroups();
  auto before = item(1, 0).tools.front();
  view->rebuildToolbarGroups();
  // A rebuild never reuses tools, so a tool held from an earlier build is not the one now shown.
  EXPECT_NE(item(1, 0).tools.front(), before);
}

TEST_F(KeyboardToolbar, UndoAndRedoFollowTypingAndTheToolbarsOwnUndo) {
  view->rebuildToolbarGroups();
  EXPECT_EQ(undoRedoEnabled(), std::make_pair(false, false));
  type("a");
  EXPECT_EQ(undoRedoEnabled(), std::make_pair(true, false));
  // Undo after typing "a" empties the text and moves enablement to redo. Tapping a disabled button
  // reports disabled and does nothing.
  EXPECT_EQ(toolbar().tapItem(0, 0), uikit::KeyboardToolbarControl::Result::performed);
  EXPECT_EQ(view->textView().text(), "");
  EXPECT_EQ(undoRedoEnabled(), std::make_pair(false, true));
  EXPECT_EQ(toolbar().tapItem(0, 0), uikit::KeyboardToolbarControl::Result::disabled);
  EXPECT_EQ(toolbar().tapItem(0, 1), uikit::KeyboardToolbarControl::Result::performed);
  EXPECT_EQ(view->textView().text(), "a");
  EXPECT_EQ(undoRedoEnabled(), std::make_pair(true, false));
}

TEST_F(KeyboardToolbar, TheBracketButtonAndItsPickerTypeAtTheInsertionPoint) {
  view->rebuildToolbarGroups();
  type("x");
  // The bracket button types "(" with its closing pair and leaves the cursor between them. Pick 4
  // is "}", inserted at the cursor. Pick 5 is ")", which steps over the existing closing
  // parenthesis instead of adding one.
  EXPECT_EQ(toolbar().tapItem(1, 0), uikit::KeyboardToolbarControl::Result::performed);
  EXPECT_EQ(view->textView().text(), "x()");
  EXPECT_EQ(toolbar().pickItem(1, 0, 4), uikit::KeyboardToolbarControl::Result::performed);
  EXPECT_EQ(view->textView().text(), "x(})");
  EXPECT_EQ(toolbar().pickItem(1, 0, 5), uikit::KeyboardToolbarControl::Result::performed);
  EXPECT_EQ(view->textView().text(), "x(})");  // typed like a key: the pair's closing one is skipped over
}

TEST_F(KeyboardToolbar, AnInsertToolWhoseEditorIsGoneDoesNothing) {
  auto editor = std::make_shared<codeeditor::TextView>();
  InsertTextKeyboardTool tool("(", editor);
  std::weak_ptr<codeeditor::TextView> weak = editor;
  editor.reset();
  // The tool holds its text view weakly; once the text view is gone, performAction does nothing
  // and textView() returns null.
  EXPECT_TRUE(weak.expired());  // the tool does not keep it
  tool.performAction();
  EXPECT_EQ(tool.textView(), nullptr);
}

TEST_F(KeyboardToolbar, DismissGivesUpFocus) {
  listen();
  view->rebuildToolbarGroups();
  EXPECT_EQ(toolbar().tapItem(2, 0), uikit::KeyboardToolbarControl::Result::performed);
  EXPECT_FALSE(view->textView().isFirstResponder());
  // Dismiss resigns first responder, which the editor reports as a single blur event with an empty
  // payload.
  EXPECT_EQ(events.lines, (std::vector<std::string>{"blur {}"}));
}

TEST_F(KeyboardToolbar, TheActionsOfAReleasedViewDoNothing) {
  view->rebuildToolbarGroups();
  // Copies of the items keep the undo, redo and dismiss tools alive after the view is gone.
  std::vector<KeyboardToolGroupItem> kept{item(0, 0), item(0, 1), item(2, 0)};
  std::weak_ptr<CodeEditorView> weak = view;
  view->removeFromSuperview();
  view.reset();
  EXPECT_TRUE(weak.expired());  // the buttons do not keep the view
  // Each action must find its view gone and do nothing.
  for (auto& button : kept) button.representativeTool->performAction();
}

TEST_F(KeyboardToolbar, KeyboardInsets) {
  struct Step {
    const char* what;
    const char* notification;
    std::any userInfo;
    EdgeInsets expected;
  };
  // A change-frame notification with a usable end frame sets the bottom inset to the frame's
  // height. One without a usable frame keeps the last value. A hide notification resets the insets
  // to zero. The 2000-point frame shows the height is not clamped to the window.
  const Step steps[] = {
      {"shown, 336 high", uikit::keyboardWillChangeFrameNotification, endFrame(336), {0, 0, 336, 0}},
      {"no user information", uikit::keyboardWillChangeFrameNotification, std::any(), {0, 0, 336, 0}},
      {"no end frame", uikit::keyboardWillChangeFrameNotification, foundation::UserInfo{}, {0, 0, 336, 0}},
      {"an end frame that is not a rectangle",
       uikit::keyboardWillChangeFrameNotification,
       foundation::UserInfo{{uikit::keyboardFrameEndUserInfoKey, std::string("336")}},
       {0, 0, 336, 0}},
      {"user information that is not a dictionary", uikit::keyboardWillChangeFrameNotification, 336, {0, 0, 336, 0}},
      {"hidden", uikit::keyboardWillHideNotification, std::any(), {}},
      {"a taller frame, unclipped", uikit::keyboardWillChangeFrameNotification, endFrame(2000), {0, 0, 2000, 0}},
  };
  for (const Step& step : steps) {
    post(step.notification, step.userInfo);
    EXPECT_EQ(view->textView().contentInset, step.expected) << step.what;
    EXPECT_EQ(view->textView().scrollIndicatorInsets, step.expected) << step.what;
  }
}

TEST_F(KeyboardToolbar, EveryEditorTakesEveryKeyboardNotificationAndAReleasedOneNoneAtAll) {
  auto other = CodeEditorView::initWithBridge(nullptr);
  // This view is dropped at once, so its weak pointer expiring shows its observers do not keep it;
  // the post must still reach both live editors.
  std::weak_ptr<CodeEditorView> released = CodeEditorView::initWithBridge(nullptr);
  EXPECT_TRUE(released.expired());  // the observers do not keep a view
  post(uikit::keyboardWillChangeFrameNotification, endFrame(336));
  EXPECT_EQ(other->textView().contentInset, (EdgeInsets{0, 0, 336, 0}));
  EXPECT_EQ(view->textView().contentInset, (EdgeInsets{0, 0, 336, 0}));
}

}  // namespace
}  // namespace editor
