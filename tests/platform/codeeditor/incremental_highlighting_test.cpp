/*
 * Checks that a TextView's highlighting, kept current by incremental reparses as it is edited,
 * equals that of a state built from scratch over the same text. It covers JSON, and HTML with
 * JavaScript and CSS injections. expectAsFromScratch lets the main run loop deliver the pending
 * parse before comparing run lists by capture name. Further tests cover which ranges get
 * repainted, that the installed state is left untouched, a large document, injected bodies
 * following their elements, and what the view shows before a reparse lands.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/codeeditor/text_view.h"
#include "platform/foundation/run_loop.h"
#include "platform/languages/language_definitions.h"
#include "tests/platform/codeeditor/highlighting_comparison.h"
#include "tests/platform/codeeditor/text_view_fixtures.h"

namespace codeeditor {
namespace {

using testing::named;
using testing::namePerUnit;
using testing::press;

// HTML needs the provider to resolve its injected languages; JSON is given none.
std::shared_ptr<const EditorState> stateOf(const std::string& text, bool html) {
  if (html) return testing::stateOf(text, languages::html(), std::make_shared<testing::WebLanguages>());
  return testing::stateOf(text, languages::json(), nullptr);
}

// Waits for the reparse to land, then compares.
void expectAsFromScratch(const TextView& view, bool html, const std::string& context) {
  foundation::RunLoop::main().run();
  auto scratch = stateOf(view.text(), html);
  // Whole run lists are compared, so run boundaries must match as well as the name of each unit.
  ASSERT_EQ(named(view.highlightRuns(), view.highlightStyles()),
            named(scratch->highlightRuns(), scratch->highlightStyles()))
      << context << "\ntext: " << view.text();
}

struct RandomEdits {
  const char* name;
  bool html;
  std::string text;
  std::vector<std::string> typed;
};

TEST(IncrementalHighlighting, EqualsAFromScratchBuildAfterRandomEdits) {
  foundation::TestClock clock;  // the incremental parses, without the fresh one of a pause
  // The typed pieces include multi-byte UTF-8 sequences, so byte and UTF-16 offsets part ways
  // after edits.
  const std::vector<RandomEdits> cases = {
      {"json",
       false,
       "[\n  {\"id\": 1, \"name\": \"a \\\"b\\\"\", \"tags\": [\"x\", true, null]},\n  {\"k\": -2.5e3}\n]\n",
       {"\"", "{", "}", "[", "]", ":", ",", "1", "a", "\\", " ", "\n", "t", "\xC3\xA9", "\xF0\x9F\x98\x80"}},
      {"html with script and style",
       true,
       "<html>\n<p class=\"c\">Hi <b>you</b></p>\n<script>let a = `t${1}`; // c\n</script>\n"
       "<style>p { color: red; }</style>\n<!-- note -->\n</html>\n",
       {"<", ">", "/", "\"", "=", " ", "\n", "s", "c", "r", "i", "p", "t", "{", "}", "`", "$", ";", "-", "!"}},
  };
  for (const auto& c : cases) {
    std::mt19937 random(11);
    TextView view;
    view.setState(stateOf(c.text, c.html));
    for (int step = 0; step < 300; ++step) {
      std::uint32_t length = view.length().value;
      std::uint32_t at = random() % (length + 1);
      // One step in four selects up to 5 units, so some edits act on a selection rather than a
      // bare caret.
      std::uint32_t span = random() % 4 == 0 ? random() % 6 : 0;
      view.setSelectedRange({at, span});
      if (random() % 3 == 0) {
        view.deleteBackward();
      } else {
        view.insertText(c.typed[random() % c.typed.size()]);
      }
      expectAsFromScratch(view, c.html, std::string(c.name) + " step " + std::to_string(step));
    }
    // Undo runs through the same path.
    while (view.undoManager().canUndo()) view.undoManager().undo();
    // Undoing every edit must restore the starting text exactly before the highlighting is
    // compared.
    EXPECT_EQ(view.text(), c.text);
    expectAsFromScratch(view, c.html, std::string(c.name) + " after undoing everything");
  }
}

TEST(IncrementalHighlighting, RepaintsOnlyWhereTheCapturesChanged) {
  foundation::TestClock clock;  // the incremental parses, without the fresh one of a pause
  struct Case {
    const char* name;
    std::uint32_t at;
    std::string typed;
  };
  // Units 7 and 8 are the digits of 12, unit 11 is the space after the first comma, unit 4 is the
  // key's closing quote and unit 1 is the first brace.
  const std::string text = R"([{"a": 12}, {"b": 3}])";
  const std::vector<Case> cases = {
      {"a digit in a number", 8, "5"},
      {"white space between values", 11, " "},
      {"a letter in a key", 4, "x"},
      {"a quote that opens a string", 11, "\""},
      {"a brace that breaks the structure", 1, "}"},
  };
  for (const auto& c : cases) {
    TextView view;
    auto state = stateOf(text, false);
    view.setState(state);
    view.setSelectedRange({c.at, 0});
    press(view, c.typed);
    foundation::RunLoop::main().run();
    // The units whose capture differs from before; the typed ones had none.
    auto before = namePerUnit(named(state->highlightRuns(), state->highlightStyles()), summarize(state->text()).utf16);
    auto after = namePerUnit(named(view.highlightRuns(), view.highlightStyles()), view.length().value);
    // Empty names for the typed units line the old names up with the new text.
    before.insert(before.begin() + c.at, c.typed.size(), "");
    std::vector<Utf16Range> changed;
    // Differing units are merged into ranges; differences at 7, 8 and 9 make one range {7, 3}.
    for (std::uint32_t unit = 0; unit < after.size(); ++unit) {
      if (before[unit] == after[unit]) continue;
      if (!changed.empty() && changed.back().end().value == unit) {
        ++changed.back().length;
      } else {
        changed.push_back({{unit}, 1});
      }
    }
    // The view must have repainted exactly those ranges, no more and no fewer.
    EXPECT_EQ(view.lastRepaintedRanges(), changed) << c.name;
    expectAsFromScratch(view, false, c.name);
  }
}

TEST(IncrementalHighlighting, LeavesTheInstalledStateWhole) {
  auto state = stateOf(R"({"a": [1, 2]})", false);
  auto runsBefore = state->highlightRuns();
  TextView view;
  view.setState(state);
  view.setSelectedRange({1, 0});
  press(view, "\"b\": \"c\", ");
  EXPECT_EQ(state->text(), R"({"a": [1, 2]})");
  // The view's edits must not reach the state it was given.
  EXPECT_EQ(state->highlightRuns(), runsBefore);
  // A second view from the same state starts from the state, not from the first view's edits.
  TextView other;
  other.setState(state);
  EXPECT_EQ(named(other.highlightRuns(), other.highlightStyles()), named(runsBefore, state->highlightStyles()));
  expectAsFromScratch(view, false, "edited view");
}

TEST(IncrementalHighlighting, TypingIntoALargeDocument) {
  std::string text = "[\n";
  // Grows the array one line at a time until the text reaches 1 MiB; each line ends with a comma.
  while (text.size() < (1u << 20))
    text += R"(  {"id": 12345, "name": "sample", "ok": true, "ratio": 0.5},)"
            "\n";
  text += "  {}\n]\n";
  TextView view;
  view.setState(stateOf(text, false));
  std::mt19937 random(5);
  for (int i = 0; i < 50; ++i) {
    view.setSelectedRange({random() % view.length().value, 0});
    // Every fifth key is a quote, which changes where strings start and end.
    press(view, i % 5 == 0 ? "\"" : "7");
  }
  expectAsFromScratch(view, false, "large document");
}

TEST(IncrementalHighlighting, InjectedBodiesFollowTheirHostElements) {
  struct Case {
    const char* name;
    std::uint32_t at;
    std::uint32_t remove;
    std::string typed;
  };
  // Offsets: the script start tag is 9..16, its body 17..32, its end tag 33..41, and the style
  // start tag 52..58.
  const std::string text = "<p>a</p>\n<script>let a = 1; // c\n</script>\n<p>b</p>\n<style>p { color: red; }</style>\n";
  // Typing at 16 or 58 puts text before a start tag's closing bracket, renaming the tag, and the
  // selection {16, 1} removes that bracket. {9, 34} removes the whole script element and its
  // newline. {33, 26} removes everything from the script end tag through the style start tag, so
  // the script body runs on into the style's contents.
  const std::vector<Case> cases = {
      {"a script tag renamed", 16, 0, "let"},
      {"a style tag renamed", 58, 0, "x"},
      {"a script start tag broken", 16, 1, ""},
      {"a script end tag removed", 33, 9, ""},
      {"a body typed in", 9, 0, "<script>var b = 'c';</script>"},
      {"a style body typed in", 0, 0, "<style>a { top: 0; }</style>"},
      {"a body moved by text before it", 3, 0, "<b>moved</b>\n"},
      {"a whole element removed", 9, 34, ""},
      {"a script body swallowing a style element", 33, 26, ""},
  };
  for (const auto& c : cases) {
    TextView view;
    view.setState(stateOf(text, true));
    view.setSelectedRange({c.at, c.remove});
    // An empty string means the selection is deleted instead.
    if (c.typed.empty()) {
      view.deleteBackward();
    } else {
      view.insertText(c.typed);
    }
    expectAsFromScratch(view, true, c.name);
  }
}

TEST(IncrementalHighlighting, KeysReturnBeforeTheReparseLands) {
  foundation::TestClock clock;  // the incremental parses, without the fresh one of a pause
  // Offsets: the key with its quotes spans 1..3 and the number 12 is at 6..7.
  const std::string text = R"({"a": 12, "b": true})";
  auto state = stateOf(text, false);
  auto runsOf = [](const TextView& view) { return named(view.highlightRuns(), view.highlightStyles()); };
  {
    // The runs move with the text at once; the reparse paints the typed character later.
    TextView view;
    view.setState(state);
    view.setSelectedRange({3, 0});
    press(view, "xy");
    auto moved = runsOf(view);
    ASSERT_GE(moved.size(), 3u);
    // The key's run splits around the two typed units, which stay unstyled for now, and the number
    // moves from 6 to 8.
    EXPECT_EQ(moved[0], (testing::NamedRun{1, 2, "string.special.key"}));
    EXPECT_EQ(moved[1], (testing::NamedRun{5, 1, "string.special.key"}));
    EXPECT_EQ(moved[2], (testing::NamedRun{8, 2, "number"}));
    expectAsFromScratch(view, false, "after the keys");
  }
  {
    // A state set while a parse runs wins over the parse.
    TextView view;
    view.setState(state);
    view.setSelectedRange({1, 0});
    press(view, "[");
    auto other = stateOf(R"([1, "x"])", false);
    // Replaces the state while the parse started by the typed bracket is still pending.
    view.setState(other);
    foundation::RunLoop::main().run();
    EXPECT_EQ(runsOf(view), named(other->highlightRuns(), other->highlightStyles()));
  }
  {
    // A return key reads the layer holding the caret, parsed again there, and
    // leaves the view's trees to the parse under way.
    const std::string html = "<p>a</p>\n<script>if (a) {}</script>\n";
    TextView view;
    view.setState(stateOf(html, true));
    view.setIndentStrategy({IndentStrategy::Kind::space, 2});
    view.setSelectedRange({3, 0});
    press(view, "b");
    // The host tree as it stands before the return key, while the parse started by typing b is
    // pending.
    const TSTree* host = view.syntaxLayers().root()->tree.get();
    // html.find('}') + 1 in the original text is the offset of '}' once b is inserted, so the
    // caret sits between the braces.
    view.setSelectedRange({static_cast<std::uint32_t>(html.find('}')) + 1, 0});
    press(view, "\n");
    // The return key indents the new line by two spaces and moves the closing brace onto a line of
    // its own.
    EXPECT_EQ(view.text(), "<p>ba</p>\n<script>if (a) {\n  \n}</script>\n");
    // The same host tree pointer shows that the return key installed no tree of its own.
    EXPECT_EQ(view.syntaxLayers().root()->tree.get(), host);
    expectAsFromScratch(view, true, "after a return key");
  }
  {
    // A view gone before its parse lands.
    auto view = std::make_unique<TextView>();
    view->setState(state);
    view->setSelectedRange({1, 0});
    press(*view, "\"k\": 0, ");
    // The view is destroyed while its parse is pending; running the loop afterwards must deliver
    // that parse with no view left to receive it.
    view.reset();
    foundation::RunLoop::main().run();
  }
}

}  // namespace
}  // namespace codeeditor
