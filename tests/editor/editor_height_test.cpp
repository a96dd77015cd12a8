/*
 * Checks that the layout node CodeEditorShadowView and a laid-out CodeEditorView agree on height.
 * For each case, nodeHeight lays out a node at the case's width with a zero height and reads its
 * intrinsic height. An editor view with the same settings is then given a frame of that width and
 * height, and its TextView's content height must equal the node's exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/code_editor_shadow_view.h"
#include "tests/editor/editor_view_fixture.h"

namespace editor {
namespace {

using EditorHeight = testing::EditorViewTest;

// The five settings the layout node and the editor view share.
struct Settings {
  std::string text;
  // The layout width given to both; the cases include 0 and 1.
  double width;
  bool wrapLines = true;
  bool showLineNumbers = true;
  double fontSize = 14;
  double textBottomInset = 0;
};

// The frame height is 0, so the intrinsic height comes only from the text and the settings.
double nodeHeight(const Settings& s) {
  CodeEditorShadowView node;
  node.setText(s.text);
  node.setTextBottomInset(s.textBottomInset);
  node.setFontSize(s.fontSize);
  node.setWrapLines(s.wrapLines);
  node.setShowLineNumbers(s.showLineNumbers);
  host::LayoutMetrics metrics;
  metrics.frame = metrics.contentFrame = {{0, 0}, {s.width, 0}};
  host::LayoutContext context;
  node.layoutWithMetrics(metrics, context);
  return node.intrinsicContentSize().height;
}

TEST_F(EditorHeight, TheNodesHeightEqualsTheEditorViewsContentHeightForTheSameTextAndSettings) {
  const std::string longLine(200, 'x');
  // The mixed text has CRLF, a lone CR, a tab, an accented letter and an emoji, so line breaks and
  // multi-unit characters are measured the same way by both.
  const std::string mixed = "{\r\n\t\"caf\u00e9\": \"\U0001F600 and words to wrap at a narrow width\"\r}\n";
  std::string tall;
  // 800 lines, taller than any frame used, so the content height exceeds the view's visible area.
  for (int i = 0; i < 800; ++i) tall += "a line of a text taller than the viewport\n";
  // Fields run in order: text, width, wrap, line numbers, font size, inset. For example {longLine,
  // 200, true, true, 20, 20} wraps 200 characters at width 200 with a 20-point font and a 20-point
  // bottom inset.
  const std::vector<Settings> cases = {
      {"", 390},
      {"short", 390, true, false},
      {longLine, 390},
      {longLine, 200, true, false},
      {longLine, 200, false, true},
      {longLine, 200, true, true, 20, 20},
      {mixed, 150, true, true, 17, 12.5},
      {mixed, 0},
      {mixed, 1, true, false},
      {tall, 320, true, true, 14, 40},
  };
  for (const Settings& s : cases) {
    auto editorView = CodeEditorView::initWithBridge(nullptr);
    window->addSubview(editorView);
    // The font size first: the state built for the text reads it.
    editorView->setFontSize(s.fontSize);
    editorView->setWrapLines(s.wrapLines);
    editorView->setShowLineNumbers(s.showLineNumbers);
    editorView->setTextBottomInset(s.textBottomInset);
    editorView->setText(s.text);
    drain();
    // The text must be installed after drain(), or the height compared would be that of an empty
    // editor.
    ASSERT_EQ(editorView->textView().text(), s.text);
    const double height = nodeHeight(s);
    editorView->setFrame({{0, 0}, {s.width, height}});
    editorView->layoutIfNeeded();
    // Exact equality, with no tolerance.
    EXPECT_EQ(editorView->textView().contentSize().height, height)
        << s.text.size() << " bytes at width " << s.width << ", wrap " << s.wrapLines << ", line numbers "
        << s.showLineNumbers << ", font " << s.fontSize << ", inset " << s.textBottomInset;
    editorView->removeFromSuperview();
  }
}

}  // namespace
}  // namespace editor
