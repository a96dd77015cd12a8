/*
 * Tests the view manager the host registers for the code editor component. It covers the manager's
 * module class, the ordered table of props and methods it exports, resetting props with null, its
 * view factory with and without a bridge, and the blur command. The fixture creates editors under
 * the root through the host UI manager and logs their focus and blur events. It also runs the loop
 * when it is destroyed, so queued main-queue work finishes before teardown. The blur tests make an
 * editor first responder through its simulated text input, send the command, then run the loop
 * before checking, because resigning happens on the main queue.
 */
#include "editor/code_editor_text_view_manager.h"

#include <gtest/gtest.h>

#include "editor/code_editor_view.h"
#include "platform/foundation/run_loop.h"
#include "platform/host/bridge.h"
#include "platform/uikit/window.h"
#include "tests/editor/editor_view_fixture.h"
#include "tests/support/temporary_device.h"

namespace editor {
namespace {

using host::Value;

// The bridge fixture, with the events its editors send and the root's children.
class ViewManagerTest : public testing::EditorBridgeTest {
 protected:
  // Every editor placed by placeEditor reports here, so lines holds "focus {}" and "blur {}" in
  // the order the editors sent them.
  testing::EventLog events;
  // Every tag placed so far. setChildren is given the whole list each time, so earlier editors
  // stay mounted when a new one is added.
  std::vector<std::int64_t> children;

  // Drains work still queued, such as a blur scheduled on the main queue, before the fixture's
  // members are destroyed.
  ~ViewManagerTest() override { run(); }

