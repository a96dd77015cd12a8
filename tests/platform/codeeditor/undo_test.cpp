/*
 * Tests how TextView groups edits into undo steps and what undo and redo do to text, selection and
 * delegate. undoAll undoes until nothing is left and records the text after each step, so an
 * expected list runs from the newest step back to the empty start. Typing, pair insertion and
 * skips join one step; a selection change, a different kind of edit, return and tab each end the
 * current step. Installing a state adds no step and clears both undo and redo history.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/codeeditor/text_view.h"
#include "tests/platform/codeeditor/text_view_fixtures.h"

namespace codeeditor {
namespace {

using testing::codePairs;
using testing::press;
using testing::RecordingDelegate;

// The texts that undoing step after step gives, down to the first.
std::vector<std::string> undoAll(TextView& view) {
  // Texts are collected after each undo, newest step first.
  std::vector<std::string> texts;
  while (view.undoManager().canUndo()) {
    view.undoManager().undo();
    texts.push_back(view.text());
  }
  return texts;
}

TEST(TextViewUndo, StepsAreRunsOfTypingAndEachOtherEdit) {
  struct Case {
    const char* name;
    void (*act)(TextView&);
    std::vector<std::string> undone;
  };
  // Each case acts on a fresh view with codePairs and lists the texts the successive undos give.
  const std::vector<Case> cases = {
      {"a run of typing is one step", [](TextView& v) { press(v, "abc"); }, {""}},
      {"pairs and skips belong to the run", [](TextView& v) { press(v, "f(x)y"); }, {""}},
      {"a selection change ends the run",
       [](TextView& v) {
         press(v, "ab");
         v.setSelectedRange({1, 0});
         press(v, "c");
       },
       {"ab", ""}},
      {"delete backward is another kind; a run of it is one step",
       [](TextView& v) {
         // "abcd" is one step, the two deletes a second and "x" a third, so undoing gives "ab",
         // then "abcd", then "".
         press(v, "abcd");
         press(v, "\b\b");
         press(v, "x");
       },
       {"ab", "abcd", ""}},
      {"return and tab are steps of their own", [](TextView& v) { press(v, "a\n\tb"); }, {"a\n\t", "a\n", "a", ""}},
      {"typing over a selection starts a step",
       [](TextView& v) {
         // Typing "xy" over the selected "ab" is one step that includes the replacement, so a
         // single undo restores "abc".
         press(v, "abc");
         v.setSelectedRange({0, 2});
         press(v, "xy");
       },
       {"abc", ""}},
  };
  for (const auto& c : cases) {
    TextView view;
    view.characterPairs = codePairs();
    c.act(view);
    EXPECT_EQ(undoAll(view), c.undone) << c.name;
  }
}

TEST(TextViewUndo, UndoAndRedoAreEditsTheDelegateHearsOf) {
  TextView view;
  auto delegate = std::make_shared<RecordingDelegate>();
  view.setDelegate(delegate);
  // Installing "x" records no step, so the history begins with the typing.
  view.setState(std::make_shared<EditorState>("x", nullptr));
  view.setSelectedRange({1, 0});
  press(view, "yz");
  delegate->events.clear();
  // Undo restores both the text and the selection it had before the typing; redo brings back the
  // insertion point at 3. The delegate hears each as a selection change followed by a text change.
  view.undoManager().undo();
  EXPECT_EQ(view.text(), "x");
  EXPECT_EQ(view.selectedRange(), (uikit::TextRange{1, 0}));
  EXPECT_TRUE(view.undoManager().canRedo());
  view.undoManager().redo();
  EXPECT_EQ(view.text(), "xyz");
  EXPECT_EQ(view.selectedRange(), (uikit::TextRange{3, 0}));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"didChangeSelection 1,0", "didChange x",
                                                        "didChangeSelection 3,0", "didChange xyz"}));
  // A new edit after an undo drops the redo step.
  view.undoManager().undo();
  // "!" typed after an undo leaves one step, and undoing it gives back "x".
  press(view, "!");
  EXPECT_FALSE(view.undoManager().canRedo());
  EXPECT_EQ(undoAll(view), (std::vector<std::string>{"x"}));
}

TEST(TextViewUndo, UndoRestoresReplacedTextAndItsSelection) {
  TextView view;
  view.setState(std::make_shared<EditorState>("hello \xF0\x9F\x98\x80 world", nullptr));
  // The selection covers the four-byte character, two UTF-16 units. "big" replaces it and the
  // delete of "g" is a separate step, so two undos restore the original text and selection.
  view.setSelectedRange({6, 2});
  press(view, "big");
  press(view, "\b");
  view.undoManager().undo();
  view.undoManager().undo();
  EXPECT_EQ(view.text(), "hello \xF0\x9F\x98\x80 world");
  EXPECT_EQ(view.selectedRange(), (uikit::TextRange{6, 2}));
}

TEST(TextViewUndo, InstallingAStateClearsTheHistory) {
  TextView view;
  press(view, "abc");
  // Even with a redo step pending, installing a state leaves nothing to undo or redo.
  view.undoManager().undo();
  view.setState(std::make_shared<EditorState>("new", nullptr));
  EXPECT_FALSE(view.undoManager().canUndo());
  EXPECT_FALSE(view.undoManager().canRedo());
}

}  // namespace
}  // namespace codeeditor
