/*
 * Tests TextView keyboard input, selection limits, first-responder changes, the inspection
 * snapshot, highlighted ranges and delegate calls. Texts are written in a marked form: load turns
 * "|" or «…» into text plus a UTF-16 selection, press feeds the keys, and marked renders the view
 * back in the same form, so each expectation is a single string comparison. Table-driven tests
 * build a fresh view per case, set its pairs, deletion mode and indentation, then load the text
 * and press the keys. Delegate tests compare the RecordingDelegate's event strings in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/codeeditor/text_view.h"
#include "platform/languages/language_definitions.h"
#include "platform/uikit/window.h"
#include "tests/platform/codeeditor/text_view_fixtures.h"

namespace codeeditor {
namespace {

using testing::codePairs;
using testing::Pair;
using testing::press;
using testing::RecordingDelegate;

// Both markers are two-byte UTF-8 sequences, so load and marked erase and insert them by their
// size rather than as single chars.
const std::string kSelectionStart = "\xC2\xAB";  // «
const std::string kSelectionEnd = "\xC2\xBB";    // »

// Puts `marked` into the view: "|" is the insertion point, «…» a selection.
void load(TextView& view, std::string marked, std::shared_ptr<const TreeSitterLanguage> language = nullptr) {
  // A "|" wins; without one, the text must hold both selection markers.
  std::size_t start = marked.find('|');
  std::size_t end = start;
  if (start != std::string::npos) {
    marked.erase(start, 1);
  } else {
    start = marked.find(kSelectionStart);
    marked.erase(start, kSelectionStart.size());
    // The end marker is searched only after the start marker is erased, so both offsets refer to
    // the clean text; for "a«b»c" the start is byte 1, then "ab»c" gives an end of 2, and the text
    // becomes "abc" with bytes [1,2) selected.
    end = marked.find(kSelectionEnd);
    marked.erase(end, kSelectionEnd.size());
  }
  // Byte offsets become UTF-16 offsets by summarizing the prefix; for "a" plus a four-byte
  // character, byte 5 is UTF-16 offset 3.
  auto utf16 = [&](std::size_t byte) { return summarize(std::string_view(marked).substr(0, byte)).utf16; };
  // Only the JSON cases pass a language, so the state gets a syntax tree; the others load plain
  // text with no theme.
  view.setState(language ? std::make_shared<EditorState>(marked, nullptr, language, nullptr)
                         : std::make_shared<EditorState>(marked, nullptr));
  // The selection is location and length in UTF-16 units, so the length is the difference of the
  // two converted offsets.
  view.setSelectedRange({utf16(start), utf16(end) - utf16(start)});
}

// Turns the view back into marked form by converting its UTF-16 selection to byte offsets through
// the text storage.
std::string marked(const TextView& view) {
  std::string text = view.text();
  const TextStorage& storage = view.textStorage();
  auto selection = view.selectedRange();
  auto offset = [&](std::size_t utf16) { return storage.byteOffset({static_cast<std::uint32_t>(utf16)}).value; };
  std::size_t start = offset(selection.location);
  // An empty selection is shown as a lone insertion point.
  if (selection.length == 0) return text.insert(start, "|");
  std::size_t end = offset(selection.location + selection.length);
  // The end marker goes in first so the start offset, which lies before it, stays valid.
  return text.insert(end, kSelectionEnd).insert(start, kSelectionStart);
}

// Two spaces is the default indentation for input cases: a tab after "a|" gives "a  |".
const IndentStrategy kSpaces2{IndentStrategy::Kind::space, 2};

// One input case in marked form. The positional initializers in the tables follow this field
// order, so new fields belong at the end. pairs installs codePairs, deletePairs sets the
// immediately-following deletion mode, and json loads the JSON language, which the scope-aware
// return cases need.
struct InputCase {
  const char* name;
  std::string before;
  std::string keys;
  std::string after;
  bool pairs = true;
  bool deletePairs = true;
  IndentStrategy indent = kSpaces2;
  bool json = false;
};

// In the keys, "\b" is delete backward, "\t" tab and "\n" return. Each row gives the marked text
// before and after.
TEST(TextViewInput, KeysAtTheInsertionPoint) {
  const std::vector<InputCase> cases = {
      {"characters", "a|", "bc", "abc|"},
      {"a character replaces the selection", "«abc»d", "x", "x|d"},
      {"a leading component inserts its trailing one", "|", "(", "(|)"},
      {"typing the trailing component skips over it", "|", "(a)", "(a)|"},
      {"a quote pairs, then skips", "|", "\"\"", "\"\"|"},
      {"a selection is wrapped in the pair", "«ab»", "[", "[«ab»]"},
      {"no pairs", "|", "(", "(|", false},
      {"delete backward", "ab|", "\b", "a|"},
      {"delete backward at the start", "|ab", "\b", "|ab"},
      {"delete backward takes the selection", "a«bc»d", "\b", "a|d"},
      {"a surrogate pair goes as one", "a\xF0\x9F\x98\x80|", "\b", "a|"},
      {"a pair goes as one", "x(|)", "\b", "x|"},
      {"without the deletion mode the trailing component stays", "x(|)", "\b", "x|)", true, false},
      {"only right after the leading component", "(a|)", "\b", "(|)"},
      {"tab by spaces", "a|", "\t", "a  |"},
      {"tab by four spaces", "|", "\t", "    |", true, true, {IndentStrategy::Kind::space, 4}},
      {"tab by a tab", "|", "\t", "\t|", true, true, {IndentStrategy::Kind::tab, 4}},
      {"tab replaces the selection", "«ab»", "\t", "  |"},
      {"an indentation of no width is one space", "|", "\t", " |", true, true, {IndentStrategy::Kind::space, 0}},
      {"return keeps the line's indentation", "  a|", "\n", "  a\n  |"},
      {"return replaces the selection", "  «ab»c", "\n", "  \n  |c"},
      {"return inside a scope opened on the line", "{|}", "\n", "{\n  |\n}", true, true, kSpaces2, true},
      {"return in a nested scope", "[\n  {\"a\": [|]}\n]", "\n", "[\n  {\"a\": [\n    |\n  ]}\n]", true, true, kSpaces2,
       true},
      {"return after a closed scope", "{}|", "\n", "{}\n|", true, true, kSpaces2, true},
      {"return in a scope opened on an earlier line", "{\n  \"a\": 1,|\n}", "\n", "{\n  \"a\": 1,\n  |\n}", true, true,
       kSpaces2, true},
      {"typing the pair, then return", "|", "{\n", "{\n  |\n}", true, true, kSpaces2, true},
  };
  for (const auto& c : cases) {
    TextView view;
    // Leaving characterPairs unset is the "no pairs" case, where "(" is inserted alone.
    if (c.pairs) view.characterPairs = codePairs();
    // Without this mode, delete backward between "(" and ")" removes only the leading component.
    if (c.deletePairs) {
      view.characterPairTrailingComponentDeletionMode =
          CharacterPairTrailingComponentDeletionMode::immediatelyFollowingLeadingComponent;
    }
    // The indent strategy decides what tab inserts and how deep return indents inside a scope.
    view.setIndentStrategy(c.indent);
    load(view, c.before, c.json ? languages::json() : nullptr);
    press(view, c.keys);
    EXPECT_EQ(marked(view), c.after) << c.name;
  }
}

// Nothing is inserted for "<", "!" or the first "-"; the pair completes only when the last
// character of "<!--" is typed, and "-->" lands after the insertion point.
TEST(TextViewInput, APairOfSeveralCharactersCompletesOnItsLastOne) {
  TextView view;
  view.characterPairs = {std::make_shared<Pair>("<!--", "-->")};
  press(view, "<!--");
  EXPECT_EQ(marked(view), "<!--|-->");
}

// Each typed character asks shouldChangeText with the replaced range and the new text, then
// reports the new selection, then the whole text. "(" first asks shouldInsertCharacterPair and
// then edits "()" in at 1,0, leaving the insertion point at 2.
TEST(TextViewInput, TheDelegateIsAskedBeforeEveryKeyboardEdit) {
  TextView view;
  auto delegate = std::make_shared<RecordingDelegate>();
  view.setDelegate(delegate);
  view.characterPairs = codePairs();
  press(view, "a(");
  EXPECT_EQ(delegate->events, (std::vector<std::string>{
                                  "shouldChangeText 0,0 a",
                                  "didChangeSelection 1,0",
                                  "didChange a",
                                  "shouldInsertCharacterPair (",
                                  "shouldChangeText 1,0 ()",
                                  "didChangeSelection 2,0",
                                  "didChange a()",
                              }));
  // Typing ")" before an existing ")" only asks to skip and moves the selection to 3; the text
  // does not change, so no shouldChangeText or didChange appears.
  delegate->events.clear();
  press(view, ")");
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"shouldSkipTrailingComponent )", "didChangeSelection 3,0"}));
}

// Each case turns off one answer of the delegate. Refusing the edit leaves the empty text
// unchanged for every key; refusing the pair inserts "(" alone; refusing the skip makes the second
// key insert another ")", giving "()|)".
TEST(TextViewInput, TheDelegateCanRefuse) {
  struct Case {
    const char* name;
    // Captureless lambdas in the table convert to this plain function pointer.
    void (*refuse)(RecordingDelegate&);
    std::string keys;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"the edit", [](RecordingDelegate& d) { d.changeText = false; }, "a(\b\n\t", "|"},
      {"the pair", [](RecordingDelegate& d) { d.insertPair = false; }, "(", "(|"},
      {"the skip", [](RecordingDelegate& d) { d.skipTrailing = false; }, "()", "()|)"},
  };
  for (const auto& c : cases) {
    TextView view;
    auto delegate = std::make_shared<RecordingDelegate>();
    c.refuse(*delegate);
    view.setDelegate(delegate);
    view.characterPairs = codePairs();
    press(view, c.keys);
    EXPECT_EQ(marked(view), c.after) << c.name;
  }
}

// A view that is not editable ignores typed characters, delete, return and tab, and keeps its text
// and selection.
TEST(TextViewInput, NotEditableIgnoresInputAndNotSelectableKeepsTheSelectionEmpty) {
  TextView view;
  load(view, "a«b»c");
  view.setEditable(false);
  press(view, "x\b\n\t");
  EXPECT_EQ(marked(view), "a«b»c");

  // Turning selection off collapses "a«b»c" to its start, and a later request for {0,3} collapses
  // to location 0.
  view.setSelectable(false);
  EXPECT_EQ(marked(view), "a|bc");
  view.setSelectedRange({0, 3});
  EXPECT_EQ(marked(view), "|abc");
  // Editing again inserts at the collapsed insertion point.
  view.setEditable(true);
  press(view, "x");
  EXPECT_EQ(marked(view), "x|abc");
}

// The text is "a", one four-byte character and "b": four UTF-16 units, the middle two a surrogate
// pair.
TEST(TextViewInput, TheSelectionStaysInTheTextAndOnWholeCharacters) {
  TextView view;
  load(view, "a\xF0\x9F\x98\x80|b");
  struct Case {
    uikit::TextRange wanted;
    uikit::TextRange got;
  };
  // {2,0} falls inside the surrogate pair and moves back to 1; {0,99} clips the length to 4;
  // {99,1} clips to the end with length 0; {1,SIZE_MAX} becomes {1,3} although location plus
  // length wraps around size_t; {SIZE_MAX,SIZE_MAX} becomes {4,0}.
  for (const Case& c : {Case{{2, 0}, {1, 0}}, Case{{0, 99}, {0, 4}}, Case{{99, 1}, {4, 0}}, Case{{1, SIZE_MAX}, {1, 3}},
                        Case{{SIZE_MAX, SIZE_MAX}, {4, 0}}}) {
    view.setSelectedRange(c.wanted);
    EXPECT_EQ(view.selectedRange(), c.got) << c.wanted.location << "," << c.wanted.length;
  }
}

// A text view in a window, where it can become first responder.
struct OnScreen {
  // The view is added to a window in the constructor, since a view with no window cannot become
  // first responder.
  std::shared_ptr<uikit::Window> window = std::make_shared<uikit::Window>();
  std::shared_ptr<TextView> view = std::make_shared<TextView>();
  // The fixture keeps the delegate alive with its own shared_ptr, because the view holds only a
  // weak reference.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  OnScreen() {
    window->addSubview(view);
    view->setDelegate(delegate);
  }
};

// Six events from five requests: the first refused begin asks once, the accepted begin asks and
// reports, becoming again asks nothing, the refused end asks once, and the accepted end asks and
// reports.
TEST(TextViewResponder, EditingBeginsAndEndsAsTheDelegateAgrees) {
  OnScreen screen;
  auto& view = *screen.view;
  auto& delegate = screen.delegate;
  EXPECT_TRUE(view.resignFirstResponder());  // not first responder: nothing to end
  delegate->beginEditing = false;
  EXPECT_FALSE(view.becomeFirstResponder());
  delegate->beginEditing = true;
  EXPECT_TRUE(view.becomeFirstResponder());
  EXPECT_EQ(screen.window->firstResponder(), &view);
  EXPECT_TRUE(view.becomeFirstResponder());  // already: nothing more is asked
  delegate->endEditing = false;
  EXPECT_FALSE(view.resignFirstResponder());
  EXPECT_TRUE(view.isFirstResponder());
  delegate->endEditing = true;
  EXPECT_TRUE(view.resignFirstResponder());
  EXPECT_FALSE(view.isFirstResponder());
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"shouldBeginEditing", "shouldBeginEditing", "didBeginEditing",
                                                        "shouldEndEditing", "shouldEndEditing", "didEndEditing"}));
}

// A view outside any window is refused without asking anything.
TEST(TextViewResponder, OnlyInAWindowAndWhileEditable) {
  auto alone = std::make_shared<TextView>();
  EXPECT_FALSE(alone->becomeFirstResponder());

  OnScreen screen;
  auto& view = *screen.view;
  ASSERT_TRUE(view.becomeFirstResponder());
  // Turning editing off ends first-responder status and reports didEndEditing without asking
  // shouldEndEditing, and a later becomeFirstResponder is refused without a shouldBeginEditing.
  view.setEditable(false);
  EXPECT_FALSE(view.isFirstResponder());
  EXPECT_FALSE(view.becomeFirstResponder());
  EXPECT_EQ(screen.delegate->events,
            (std::vector<std::string>{"shouldBeginEditing", "didBeginEditing", "didEndEditing"}));
}

// The snapshot is JSON from inspect. Typing "ab" puts the insertion point at 2 and makes canUndo
// true, and each installed pair shows up, five in all.
TEST(TextViewResponder, TheSnapshotHoldsEverySetting) {
  OnScreen screen;
  auto& view = *screen.view;
  view.characterPairs = codePairs();
  view.setIndentStrategy({IndentStrategy::Kind::space, 4});
  view.inputTraits.autocapitalizationType = TextAutocapitalizationType::none;
  view.setTextContainerInset({5, 5, 20, 5});
  press(view, "ab");
  auto snapshot = view.inspect();
  EXPECT_EQ(snapshot["class"], "TextView");
  EXPECT_EQ(snapshot["text"], "ab");
  EXPECT_EQ(snapshot["selectedRange"], (nlohmann::json{{"location", 2}, {"length", 0}}));
  EXPECT_EQ(snapshot["indentStrategy"], (nlohmann::json{{"kind", "space"}, {"length", 4}}));
  EXPECT_EQ(snapshot["autocapitalizationType"], "none");
  EXPECT_EQ(snapshot["textContainerInset"]["bottom"], 20);
  EXPECT_EQ(snapshot["characterPairs"].size(), 5u);
  EXPECT_EQ(snapshot["canUndo"], true);
  // These keys are checked only for presence, not for their values.
  for (const char* key : {"showLineNumbers",
                          "lineSelectionDisplayType",
                          "showTabs",
                          "showSpaces",
                          "showLineBreaks",
                          "showSoftLineBreaks",
                          "showPageGuide",
                          "pageGuideColumn",
                          "isLineWrappingEnabled",
                          "lineHeightMultiplier",
                          "isAutomaticScrollEnabled",
                          "isEditable",
                          "isSelectable",
                          "autocorrectionType",
                          "smartQuotesType",
                          "smartDashesType",
                          "smartInsertDeleteType",
                          "spellCheckingType",
                          "characterPairTrailingComponentDeletionMode",
                          "isScrollEnabled",
                          "showsHorizontalScrollIndicator",
                          "showsVerticalScrollIndicator",
                          "alwaysBounceVertical",
                          "contentSize",
                          "contentInset",
                          "scrollIndicatorInsets",
                          "insertionPointColor",
                          "backgroundColor",
                          "isFirstResponder",
                          "highlightedRanges"}) {
    EXPECT_TRUE(snapshot.contains(key)) << key;
  }
}

// In "one two one", range "a" is [0,3) and "b" is [8,3). Typing "xy" at 4, after "a" and before
// "b", shifts "b" to 10 and leaves "a" in place.
TEST(TextViewHighlightedRanges, FollowEditsAndSelectByIndex) {
  TextView view;
  view.setState(std::make_shared<EditorState>("one two one", nullptr));
  view.setHighlightedRanges({{"a", {{0}, 3}, uikit::Color::white(), 0}, {"b", {{8}, 3}, uikit::Color::white(), 0}});
  view.setSelectedRange({4, 0});
  press(view, "xy");
  view.selectHighlightedRange(1);
  EXPECT_EQ(view.selectedRange(), (uikit::TextRange{10, 3}));
  // Index 2 names no range, so the selection stays {10,3}.
  view.selectHighlightedRange(2);
  EXPECT_EQ(view.selectedRange(), (uikit::TextRange{10, 3}));
  // Installing the shorter text "one" keeps only "a"; "b" at 10 lies past its end.
  view.setState(std::make_shared<EditorState>("one", nullptr));
  EXPECT_EQ(view.highlightedRanges().count(), 1u);
}

// After the last shared_ptr is reset, the delegate expires, delegate() returns null and typing
// still edits the text.
TEST(TextViewDelegate, IsHeldWeakly) {
  TextView view;
  auto delegate = std::make_shared<RecordingDelegate>();
  view.setDelegate(delegate);
  std::weak_ptr<RecordingDelegate> watch = delegate;
  delegate.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(view.delegate(), nullptr);
  press(view, "ok");
  EXPECT_EQ(view.text(), "ok");
}

// Eight returns give nine lines and change the gutter width once. The tenth line changes it again.
TEST(TextViewDelegate, InstallingAStateIsNoEditAndTheGutterFollowsTheLineCount) {
  TextView view;
  auto delegate = std::make_shared<RecordingDelegate>();
  view.setDelegate(delegate);
  view.setShowLineNumbers(true);
  press(view, "\n\n\n\n\n\n\n\n");
  EXPECT_EQ(std::count(delegate->events.begin(), delegate->events.end(), "didChangeGutterWidth"), 1);
  delegate->events.clear();
  press(view, "\n");  // the tenth line needs a second digit
  EXPECT_EQ(delegate->events.back(), "didChangeGutterWidth");
  delegate->events.clear();
  // Installing a state reports only the selection, moved to the end of "short" at 5, and the
  // gutter width: no shouldChangeText or didChange, so it is not an edit.
  view.setState(std::make_shared<EditorState>("short", nullptr));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"didChangeSelection 5,0", "didChangeGutterWidth"}));
  view.beginFloatingCursor();
  view.endFloatingCursor();
  EXPECT_EQ(delegate->events.back(), "didEndFloatingCursor");
}

}  // namespace
}  // namespace codeeditor
