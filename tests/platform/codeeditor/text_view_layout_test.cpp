/*
 * Checks that TextView's layout settings reach its layout services by comparing the view's content
 * size with a standalone TextLayoutServices given the same text, theme, setting and bounds.
 * laidOut sets the frame to kBounds and runs a layout pass. Content size changes only during
 * layoutIfNeeded, so setting changes, edits, undo and new states mark the view with needsLayout
 * and are seen after the next pass. Highlighted ranges are also followed into the highlight
 * service as edits shift them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/codeeditor/layout/text_layout_services.h"
#include "platform/codeeditor/text_view.h"
#include "tests/platform/codeeditor/layout/font_theme.h"
#include "tests/platform/codeeditor/text_view_fixtures.h"

namespace codeeditor {
namespace {

using testing::press;

// Bounds of 200 by 300 points, the width used both for the view's frame and for the standalone
// services layout.
constexpr uikit::Rect kBounds{{0, 0}, {200, 300}};

// A state whose theme is a FontTheme of the given size; the default 14 matches the theme the
// standalone services get.
std::shared_ptr<const EditorState> stateOf(std::string text, double fontSize = 14) {
  return std::make_shared<EditorState>(std::move(text), std::make_shared<FontTheme>(fontSize));
}

// Setting the frame before layoutIfNeeded gives the pass its width; the result is the content size
// it produced.
uikit::Size laidOut(TextView& view) {
  view.setFrame(kBounds);
  view.layoutIfNeeded();
  return view.contentSize();
}

// Before any layout pass the content size is zero, both directly and in the snapshot.
TEST(TextViewLayout, StartsWithTheServicesDefaultsAndNoContentSize) {
  TextView view;
  const TextLayoutServices& services = view.layoutServices();
  EXPECT_FALSE(services.layoutManager.showLineNumbers());
  EXPECT_FALSE(services.gutterWidthService.showLineNumbers());
  EXPECT_TRUE(services.layoutManager.isLineWrappingEnabled());
  EXPECT_EQ(services.contentSizeService.textContainerInset(), TextContainerInset{});
  EXPECT_EQ(view.textContainerInset(), uikit::EdgeInsets{});
  EXPECT_EQ(view.contentSize(), uikit::Size{});
  EXPECT_EQ(view.inspect()["contentSize"], (nlohmann::json{{"width", 0}, {"height", 0}}));
}

// Each setting of the text view lays the text out as the services do with
// that setting, and differs from the text view's defaults.
TEST(TextViewLayout, EverySettingTakesEffectInTheLayoutPass) {
  // A long first line at 200 points, tab-indented lines and more than nine lines; the EXPECT_NE
  // below requires each setting to change the content size of this text.
  const std::string text = "a line long enough to wrap at two hundred points\n\tindented\n\n" + std::string(9, '\t') +
                           "tabs\nline\nline\nline\nline\nline\nline\nline\nline\nline";
  struct Case {
    const char* what;
    std::function<void(TextView&)> set;
    std::function<void(TextLayoutServices&)> expect;
  };
  const Case cases[] = {
      {"line numbers", [](auto& v) { v.setShowLineNumbers(true); }, [](auto& s) { s.setShowLineNumbers(true); }},
      {"no wrapping", [](auto& v) { v.setLineWrappingEnabled(false); },
       [](auto& s) { s.setLineWrappingEnabled(false); }},
      {"insets",
       [](auto& v) {
         v.setTextContainerInset({5, 5, 20, 5});
       },
       [](auto& s) {
         s.setTextContainerInset({5, 5, 20, 5});
       }},
      {"line-height multiplier", [](auto& v) { v.setLineHeightMultiplier(1.5); },
       [](auto& s) { s.setLineHeightMultiplier(1.5); }},
      {"tab width",
       [](auto& v) {
         // A four-to-eight space indent strategy reaches the services as a tab width of 8.
         v.setIndentStrategy({IndentStrategy::Kind::space, 8});
       },
       [](auto& s) { s.setTabWidth(8); }},
  };
  // A view with no setting changed gives the default size that each case must differ from.
  TextView plain;
  plain.setState(stateOf(text));
  const uikit::Size defaults = laidOut(plain);
  for (const Case& c : cases) {
    TextView view;
    view.setState(stateOf(text));
    c.set(view);
    // The expected size comes from services given the same theme, text and setting and laid out at
    // the view's width.
    TextLayoutServices services;
    services.setTheme(std::make_shared<FontTheme>(14));
    services.setText(text);
    c.expect(services);
    const uikit::Size size = laidOut(view);
    EXPECT_EQ(size, services.layout(kBounds.size.width, kBounds)) << c.what;
    EXPECT_NE(size, defaults) << c.what;
    // The snapshot reports the content size from the last pass.
    EXPECT_EQ(view.inspect()["contentSize"]["height"], size.height) << c.what;
  }
}

TEST(TextViewLayout, ASettingChangedAfterALayoutPassMarksTheViewForTheNext) {
  TextView view;
  view.setState(stateOf("one\ntwo"));
  const double before = laidOut(view).height;
  // A setting changed after a pass marks the view but keeps the old content size until the next
  // pass.
  view.setLineHeightMultiplier(2);
  EXPECT_TRUE(view.needsLayout());
  EXPECT_EQ(view.contentSize().height, before) << "until the pass";
  view.layoutIfNeeded();
  EXPECT_GT(view.contentSize().height, before);
}

TEST(TextViewLayout, EditsUndoAndANewStateReachTheNextLayoutPass) {
  TextView view;
  view.setState(stateOf("one"));
  const double oneLine = laidOut(view).height;
  // Typing marks the view for layout, and the next pass grows it by a line.
  press(view, "\ntwo");
  EXPECT_TRUE(view.needsLayout());
  view.layoutIfNeeded();
  const double twoLines = view.contentSize().height;
  EXPECT_GT(twoLines, oneLine);
  while (view.undoManager().canUndo()) view.undoManager().undo();
  EXPECT_EQ(view.text(), "one");
  view.layoutIfNeeded();
  EXPECT_EQ(view.contentSize().height, oneLine);
  // A new state with a 20-point theme gives a taller layout than the 14-point two lines, and the
  // services hold that theme and the new text.
  view.setState(stateOf("one\ntwo", 20));
  view.layoutIfNeeded();
  EXPECT_GT(view.contentSize().height, twoLines) << "the state's theme is laid out with";
  EXPECT_EQ(view.layoutServices().layoutManager.theme(), view.state()->theme());
  EXPECT_EQ(view.layoutServices().stringStorage.text(), "one\ntwo");
}

TEST(TextViewLayout, HighlightedRangesReachTheHighlightServiceAsTheyFollowEdits) {
  TextView view;
  view.setState(stateOf("find me"));
  // The range covers "me" at UTF-16 offset 5, length 2.
  view.setHighlightedRanges({{"hit", {{5}, 2}, uikit::Color::white(), 0}});
  laidOut(view);
  ASSERT_EQ(view.layoutServices().highlightService.highlightedRanges().size(), 1u);
  view.setSelectedRange({0, 0});
  // Typing ">>" at the start shifts the range by two, to 7, in the highlight service after the
  // next pass.
  press(view, ">>");
  view.layoutIfNeeded();
  ASSERT_EQ(view.layoutServices().highlightService.highlightedRanges().size(), 1u);
  EXPECT_EQ(view.layoutServices().highlightService.highlightedRanges()[0].range, (Utf16Range{{7}, 2}));
}

}  // namespace
}  // namespace codeeditor
