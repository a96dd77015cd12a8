/*
 * Tests CodeEditorView, the host view that wraps a codeeditor TextView. It checks the construction
 * defaults on both, what each setter pushes into the TextView, and how integerValue converts
 * numeric props. It also covers the bounds layout puts on line height and tab width, background
 * fill, text type rebuilds, the delegate's answers and typing through character pairs. Most tests
 * use the fixture's view. Tests that need a clean editor make one with initWithBridge(nullptr).
 * Layout tests add it to the fixture window and call drain() before reading text or laying out,
 * because the text reaches the editor only after that.
 */
#include "editor/code_editor_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "editor/lumenkite_light_theme.h"
#include "editor/prop_numbers.h"
#include "platform/codeeditor/highlighted_range.h"
#include "tests/editor/editor_view_fixture.h"

namespace editor {
namespace {

using codeeditor::IndentStrategy;
using codeeditor::TextView;
using uikit::Color;
using uikit::EdgeInsets;

using CodeEditorViewTest = testing::EditorViewTest;

TEST_F(CodeEditorViewTest, ConstructionGivesEveryFieldItsInitialValueAndTheEditorItsSettings) {
  const TextView& editor = view->textView();
  // The theme is made for size 14, the default fontSize, so its background is what the editor gets
  // at construction.
  Color themeBackground = makeLightTheme(14)->backgroundColor();
  EXPECT_EQ(view->updatesPending(), 0);
  EXPECT_EQ(view->stateGeneration(), 0u);
  EXPECT_EQ(view->bridge(), nullptr);
  EXPECT_EQ(view->text(), "");
  EXPECT_EQ(view->textType(), "json");
  EXPECT_EQ(view->pageGuideColumn(), 80);
  EXPECT_EQ(view->tabsWidth(), 2);
  EXPECT_EQ(view->lineHeightMultiplier(), 1.0);
  EXPECT_EQ(view->textBottomInset(), 0);
  EXPECT_EQ(view->fontSize(), 14);
  EXPECT_FALSE(view->selectedSearchResult());
  EXPECT_EQ(view->searchQuery(), "");
  EXPECT_EQ(view->inputAccessoryViewID(), "");
  // Only these five boolean props default to true; every other boolean prop defaults to false.
  EXPECT_TRUE(view->showLineNumbers() && view->wrapLines() && view->shouldFillBackground() && view->scrollEnabled() &&
              view->isEditable());
  EXPECT_FALSE(view->showPageGuide() || view->showTabs() || view->showSpaces() || view->showLineBreaks() ||
               view->showSoftLineBreaks() || view->showsHorizontalScrollIndicator() ||
               view->showsVerticalScrollIndicator() || view->useSpecialAccessoryView() || view->autoFocus());
  EXPECT_FALSE(view->onChangeText() || view->onFocus() || view->onBlur() || view->onSearchResultChange());
  EXPECT_EQ(view->borderRadius(), 0);
  EXPECT_EQ(view->lineSelectionDisplayType(), codeeditor::LineSelectionDisplayType::line);

  EXPECT_EQ(view->frame(), uikit::Rect{});
  // The view itself starts white, while the editor inside it takes the theme's background.
  EXPECT_EQ(view->backgroundColor, Color::white());
  ASSERT_EQ(view->subviews().size(), 1u);
  // The simulated text input is the view's only subview; the tests type and take focus through it.
  EXPECT_EQ(view->simulatedTextInput(), view->subviews()[0].get());
  EXPECT_EQ(editor.backgroundColor, themeBackground);
  // The view acts as the editor's delegate; TheDelegateAnswers checks what it replies.
  EXPECT_EQ(editor.delegate(), view);
  EXPECT_EQ(editor.lineHeightMultiplier(), 1.0);
  EXPECT_EQ(editor.lineSelectionDisplayType, codeeditor::LineSelectionDisplayType::line);
  EXPECT_TRUE(editor.showLineNumbers());
  EXPECT_FALSE(editor.showTabs || editor.showSpaces || editor.showPageGuide || editor.showLineBreaks ||
               editor.showSoftLineBreaks || editor.showsVerticalScrollIndicator ||
               editor.showsHorizontalScrollIndicator);
  EXPECT_EQ(editor.pageGuideColumn, 80);
  EXPECT_TRUE(editor.isLineWrappingEnabled());
  EXPECT_TRUE(editor.isAutomaticScrollEnabled);
  EXPECT_EQ(editor.indentStrategy(), (IndentStrategy{IndentStrategy::Kind::space, 2}));
  EXPECT_TRUE(editor.alwaysBounceVertical);
  // Every autocorrection, spell checking, capitalization and smart punctuation trait is switched
  // off.
  codeeditor::TextInputTraits off;
  off.autocorrectionType = codeeditor::TextAutocorrectionType::no;
  off.spellCheckingType = codeeditor::TextSpellCheckingType::no;
  off.autocapitalizationType = codeeditor::TextAutocapitalizationType::none;
  off.smartDashesType = codeeditor::TextSmartDashesType::no;
  off.smartQuotesType = codeeditor::TextSmartQuotesType::no;
  off.smartInsertDeleteType = codeeditor::TextSmartInsertDeleteType::no;
  EXPECT_EQ(editor.inputTraits, off);
  std::vector<std::pair<std::string, std::string>> pairs;
  // Five pairs are expected in this exact order: brackets first, then the two quote kinds.
  for (const auto& pair : editor.characterPairs) pairs.emplace_back(pair->leading(), pair->trailing());
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{
                       {"(", ")"}, {"{", "}"}, {"[", "]"}, {"\"", "\""}, {"'", "'"}}));
  EXPECT_EQ(editor.characterPairTrailingComponentDeletionMode,
            codeeditor::CharacterPairTrailingComponentDeletionMode::immediatelyFollowingLeadingComponent);
  EXPECT_TRUE(editor.isSelectable());
  EXPECT_TRUE(editor.clipsToBounds());
  // Not applied at construction: the editor keeps its own.
  EXPECT_EQ(editor.textContainerInset(), EdgeInsets{});
  // The state starts with empty text.
  EXPECT_EQ(editor.state()->text(), "");
}

