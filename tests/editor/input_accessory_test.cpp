/*
 * Tests how a CodeEditorView picks its text view's input accessory view, either by an ID or from
 * its own keyboard toolbar. An ID is looked up through the bridge's root view on the main queue,
 * so it only takes effect when the queue runs, while the toolbar installs at once. The
 * InputAccessory fixture builds an editor, an accessory component and a plain view under one root
 * through the UI manager. Other tests check that a queued lookup keeps the editor alive and that
 * an editor placed inside its own accessory view is still freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/code_editor_text_view_manager.h"
#include "editor/code_editor_view.h"
#include "platform/foundation/run_loop.h"
#include "platform/host/bridge.h"
#include "platform/host/input_accessory_view.h"
#include "platform/uikit/window.h"
#include "tests/editor/editor_view_fixture.h"
#include "tests/support/temporary_device.h"

namespace editor {
namespace {

// root ─┬─ 2 editor
//       ├─ 3 InputAccessoryView "bar"
//       └─ 4 View "plain"
class InputAccessory : public testing::EditorBridgeTest {
 protected:
  std::shared_ptr<CodeEditorView> editor;

  InputAccessory() {
    // Tag 2 is the editor. Tags 3 and 4 both carry a nativeID, so an ID can name either, but only
    // tag 3 is an accessory component.
    EXPECT_EQ(ui.createView(2, "CodeEditorTextView", kRoot, {}), host::UIManager::CreateResult::created);
    EXPECT_EQ(ui.createView(3, "InputAccessoryView", kRoot, {{"nativeID", host::Value("bar")}}),
              host::UIManager::CreateResult::created);
    EXPECT_EQ(ui.createView(4, "View", kRoot, {{"nativeID", host::Value("plain")}}),
              host::UIManager::CreateResult::created);
    ui.setChildren(kRoot, {2, 3, 4});
    editor = std::dynamic_pointer_cast<CodeEditorView>(ui.viewForTag(2));
  }
  // Queued lookups still refer to the editor member, so they are run here while it exists.
  ~InputAccessory() override { run(); }

  uikit::View* accessory() const { return editor->textView().inputAccessoryView().get(); }
  // Counts the text view's input-view reloads, which tells a lookup install apart from a toolbar
  // install.
  int reloads() const { return editor->textView().inputViewsReloads(); }
};

TEST_F(InputAccessory, OnlyAnInputAccessoryComponentUnderTheIdIsInstalledAndReloaded) {
  // An empty ID, an unknown ID and the ID of a plain view all leave nothing installed and cause no
  // reload.
  for (const char* id : {"", "nobody", "plain"}) {
    editor->setInputAccessoryViewID(id);
    run();
    EXPECT_EQ(accessory(), nullptr) << id;
    EXPECT_EQ(reloads(), 0) << id;
  }
  editor->setInputAccessoryViewID("bar");
  EXPECT_EQ(accessory(), nullptr);  // the root view answers later
  run();
  EXPECT_EQ(accessory(), ui.viewForTag(3).get());
  EXPECT_EQ(reloads(), 1);
  // Neither prop ever removes what is installed.
  editor->setInputAccessoryViewID("nobody");
  editor->setUseSpecialAccessoryView(false);
  run();
  EXPECT_EQ(accessory(), ui.viewForTag(3).get());
  EXPECT_EQ(reloads(), 1);
}

TEST_F(InputAccessory, TheIdAsItIsWhenTheRootViewArrives) {
  // The lookup reads the ID when it runs, not when it was queued. By then "nobody" is current, so
  // nothing installs. Renaming view 3 and then asking for the new name does find it.
  editor->setInputAccessoryViewID("bar");
  editor->setInputAccessoryViewID("nobody");
  run();
  EXPECT_EQ(accessory(), nullptr);
  ui.updateView(3, {{"nativeID", host::Value("later")}});
  editor->setInputAccessoryViewID("later");
  run();
  EXPECT_EQ(accessory(), ui.viewForTag(3).get());
}

TEST_F(InputAccessory, WhicheverEffectRunsLastWins) {
  auto* toolbar = static_cast<uikit::View*>(&editor->keyboardToolbarView());
  // The lookup's completion runs after the toolbar was installed.
  editor->setInputAccessoryViewID("bar");
  // The toolbar goes in at once, while the lookup queued for "bar" is still waiting and replaces
  // it when the queue runs.
  editor->setUseSpecialAccessoryView(true);
  EXPECT_EQ(accessory(), toolbar);
  run();
  EXPECT_EQ(accessory(), ui.viewForTag(3).get());
  // The toolbar installed after the lookup has run.
  editor->setUseSpecialAccessoryView(true);
  EXPECT_EQ(accessory(), toolbar);
  // Installing the toolbar does not reload input views, so the count still holds only the lookup's
  // reload.
  EXPECT_EQ(reloads(), 1);  // only the lookup reloads
}

TEST_F(InputAccessory, TheLookupKeepsTheEditorUntilItHasRun) {
  std::weak_ptr<CodeEditorView> watched = editor;
  editor->setInputAccessoryViewID("bar");
  // With tag 2 removed and the local pointer dropped, the queued lookup is the editor's last
  // holder.
  ui.removeView(2);
  editor.reset();
  EXPECT_FALSE(watched.expired());
  run();
  EXPECT_TRUE(watched.expired());
}

using AccessoryCycle = testing::EditorBridgeTest;

// The accessory view holds the editor as a subview while the editor's text
// view holds the accessory view.
TEST_F(AccessoryCycle, AnEditorInsideItsOwnAccessoryViewIsFreedOnceBothAreRemoved) {
  constexpr auto created = host::UIManager::CreateResult::created;
  std::vector<std::weak_ptr<uikit::View>> views;
  // Tags 10 and 11 are reused each round, so every round must have freed the previous round's
  // views.
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(ui.createView(10, "InputAccessoryView", kRoot, {{"nativeID", host::Value("bar")}}), created);
    ASSERT_EQ(ui.createView(11, "CodeEditorTextView", kRoot, {{"inputAccessoryViewID", host::Value("bar")}}), created);
    ui.setChildren(10, {11});
    ui.setChildren(kRoot, {10});
    run();
    auto placed = std::dynamic_pointer_cast<CodeEditorView>(ui.viewForTag(11));
    ASSERT_TRUE(placed);
    ASSERT_EQ(placed->textView().inputAccessoryView(), ui.viewForTag(10));
    // Weak pointers to the editor, the accessory view and the text view; none of them may outlive
    // its round.
    views.insert(views.end(), {placed, ui.viewForTag(10), placed->textView().shared_from_this()});
    placed.reset();
    // The accessory view first (which takes the editor along), or the editor first.
    ui.removeView(round % 2 ? 11 : 10);
    ui.removeView(10);
    run();
  }
  EXPECT_EQ(std::ranges::count_if(views, [](const auto& view) { return !view.expired(); }), 0);
}

using SpecialAccessoryView = testing::EditorViewTest;

TEST_F(SpecialAccessoryView, TrueRebuildsAndInstallsTheToolbarWithoutReloadFalseKeepsIt) {
  view->setUseSpecialAccessoryView(false);
  EXPECT_EQ(view->textView().inputAccessoryView(), nullptr);
  // Emptying the groups first shows that true rebuilds them, since three groups come back.
  view->keyboardToolbarView().setGroups({});
  view->setUseSpecialAccessoryView(true);
  EXPECT_EQ(view->keyboardToolbarView().groups().size(), 3u);
  EXPECT_EQ(view->textView().inputAccessoryView().get(), &view->keyboardToolbarView());
  // False only clears the flag; the toolbar stays installed.
  view->setUseSpecialAccessoryView(false);
  EXPECT_FALSE(view->useSpecialAccessoryView());
  EXPECT_EQ(view->textView().inputAccessoryView().get(), &view->keyboardToolbarView());
  EXPECT_EQ(view->textView().inputViewsReloads(), 0);
}

TEST_F(SpecialAccessoryView, AnIdWithoutABridgeDoesNothing) {
  // With a null bridge there is no root view to look in, so the ID is stored but nothing is
  // installed.
  view->setInputAccessoryViewID("bar");
  drain();
  EXPECT_EQ(view->textView().inputAccessoryView(), nullptr);
  EXPECT_EQ(view->inputAccessoryViewID(), "bar");
}

}  // namespace
}  // namespace editor
