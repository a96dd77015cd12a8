#include <gtest/gtest.h>

#include "tests/editor/editor_view_fixture.h"

namespace editor {
namespace {

using std::chrono::milliseconds;

class TextSynchronisation : public testing::EditorViewTest {
 protected:
  TextSynchronisation() {
    listen();
    focus();
    events.lines.clear();
  }
  // A `text` set from the bundle, with the state build it may start brought in.
  void setFromBundle(const std::string& text) {
    view->setText(text);
    waitForBuilds();
  }
  void waitForBuilds() {
    // Builds run on a global queue and are installed on the main queue; the run waits for both.
    drain();
  }
};

TEST_F(TextSynchronisation, ABurstOfKeystrokesIsReportedOnceAfterTheLastOne) {
  type("a");
  advance(milliseconds(100));
  type("b");
  advance(milliseconds(100));
  type("c");
  advance(milliseconds(199));
  EXPECT_TRUE(events.lines.empty());
  advance(milliseconds(1));
  EXPECT_EQ(events.lines, (std::vector<std::string>{R"(change {"text":"abc"})"}));
  EXPECT_EQ(view->updatesPending(), 1);
}

TEST_F(TextSynchronisation, TheSetAfterAReportIsItsEchoAndTheOneAfterThatIsApplied) {
  type("a");
  advance(milliseconds(200));
  setFromBundle("something else entirely");
  EXPECT_EQ(view->textView().text(), "a");
  EXPECT_EQ(view->updatesPending(), 0);
  EXPECT_EQ(view->text(), "something else entirely");  // stored all the same
  setFromBundle("applied");
  EXPECT_EQ(view->textView().text(), "applied");
  EXPECT_EQ(view->updatesPending(), 0);
}

TEST_F(TextSynchronisation, TwoReportsAreAnsweredByTwoEchoesSoTheFirstEchoCannotUndoTheSecondEdit) {
  type("a");
  advance(milliseconds(200));
  type("b");
  advance(milliseconds(250));
  EXPECT_EQ(events.lines, (std::vector<std::string>{R"(change {"text":"a"})", R"(change {"text":"ab"})"}));
  EXPECT_EQ(view->updatesPending(), 2);
  setFromBundle("a");
  EXPECT_EQ(view->textView().text(), "ab");
  setFromBundle("ab");
  EXPECT_EQ(view->textView().text(), "ab");
  EXPECT_EQ(view->updatesPending(), 0);
}

TEST_F(TextSynchronisation, WithoutAHandlerEveryQuietPeriodStillAwaitsAnEcho) {
  view->setOnChangeText(nullptr);
  for (const char* key : {"x", "y", "z"}) {
    type(key);
    advance(milliseconds(300));
  }
  EXPECT_TRUE(events.lines.empty());
  EXPECT_EQ(view->updatesPending(), 3);
  for (int echo = 0; echo < 3; ++echo) setFromBundle("ignored");
  EXPECT_EQ(view->textView().text(), "xyz");
  setFromBundle("now applied");
  EXPECT_EQ(view->textView().text(), "now applied");
}

TEST_F(TextSynchronisation, ASetWhileTypingIsAppliedAndTheLaterReportCarriesTheTextThen) {
  type("a");
  advance(milliseconds(50));
  setFromBundle("[1]");
  EXPECT_EQ(view->textView().text(), "[1]");
  EXPECT_EQ(view->updatesPending(), 0);
  advance(milliseconds(150));
  EXPECT_EQ(events.lines, (std::vector<std::string>{R"(change {"text":"[1]"})"}));
  EXPECT_EQ(view->updatesPending(), 1);
}

TEST_F(TextSynchronisation, TheCounterNeverGoesBelowZeroAndAnEqualTextStillRebuilds) {
  setFromBundle("same");
  auto installed = view->textView().state();
  EXPECT_EQ(view->updatesPending(), 0);
  setFromBundle("same");
  EXPECT_EQ(view->updatesPending(), 0);
  EXPECT_NE(view->textView().state(), installed);
  EXPECT_EQ(view->stateGeneration(), 2u);
}

// Two checks that come due while the main queue is busy both find the quiet
// period over, so the same text is reported twice.
TEST_F(TextSynchronisation, ABusyMainQueueReportsTwice) {
  type("a");
  clock.advance(milliseconds(150));
  type("b");
  clock.advance(milliseconds(450));  // nothing ran in between
  drain();
  EXPECT_EQ(events.lines, (std::vector<std::string>{R"(change {"text":"ab"})", R"(change {"text":"ab"})"}));
  EXPECT_EQ(view->updatesPending(), 2);
}

TEST_F(TextSynchronisation, FocusAndBlurCarryAnEmptyDictionaryAndABlurWhenNotFocusedDoesNothing) {
  view->blur();
  drain();
  view->blur();
  EXPECT_FALSE(view->textView().isFirstResponder());
  focus();
  EXPECT_EQ(events.lines, (std::vector<std::string>{"blur {}", "focus {}"}));
}

TEST_F(TextSynchronisation, EachAutoFocusTrueAsksOnceAfterAFifthOfASecondAndFalseCancelsNothing) {
  view->blur();
  events.lines.clear();
  view->setAutoFocus(true);
  view->setAutoFocus(true);
  view->setAutoFocus(false);
  advance(milliseconds(199));
  EXPECT_FALSE(view->textView().isFirstResponder());
  advance(milliseconds(1));
  EXPECT_TRUE(view->textView().isFirstResponder());
  EXPECT_EQ(events.lines, (std::vector<std::string>{"focus {}"}));  // the second request found it focused
}

// A language change rebuilds from what the editor shows: keys typed since
// the last text set, reported or not, answered or not, stay.
TEST_F(TextSynchronisation, ATextTypeSetKeepsWhatWasTyped) {
  struct Case {
    const char* what;
    bool handler;
    bool reported;
    bool echoed;
  };
  for (const Case& c : {Case{"before any report", true, false, false}, Case{"reported", true, true, false},
                        Case{"reported and echoed", true, true, true},
                        Case{"without a handler", false, true, false}}) {
    view->setOnChangeText(c.handler ? events.block("change") : nullptr);
    setFromBundle("{}");
    view->textView().setSelectedRange({1, 0});
    type("\"a\": 1");
    ASSERT_EQ(view->textView().text(), R"({"a": 1})") << c.what;
    advance(milliseconds(c.reported ? 200 : 50));
    if (c.echoed) setFromBundle(R"({"a": 1})");
    events.lines.clear();
    view->setTextType("json");
    waitForBuilds();
    EXPECT_EQ(view->textView().text(), R"({"a": 1})") << c.what;
    EXPECT_NE(view->textView().state()->language(), nullptr) << c.what;
    advance(milliseconds(200));
    const std::vector<std::string> reports = {R"(change {"text":"{\"a\": 1}"})"};
    EXPECT_EQ(events.lines, c.handler && !c.reported ? reports : std::vector<std::string>{}) << c.what;
    while (view->updatesPending() > 0) setFromBundle("echo");
  }
}

// Keys typed while a language change is being built are not in the state it
// built: the editor builds again instead of dropping them.
TEST_F(TextSynchronisation, KeysTypedWhileATextTypeRebuildIsBuiltStay) {
  setFromBundle("{}");
  view->textView().setSelectedRange({1, 0});
  view->setTextType("bash");
  type("x");  // the build was asked for before this key, and lands after it
  waitForBuilds();
  EXPECT_EQ(view->textView().text(), "{x}");
  EXPECT_EQ(view->textView().state()->text(), "{x}");
}

// While the state a text set asked for is on its way, a rebuild takes that
// text: given together, the text is shown in the new language, and what is
// typed into the old state meanwhile is replaced.
TEST_F(TextSynchronisation, ATextTypeSetWhileATextSetsStateIsOnItsWayShowsThatText) {
  view->setText("echo $HOME");
  type("typed before the state came");
  view->setTextType("bash");
  waitForBuilds();
  EXPECT_EQ(view->textView().text(), "echo $HOME");
  EXPECT_FALSE(view->textView().highlightRuns().empty()) << "highlighted as bash";
  view->setTextType("plaintext");
  waitForBuilds();
  EXPECT_EQ(view->textView().text(), "echo $HOME");
}

TEST_F(TextSynchronisation, AReleasedViewSendsNoReportAfterwards) {
  type("a");
  std::weak_ptr<CodeEditorView> weak = view;
  view->removeFromSuperview();
  view.reset();
  EXPECT_TRUE(weak.expired());
  advance(milliseconds(200));
  EXPECT_EQ(events.lines, (std::vector<std::string>{"blur {}"}));  // the removal ended the editing
}

TEST_F(TextSynchronisation, AFocusRequestKeepsItsViewUntilItHasRun) {
  view->setAutoFocus(true);
  std::weak_ptr<CodeEditorView> weak = view;
  view->removeFromSuperview();
  view.reset();
  EXPECT_FALSE(weak.expired());
  advance(milliseconds(200));
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace editor