TEST_F(CodeEditorViewTest, ConstructionFromAFrameOrAnArchiveMakesNoView) {
  // Neither path yields a view; only initWithBridge does.
  EXPECT_EQ(CodeEditorView::initWithFrame({{0, 0}, {100, 100}}), nullptr);
  EXPECT_EQ(CodeEditorView::initWithCoder(host::Value::object()), nullptr);
}

// Every setter applies its value, also when it is the value already there.
TEST_F(CodeEditorViewTest, PropEffects) {
  // A label, the setter call to make, and a predicate on the wrapped TextView that holds once the
  // value is applied.
  struct Case {
    const char* what;
    std::function<void(CodeEditorView&)> set;
    std::function<bool(const TextView&)> applied;
  };
  const Case cases[] = {
      {"showLineNumbers false", [](auto& v) { v.setShowLineNumbers(false); },
       [](const TextView& e) { return !e.showLineNumbers(); }},
      {"wrapLines false", [](auto& v) { v.setWrapLines(false); },
       [](const TextView& e) { return !e.isLineWrappingEnabled(); }},
      {"showPageGuide", [](auto& v) { v.setShowPageGuide(true); }, [](const TextView& e) { return e.showPageGuide; }},
      {"pageGuideColumn 80.9", [](auto& v) { v.setPageGuideColumn(80.9); },
       [](const TextView& e) { return e.pageGuideColumn == 80; }},
      {"pageGuideColumn -3.7", [](auto& v) { v.setPageGuideColumn(-3.7); },
       [](const TextView& e) { return e.pageGuideColumn == -3; }},
      {"showTabs", [](auto& v) { v.setShowTabs(true); }, [](const TextView& e) { return e.showTabs; }},
      {"showSpaces", [](auto& v) { v.setShowSpaces(true); }, [](const TextView& e) { return e.showSpaces; }},
      {"showLineBreaks", [](auto& v) { v.setShowLineBreaks(true); },
       [](const TextView& e) { return e.showLineBreaks; }},
      {"showSoftLineBreaks", [](auto& v) { v.setShowSoftLineBreaks(true); },
       [](const TextView& e) { return e.showSoftLineBreaks; }},
      {"tabsWidth 4", [](auto& v) { v.setTabsWidth(4); },
       [](const TextView& e) {
         // tabsWidth becomes a space indent of that length. 2.99 truncates to 2, and -3.7 as a
         // page guide becomes -3, not -4: truncation goes toward zero.
         return e.indentStrategy() == IndentStrategy{IndentStrategy::Kind::space, 4};
       }},
      {"tabsWidth 2.99", [](auto& v) { v.setTabsWidth(2.99); },
       [](const TextView& e) { return e.indentStrategy().length == 2; }},
      {"scrollEnabled false", [](auto& v) { v.setScrollEnabled(false); },
       [](const TextView& e) { return !e.isScrollEnabled; }},
      {"showsHorizontalScrollIndicator", [](auto& v) { v.setShowsHorizontalScrollIndicator(true); },
       [](const TextView& e) { return e.showsHorizontalScrollIndicator; }},
      {"showsVerticalScrollIndicator", [](auto& v) { v.setShowsVerticalScrollIndicator(true); },
       [](const TextView& e) { return e.showsVerticalScrollIndicator; }},
      {"lineHeightMultiplier 1.25", [](auto& v) { v.setLineHeightMultiplier(1.25); },
       [](const TextView& e) { return e.lineHeightMultiplier() == 1.25; }},
      {"isEditable false", [](auto& v) { v.setIsEditable(false); },
       [](const TextView& e) { return !e.isAutomaticScrollEnabled && !e.isEditable(); }},
      {"textBottomInset 20", [](auto& v) { v.setTextBottomInset(20); },
       [](const TextView& e) {
         // Only the third inset field follows textBottomInset; the other three are set to 5.
         return e.textContainerInset() == EdgeInsets{5, 5, 20, 5};
       }},
      {"textBottomInset 0 again", [](auto& v) { v.setTextBottomInset(0); },
       [](const TextView& e) {
         // 0 is the value already stored at construction, yet the inset still changes from the
         // EdgeInsets{} the editor had at construction to {5, 5, 0, 5}. This shows that an
         // unchanged value is applied too.
         return e.textContainerInset() == EdgeInsets{5, 5, 0, 5};
       }},
      {"shouldFillBackground false", [](auto& v) { v.setShouldFillBackground(false); },
       [](const TextView& e) { return e.backgroundColor == Color::clear(); }},
  };
  for (const Case& c : cases) {
    // A new view for each case, so no earlier case's setting can satisfy a later predicate.
    auto fresh = CodeEditorView::initWithBridge(nullptr);
    fresh->textView().backgroundColor.reset();  // so that an unchanged value is seen to be applied
    c.set(*fresh);
    EXPECT_TRUE(c.applied(fresh->textView())) << c.what;
  }
}

