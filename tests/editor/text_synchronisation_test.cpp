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

// One report per burst, however late the main queue runs its checks. A
// step types its keys one code point at a time, as one `simulate` call does,
// then lets time pass: with the main queue running, or busy throughout.
struct Step {
  std::string keys;
  int ms;
  bool busy = false;
};

struct Burst {
  const char* what;
  std::vector<Step> steps;
  std::vector<std::string> reports;
};

const std::vector<Burst>& bursts() {
  static const std::vector<Burst> all = {
      {"one call of several characters", {{"abc", 200}}, {"abc"}},
      {"separate calls", {{"a", 100}, {"b", 100}, {"c", 200}}, {"abc"}},
      {"keys 30 ms apart", {{"a", 30}, {"b", 30}, {"c", 30}, {"d", 30}, {"e", 30}, {"f", 30}, {"g", 200}},
       {"abcdefg"}},
      {"a busy main thread past the interval", {{"a", 150, true}, {"b", 300, true}, {"", 200}}, {"ab"}},
      {"a check that comes due while later keys wait", {{"a", 190}, {"b", 40, true}, {"c", 200}}, {"abc"}},
      {"two bursts with a quiet period", {{"ab", 250}, {"c", 10}, {"d", 200}}, {"ab", "abcd"}},
  };
  return all;
}

class DebouncedReports : public TextSynchronisation {
 protected:
  void typeKeys(const std::string& keys) {
    for (char key : keys) type(std::string(1, key));
  }
  // Time passes a millisecond at a time, so a check due meanwhile runs when it
  // is due, unless the main queue is busy; then what is due runs at the end.
  void pass(int ms, bool busy) {
    if (busy) {
      clock.advance(milliseconds(ms));
      drain();
      return;
    }
    for (int i = 0; i < ms; ++i) advance(milliseconds(1));
  }
  void play(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      typeKeys(step.keys);
      pass(step.ms, step.busy);
    }
  }
  static std::vector<std::string> changes(const std::vector<std::string>& texts) {
    std::vector<std::string> lines;
    for (const auto& text : texts) lines.push_back("change " + host::Value{{"text", text}}.dump());
    return lines;
  }
};

TEST_F(DebouncedReports, EachBurstIsReportedOnceAndAwaitsOneEcho) {
  for (const Burst& burst : bursts()) {
    play(burst.steps);
    pass(1000, true);  // whatever is still due runs, late
    EXPECT_EQ(events.lines, changes(burst.reports)) << burst.what;
    EXPECT_EQ(view->updatesPending(), std::int64_t(burst.reports.size())) << burst.what;
    for (const auto& text : burst.reports) setFromBundle(text);
    setFromBundle("");
    ASSERT_EQ(view->textView().text(), "") << burst.what;
    events.lines.clear();
  }
}

// A controlled component answers each report whose text differs from the
// last it set, once; its next file must then be shown, not taken as an echo.
TEST_F(DebouncedReports, AnAppEchoingEachReportOnceKeepsItsLaterSets) {
  std::string appText;
  size_t answered = 0;
  auto answer = [&] {
    for (; answered < events.lines.size(); ++answered) {
      auto text = host::Value::parse(events.lines[answered].substr(7))["text"].get<std::string>();
      if (text == appText) continue;
      appText = text;
      setFromBundle(text);
    }
  };
  for (const Burst& burst : bursts()) {
    setFromBundle(appText = burst.what);
    view->textView().setSelectedRange({0, 0});
    play(burst.steps);
    pass(1000, true);  // whatever is still due runs, late
    answer();
    ASSERT_EQ(view->updatesPending(), 0) << burst.what;
  }
  setFromBundle(appText = "a new file");
  EXPECT_EQ(view->textView().text(), "a new file");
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