  // The host holds the manager under the component name; the cast relies on the
  // "CodeEditorTextView" entry being this class.
  CodeEditorTextViewManager& manager() {
    return static_cast<CodeEditorTextViewManager&>(*ui.viewManager("CodeEditorTextView"));
  }
  // Creation must report created. The view is then mounted under the root before its focus and
  // blur callbacks are attached to the shared log.
  std::shared_ptr<CodeEditorView> placeEditor(std::int64_t tag) {
    EXPECT_EQ(ui.createView(tag, "CodeEditorTextView", kRoot, {}), host::UIManager::CreateResult::created);
    children.push_back(tag);
    ui.setChildren(kRoot, children);
    auto view = std::dynamic_pointer_cast<CodeEditorView>(ui.viewForTag(tag));
    view->setOnFocus(events.block("focus"));
    view->setOnBlur(events.block("blur"));
    return view;
  }
};

TEST_F(ViewManagerTest, TheClassAsTheHostSeesIt) {
  auto moduleClass = host::moduleClass<CodeEditorTextViewManager>("CodeEditorTextViewManager");
  EXPECT_EQ(moduleClass.moduleName, "");
  EXPECT_TRUE(moduleClass.requiresMainQueueSetup);
  EXPECT_EQ(host::componentNameForModule(moduleClass.exportedName()), "CodeEditorTextView");
  bool registered = false;
  // The flags are OR-ed together, so any one entry with the class name makes the check pass, and
  // duplicates do not fail it.
  for (const auto& each : host::registeredModuleClasses()) registered |= each.className == "CodeEditorTextViewManager";
  EXPECT_TRUE(registered);
}

TEST_F(ViewManagerTest, TheExportTableInOrder) {
  auto entries = manager().exportEntries();
  // There are 34 entries: 28 view props, the blur method and 5 layout props.
  ASSERT_EQ(entries.size(), 34u);
  std::vector<std::string> lines;
  for (const auto& entry : entries) {
    if (const auto* prop = std::get_if<host::ViewPropEntry>(&entry)) {
      lines.push_back("view " + prop->name + " " + prop->type);
    } else if (const auto* prop = std::get_if<host::LayoutPropEntry>(&entry)) {
      lines.push_back("layout " + prop->name + " " + prop->type);
    } else {
      // Anything that is not a view or layout prop entry is read as a method entry.
      const auto& method = std::get<host::MethodEntry>(entry).method;
      // " sync" is appended only for synchronous methods; the expected blur line has none.
      lines.push_back("method " + method.javaScriptName() + " " + method.declaration + (method.isSync ? " sync" : ""));
    }
  }
  // The order is checked, not just the contents. blur sits between onChangeText and
  // onSearchResultChange. The layout entries repeat five names already exported as view props, so
  // both the view and the layout node receive them.
  const std::vector<std::string> expected = {
      "view showLineNumbers BOOL",
      "view showPageGuide BOOL",
      "view pageGuideColumn NSNumber",
      "view showTabs BOOL",
      "view showSpaces BOOL",
      "view showLineBreaks BOOL",
      "view showSoftLineBreaks BOOL",
      "view showsHorizontalScrollIndicator BOOL",
      "view showsVerticalScrollIndicator BOOL",
      "view isEditable BOOL",
      "view scrollEnabled BOOL",
      "view wrapLines BOOL",
      "view shouldFillBackground BOOL",
      "view useSpecialAccessoryView BOOL",
      "view autoFocus BOOL",
      "view lineHeightMultiplier NSNumber",
      "view text NSString",
      "view searchQuery NSString",
      "view textType NSString",
      "view selectedSearchResult NSNumber",
      "view textBottomInset NSNumber",
      "view fontSize NSNumber",
      "view tabsWidth NSNumber",
      "view inputAccessoryViewID NSString",
      "view onChangeText RCTBubblingEventBlock",
      "method blur blur:(nonnull NSNumber *)node",
      "view onSearchResultChange RCTBubblingEventBlock",
      "view onFocus RCTBubblingEventBlock",
      "view onBlur RCTBubblingEventBlock",
      "layout text NSString",
      "layout textBottomInset NSNumber",
      "layout fontSize NSNumber",
      "layout wrapLines BOOL",
      "layout showLineNumbers BOOL",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(ViewManagerTest, NullResetsAPropToItsDefault) {
  auto view = placeEditor(2);
  // 12.5 reaches the editor as 12.
  ui.updateView(2, {{"pageGuideColumn", Value(12.5)}, {"textType", Value("bash")}, {"tabsWidth", Value(8)}});
  EXPECT_EQ(view->textView().pageGuideColumn, 12);
  // A null value restores each construction default: column 80, text type "json" and an indent
  // length of 2.
  ui.updateView(2, {{"pageGuideColumn", Value()}, {"textType", Value()}, {"tabsWidth", Value()}});
  EXPECT_EQ(view->pageGuideColumn(), 80);
  EXPECT_EQ(view->textType(), "json");
  EXPECT_EQ(view->textView().indentStrategy().length, 2);
}

TEST_F(ViewManagerTest, TheFactoryMakesAViewWithOrWithoutABridge) {
  // The view made by the fixture's manager carries the fixture's bridge. A manager constructed on
  // its own gives a view with no bridge.
  EXPECT_EQ(std::dynamic_pointer_cast<CodeEditorView>(manager().view())->bridge(), &bridge);
  CodeEditorTextViewManager alone;
  auto view = std::dynamic_pointer_cast<CodeEditorView>(alone.view());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->bridge(), nullptr);
  alone.resignEditorForTag(2);  // no bridge: nothing
}

TEST_F(ViewManagerTest, BlurResignsTheEditorOnTheMainQueueAndASecondFindsNothingFocused) {
  auto view = placeEditor(2);
  ASSERT_TRUE(view->simulatedTextInput()->becomeFirstResponder());
  ui.dispatchViewManagerCommand(2, "blur", {});
  // Both commands are queued before the loop runs. The first resigns the editor and sends blur.
  // The second finds no first responder and sends nothing, so the log ends with a single blur.
  ui.dispatchViewManagerCommand(2, "blur", {});
  run();
  EXPECT_FALSE(view->textView().isFirstResponder());
  EXPECT_EQ(events.lines, (std::vector<std::string>{"focus {}", "blur {}"}));
}

TEST_F(ViewManagerTest, BlurForAnUnmountedTagOrAnotherComponentDoesNothing) {
  auto view = placeEditor(2);
  ASSERT_EQ(ui.createView(3, "View", kRoot, {}), host::UIManager::CreateResult::created);
  auto gone = placeEditor(4);
  ui.removeView(4);
  ASSERT_TRUE(view->simulatedTextInput()->becomeFirstResponder());
  // Tag 3 is a plain View, 4 was removed, and 99 was never created. 2.5 is not whole, -1 is
  // negative, and 1e300 is beyond any integer tag. None of them reaches editor 2, so it stays
  // focused.
  for (double tag : {3.0, 4.0, 99.0, 2.5, -1.0, 1e300}) manager().blurOnMainQueue(tag);
  run();
  EXPECT_TRUE(view->textView().isFirstResponder());
  EXPECT_EQ(events.lines, (std::vector<std::string>{"focus {}"}));
}

// Through the command, as the bundle sends it: every tag the host accepts
// reaches its editor, up to the largest whole number a double holds exactly.
TEST_F(ViewManagerTest, BlurReachesEditorsUpToTheLargestTagTheHostAccepts) {
  // Both tags are appended to the same children list, so the first editor is still mounted while
  // the second is tested.
  for (std::int64_t tag : {std::int64_t{9'000'000'000'000'000}, std::int64_t{9'007'199'254'740'991}}) {
    auto view = placeEditor(tag);
    ASSERT_TRUE(view->simulatedTextInput()->becomeFirstResponder());
    ui.dispatchViewManagerCommand(tag, "blur", {});
    run();
    EXPECT_FALSE(view->textView().isFirstResponder()) << tag;
  }
  // Each pass adds one focus and then one blur, in that order.
  EXPECT_EQ(events.lines, (std::vector<std::string>{"focus {}", "blur {}", "focus {}", "blur {}"}));
}

}  // namespace
}  // namespace editor