TEST_F(CodeEditorViewTest, NumbersAreKeptExactlyAsSent) {
  // The view keeps the prop as the JSON number sent: 80.9 stays a float 80.9 even though the
  // editor gets 80, and 4 stays an integer.
  view->setPageGuideColumn(80.9);
  view->setTabsWidth(4);
  EXPECT_TRUE(view->pageGuideColumn().is_number_float());
  EXPECT_EQ(view->pageGuideColumn(), 80.9);
  EXPECT_TRUE(view->tabsWidth().is_number_integer());
}

// Worked cases: 80.9 gives 80 and -80.9 gives -80. NaN and the string "80" give 0. Infinities,
// ±1e300, ±2^40 and the largest uint64 clamp to the int limit of the same sign.
TEST(PropNumbers, IntegersTruncateTowardZeroAndClampToTheNearestInRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const std::pair<host::Value, int> cases[] = {
      {80, 80},
      {80.9, 80},
      {-80.9, -80},
      {std::nan(""), 0},
      {std::numeric_limits<double>::infinity(), kMax},
      {-std::numeric_limits<double>::infinity(), kMin},
      {1e300, kMax},
      {-1e300, kMin},
      {std::int64_t(1) << 40, kMax},
      {-(std::int64_t(1) << 40), kMin},
      {std::uint64_t(-1), kMax},
      {"80", 0},
  };
  // dump() names the failing input.
  for (const auto& [value, expected] : cases) EXPECT_EQ(integerValue(value), expected) << value.dump();
}

