/*
 * Tests CodeEditorShadowView, the layout node that measures editor text: how its five props reach
 * its layout services, and what height it reports for a given width. layOut runs the node's layout
 * step as the host would, with a 50-point-tall frame of the given width, and returns the intrinsic
 * size. lineHeightAt gives the line height of the regular monospaced system font, and most
 * expected heights are built from it. Each setter invalidates the layout and rebuilds lines from
 * the text. setTextBottomInset also puts the editor's 5-point top and side insets into every
 * service.
 */
#include "editor/code_editor_shadow_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/lumenkite_light_theme.h"
#include "platform/codeeditor/layout/text_layout_services.h"
#include "platform/codeeditor/layout/typeset_metrics.h"

namespace editor {
namespace {

double lineHeightAt(double size) {
  return uikit::Font::monospacedSystemFont(size, uikit::FontWeight::regular).lineHeight();
}

// The node's layout step at a width, as the host runs it; gives the intrinsic size.
uikit::Size layOut(CodeEditorShadowView& node, double width) {
  // The 50-point height is only the frame the host offers. Reported heights come from the text and
  // can go far beyond it.
  host::LayoutMetrics metrics;
  metrics.frame = {{0, 0}, {width, 50}};
  metrics.contentFrame = {{0, 0}, {width, 50}};
  host::LayoutContext context;
  node.layoutWithMetrics(metrics, context);
  EXPECT_EQ(node.layoutMetrics(), metrics) << "the host's own step ran";
  // Width comes back as viewNoIntrinsicMetric; only the height is measured.
  return node.intrinsicContentSize();
}

// Joins count copies with newlines between them and no trailing newline: lines(2, "x") gives x, a
// newline, then x.
std::string lines(std::size_t count, const std::string& line) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += (i ? "\n" : "") + line;
  return text;
}

TEST(CodeEditorShadowViewTest, NewNodeMeasuresTheEmptyTextWithTheDefaultThemeAndNoGutterOrInsets) {
  CodeEditorShadowView node;
  EXPECT_EQ(node.text(), "");
  EXPECT_EQ(node.textBottomInset, 0);
  EXPECT_EQ(node.fontSize, 14);
  EXPECT_TRUE(node.wrapLines);
  EXPECT_TRUE(node.showLineNumbers);
  // Only the theme has reached the services.
  ASSERT_NE(node.layoutManager.theme(), nullptr);
  EXPECT_EQ(node.layoutManager.theme()->font().pointSize(), 14);
  EXPECT_FALSE(node.layoutManager.showLineNumbers());
  EXPECT_FALSE(node.gutterService.showLineNumbers());
  EXPECT_FALSE(node.caretRectService.showLineNumbers());
  EXPECT_TRUE(node.layoutManager.isLineWrappingEnabled());
  EXPECT_EQ(node.contentSizeService.textContainerInset(), uikit::EdgeInsets{});
  EXPECT_EQ(node.layoutManager.textContainerInset(), uikit::EdgeInsets{});
  // Empty text still measures as one line, rounded up. With zero insets nothing is added to it.
  EXPECT_EQ(layOut(node, 320), (uikit::Size{uikit::viewNoIntrinsicMetric, std::ceil(lineHeightAt(14))}));
}

TEST(CodeEditorShadowViewTest, BottomInsetGivesTheEditorViewsInsetsInEveryService) {
  CodeEditorShadowView node;
  node.setText("some text");
  node.setTextBottomInset(0);
  // without already includes the 5-point top inset that setTextBottomInset(0) brings, so the later
  // check isolates the 20.
  double without = layOut(node, 320).height;
  node.setTextBottomInset(20);
  const uikit::EdgeInsets expected{5, 5, 20, 5};
  EXPECT_EQ(node.contentSizeService.textContainerInset(), expected);
  EXPECT_EQ(node.layoutManager.textContainerInset(), expected);
  EXPECT_EQ(node.selectionRectService.textContainerInset(), expected);
  EXPECT_EQ(node.caretRectService.textContainerInset(), expected);
  EXPECT_EQ(layOut(node, 320).height, without + 20);
  node.setTextBottomInset(12.5);
  EXPECT_EQ(node.textBottomInset, 12.5) << "the number as sent";
  // The sum is rounded up as a whole, not the inset alone: 5 plus one line plus 12.5, then ceil.
  EXPECT_EQ(layOut(node, 320).height, std::ceil(5 + lineHeightAt(14) + 12.5));
}

TEST(CodeEditorShadowViewTest, FontSizeGivesTheLayoutManagerAThemeOfThatSize) {
  CodeEditorShadowView node;
  node.setText("abc");
  node.setFontSize(20);
  ASSERT_NE(node.layoutManager.theme(), nullptr);
  EXPECT_EQ(node.layoutManager.theme()->font().pointSize(), 20);
  EXPECT_EQ(node.layoutManager.theme()->lineNumberFont().pointSize(), 20);
  // No inset setter ran, so the height is one 20-point line with nothing added.
  EXPECT_EQ(layOut(node, 320).height, std::ceil(lineHeightAt(20)));
}

TEST(CodeEditorShadowViewTest, EverySetterInvalidatesTheWholePipelineEvenWithAnUnchangedValue) {
  using Setter = std::function<void(CodeEditorShadowView&)>;
  // Each setter passes the value the node already holds by default, so the invalidation must come
  // from the call itself, not from any change of value.
  const std::vector<std::pair<const char*, Setter>> setters = {
      {"wrapLines", [](auto& node) { node.setWrapLines(true); }},
      {"showLineNumbers", [](auto& node) { node.setShowLineNumbers(false); }},
      {"textBottomInset", [](auto& node) { node.setTextBottomInset(0); }},
      {"fontSize", [](auto& node) { node.setFontSize(14); }},
  };
  for (const auto& [name, set] : setters) {
    CodeEditorShadowView node;
    node.setText("one line");
    layOut(node, 320);
    EXPECT_FALSE(node.layoutManager.needsLayout());
    // Behind the setters' backs: only a rebuild of the lines from the text sees it.
    node.stringView.setText("three\nshort\nlines");
    set(node);
    // needsLayout and a count of 3 show that the setter rebuilt the lines from stringView, which
    // now differs from the text given to setText.
    EXPECT_TRUE(node.layoutManager.needsLayout()) << name;
    EXPECT_EQ(node.lineManager.lineCount(), 3u) << name;
    CodeEditorShadowView fresh;
    fresh.setText("three\nshort\nlines");
    set(fresh);
    // The fresh node gets the same three lines and the same setter, so an inset setter changes
    // both nodes' insets alike.
    EXPECT_EQ(layOut(node, 320).height, layOut(fresh, 320).height) << name;
  }
}

TEST(CodeEditorShadowViewTest, LineNumbersTakeWidthAndWrappingTakesHeight) {
  const std::string line(60, 'x');  // wider than 320 points at 14 points, narrower than 600
  CodeEditorShadowView node;
  node.setText(line);
  double one = std::ceil(lineHeightAt(14));
  EXPECT_GT(layOut(node, 320).height, one) << "a long line wraps";
  // At 600 points the same line fits on one line.
  EXPECT_EQ(layOut(node, 600).height, one);
  node.setWrapLines(false);
  EXPECT_EQ(layOut(node, 320).height, one) << "unwrapped it is one line at any width";
  node.setWrapLines(true);
  // 60 characters fit 520 points with the insets the host never set, but not with a gutter too.
  node.setShowLineNumbers(false);
  EXPECT_EQ(layOut(node, 520).height, one);
  node.setShowLineNumbers(true);
  EXPECT_GT(layOut(node, 520).height, one);
}

TEST(CodeEditorShadowViewTest, AnyWidthEnds) {
  CodeEditorShadowView node;
  node.setText("abc def");
  node.setShowLineNumbers(true);
  node.setTextBottomInset(0);
  // One character a fragment, the space hanging after the "c".
  for (double width : {0.0, 1.0, -5.0}) {
    // All three widths give the same six fragments. The height is the 5-point top inset from
    // setTextBottomInset plus six lines, rounded up as a whole.
    EXPECT_EQ(layOut(node, width).height, std::ceil(5 + 6 * lineHeightAt(14))) << width;
  }
}

TEST(CodeEditorShadowViewTest, TextTallerThanTheViewportIsMeasuredWhole) {
  CodeEditorShadowView node;
  node.setText(lines(1000, "a short line"));
  double height = layOut(node, 320).height;
  // The height covers all 1000 lines with no insets, far past the viewport, so measuring is not
  // limited to the visible part.
  EXPECT_EQ(height, std::ceil(1000 * lineHeightAt(14)));
  EXPECT_GT(height, CodeEditorShadowView::kViewportHeight);
  // The viewport keeps the given width, but its height is fixed at kViewportHeight.
  EXPECT_EQ(node.layoutManager.viewport(), (uikit::Rect{{0, 0}, {320, CodeEditorShadowView::kViewportHeight}}));
  const auto& last =
      node.lineManager.line(node.layoutManager.firstVisibleLine() + node.layoutManager.visibleLineCount() - 1);
  // The last visible line starts inside the viewport and ends at or past its bottom, so the
  // visible lines stop at the first line that reaches it.
  EXPECT_LT(last.layout.fragmentsAbove * lineHeightAt(14), CodeEditorShadowView::kViewportHeight);
  EXPECT_GE((last.layout.fragmentsAbove + 1) * lineHeightAt(14), CodeEditorShadowView::kViewportHeight)
      << "the viewport stops 10,000 points below the top";
}

TEST(CodeEditorShadowViewTest, BadFontSizesAndInsetsMeasureAsTheNearestSoundValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  auto measure = [](host::Value fontSize, host::Value inset) {
    CodeEditorShadowView node;
    node.setText("some words to measure at a size");
    node.setFontSize(std::move(fontSize));
    node.setTextBottomInset(std::move(inset));
    return layOut(node, 320).height;
  };
  struct Case {
    host::Value fontSize, inset;
    double soundFontSize, soundInset;
  };
  // Zero and negative font sizes clamp to the minimum, NaN falls back to the default, and a huge
  // size clamps to the maximum. Negative, NaN and non-numeric insets become 0, and an infinite
  // inset becomes the maximum inset.
  const std::vector<Case> cases = {
      {0, 0, codeeditor::kMinimumFontSize, 0},
      {-8, 0, codeeditor::kMinimumFontSize, 0},
      {nan, 0, codeeditor::kDefaultFontSize, 0},
      {1e300, 0, codeeditor::kMaximumFontSize, 0},
      {14, -10, 14, 0},
      {14, nan, 14, 0},
      {14, infinity, 14, codeeditor::kMaximumTextInset},
      {14, "not a number", 14, 0},
  };
  for (const auto& c : cases) {
    double height = measure(c.fontSize, c.inset);
    EXPECT_TRUE(std::isfinite(height)) << c.fontSize << " " << c.inset;
    // Each bad pair must measure exactly as its sound pair does. A clamp that merely avoided NaN
    // or infinity would still fail here.
    EXPECT_EQ(height, measure(c.soundFontSize, c.soundInset)) << c.fontSize << " " << c.inset;
  }
}

// The node and a text view's layout services with the same five settings
// measure the same height.
TEST(CodeEditorShadowViewTest, MeasuresAsTheTextViewsServicesDo) {
  // The text mixes LF and CRLF line ends, an accented letter and an emoji outside the Basic
  // Multilingual Plane, so both paths must agree on line breaks and character widths.
  const std::string text =
      "{\n  \"key\": \"a value long enough to wrap at this width, with caf\u00e9 and \U0001F600\"\r\n}\n";
  for (double width : {200.0, 375.0}) {
    for (bool wrap : {true, false}) {
      CodeEditorShadowView node;
      node.setText(text);
      node.setTextBottomInset(20);
      node.setFontSize(16);
      node.setWrapLines(wrap);
      node.setShowLineNumbers(true);

      codeeditor::TextLayoutServices services;
      services.setTheme(makeLightTheme(16));
      // These are the same {5, 5, 20, 5} insets the node gets from setTextBottomInset(20).
      services.setTextContainerInset({5, 5, 20, 5});
      services.setLineWrappingEnabled(wrap);
      services.setShowLineNumbers(true);
      services.setText(text);
      // The services lay out at the same width with a 10,000-point-tall viewport.
      EXPECT_EQ(layOut(node, width).height, services.layout(width, {{0, 0}, {width, 10'000}}).height)
          << width << " " << wrap;
    }
  }
}

TEST(CodeEditorShadowViewTest, ControllersTakeTheNodeAsDelegateAndGetPlainTextHighlighters) {
  CodeEditorShadowView node;
  node.setText("one\ntwo");
  layOut(node, 320);
  // Two lines give two controllers once a layout has run.
  ASSERT_EQ(node.lineControllerStorage.size(), 2u);
  node.lineControllerStorage.forEachLineController([&](codeeditor::LineController& controller) {
    EXPECT_EQ(controller.delegate(), static_cast<codeeditor::LineControllerDelegate*>(&node));
    EXPECT_TRUE(controller.syntaxRuns().empty());
  });
  node.setText("one");  // the controllers' requests for a new layout are ignored
  // The shorter text is measured afresh as a single line.
  EXPECT_EQ(layOut(node, 320).height, std::ceil(lineHeightAt(14)));
}

// The entries the view manager exports: each reaches its setter, and null
// sets the default back.
TEST(CodeEditorShadowViewTest, LayoutPropEntriesReachTheSettersAndNullResets) {
  auto entries = CodeEditorShadowView::layoutPropEntries();
  std::vector<std::pair<std::string, std::string>> names;
  for (const auto& entry : entries) {
    const auto& prop = std::get<host::LayoutPropEntry>(entry);
    names.emplace_back(prop.name, prop.type);
  }
  // Names and types must come in this order, because the set helper below picks entries by index.
  EXPECT_EQ(names, (std::vector<std::pair<std::string, std::string>>{{"text", "NSString"},
                                                                     {"textBottomInset", "NSNumber"},
                                                                     {"fontSize", "NSNumber"},
                                                                     {"wrapLines", "BOOL"},
                                                                     {"showLineNumbers", "BOOL"}}));
  auto set = [&](CodeEditorShadowView& node, std::size_t index, host::PropValue value) {
    std::get<host::LayoutPropEntry>(entries[index]).set(node, value);
  };
  CodeEditorShadowView node;
  set(node, 0, std::string("a\nb"));
  set(node, 1, host::Value(20));
  set(node, 2, host::Value(18.5));
  set(node, 3, false);
  set(node, 4, false);
  EXPECT_EQ(node.text(), "a\nb");
  EXPECT_EQ(node.textBottomInset, 20);
  EXPECT_EQ(node.layoutManager.theme()->font().pointSize(), 18.5);
  EXPECT_FALSE(node.layoutManager.isLineWrappingEnabled());
  EXPECT_FALSE(node.gutterService.showLineNumbers());
  // Null, given as std::monostate, goes to every entry in turn.
  for (std::size_t index = 0; index < entries.size(); ++index) set(node, index, std::monostate{});
  EXPECT_EQ(node.text(), "");
  EXPECT_EQ(node.textBottomInset, 0);
  EXPECT_EQ(node.fontSize, 14);
  EXPECT_TRUE(node.wrapLines);
  EXPECT_TRUE(node.showLineNumbers);
  // The reset inset goes through the setter, so the services hold the 5-point top and side insets
  // rather than the zero insets of a new node.
  EXPECT_EQ(node.contentSizeService.textContainerInset(), (uikit::EdgeInsets{5, 5, 0, 5}));
}

}  // namespace
}  // namespace editor