// The layout takes the bounds that typing takes: a tab stop of 1 to 100
// spaces, and a line-height multiplier from 0.01 to 100.
TEST_F(CodeEditorViewTest, EveryLaidOutSizeIsFiniteWhateverTheLineHeightAndTabWidth) {
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    host::Value multiplier, tabsWidth;
    double multiplierMeasuredAs;
    int tabsWidthMeasuredAs;
  };
  // Each input is paired with the in-range value it must lay out as. A multiplier of 1e308 or
  // infinity becomes 100 and 1e-300 becomes 0.01, but 0, -infinity and NaN fall back to 1. Tab
  // widths of 1e308 or 2^40 become 100, -5, 0 and -infinity become 1, and 2.5 becomes 2. 99.5
  // stays as a multiplier but is 99 as a tab width.
  const Case cases[] = {
      {1e308, 1e308, 100, 100},   {infinity, std::int64_t(1) << 40, 100, 100}, {1e-300, -5, 0.01, 1},
      {0, 0, 1, 1},               {-infinity, -infinity, 1, 1},                {std::nan(""), 2.5, 1, 2},
      {99.5, 99.5, 99.5, 99},
  };
  // Wrapping is off, so the lines' width depends on the tab stops. The text has one and two
  // leading tabs on two lines, so both the tab width and the line height reach the measured size.
  // drain() installs the text before layout.
  auto contentSize = [&](const host::Value& multiplier, const host::Value& tabsWidth) {
    auto editorView = CodeEditorView::initWithBridge(nullptr);
    window->addSubview(editorView);
    editorView->setWrapLines(false);
    editorView->setLineHeightMultiplier(multiplier);
    editorView->setTabsWidth(tabsWidth);
    editorView->setText("\tone\n\t\ttwo");
    drain();
    editorView->setFrame({{0, 0}, {320, 400}});
    editorView->layoutIfNeeded();
    nlohmann::json size = editorView->inspect()["textView"]["contentSize"];
    editorView->removeFromSuperview();
    return size;
  };
  for (const Case& c : cases) {
    const std::string what = c.multiplier.dump() + ", " + c.tabsWidth.dump();
    const nlohmann::json size = contentSize(c.multiplier, c.tabsWidth);
    EXPECT_TRUE(std::isfinite(size["width"].get<double>()) && std::isfinite(size["height"].get<double>()))
        << what << ": " << size;
    // Beyond being finite, the size must equal exactly what the clamped values produce.
    EXPECT_EQ(size, contentSize(c.multiplierMeasuredAs, c.tabsWidthMeasuredAs)) << what;
  }
}

TEST_F(CodeEditorViewTest, BackgroundFillSetsTheEditorAndTheViewAndFollowsTheFontSize) {
  // Turning fill off clears both the editor and the host view.
  view->setShouldFillBackground(false);
  EXPECT_EQ(view->textView().backgroundColor, Color::clear());
  EXPECT_EQ(view->backgroundColor, Color::clear());
  view->setFontSize(18);
  EXPECT_EQ(view->textView().backgroundColor, Color::clear());  // the size alone changes nothing
  // Turning fill back on applies the theme background for the current size, 18, to both.
  view->setShouldFillBackground(true);
  EXPECT_EQ(view->textView().backgroundColor, makeLightTheme(18)->backgroundColor());
  EXPECT_EQ(view->backgroundColor, makeLightTheme(18)->backgroundColor());
}

TEST_F(CodeEditorViewTest, TextTypeRebuildsEvenWhenUnchanged) {
  view->setTextType("json");
  view->setTextType("json");
  // Each call bumps the generation even with the same type, so two calls give 2. After drain() a
  // language is installed.
  EXPECT_EQ(view->stateGeneration(), 2u);
  drain();
  EXPECT_NE(view->textView().state()->language(), nullptr);
}

TEST_F(CodeEditorViewTest, TheDelegateAnswers) {
  TextView& editor = view->textView();
  codeeditor::TextViewDelegate& delegate = *view;
  auto pair = editor.characterPairs.front();
  codeeditor::HighlightedRange range{"id", {}, Color::systemYellow(), 0};
  EXPECT_TRUE(delegate.textViewShouldBeginEditing(editor));
  EXPECT_TRUE(delegate.textViewShouldEndEditing(editor));
  EXPECT_TRUE(delegate.textViewShouldChangeText(editor, {}, "x"));
  EXPECT_TRUE(delegate.textViewShouldInsertCharacterPair(editor, *pair, {}));
  EXPECT_TRUE(delegate.textViewShouldSkipTrailingComponent(editor, *pair));
  // Every other question is answered yes; replacing text inside a highlighted range is refused.
  EXPECT_FALSE(delegate.textViewCanReplaceTextInHighlightedRange(editor, range));
}

TEST_F(CodeEditorViewTest, TypingGoesThroughThePairsAndTheToolbarFollowsEveryChange) {
  focus();
  // Typing "(" inserts the pair, giving "()".
  view->simulatedTextInput()->insertText("(");
  EXPECT_EQ(view->textView().text(), "()");
  // The first toolbar item is enabled once the text has changed.
  EXPECT_TRUE(view->keyboardToolbarView().groups()[0].items[0].isEnabled);
  // The deletion mode set at construction removes the ")" right after "(" together with it,
  // leaving the text empty.
  view->simulatedTextInput()->deleteBackward();
  EXPECT_EQ(view->textView().text(), "");
}

}  // namespace
}  // namespace editor
