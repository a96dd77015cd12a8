#include "editor/code_editor_shadow_view.h"

#include "editor/lumenkite_light_theme.h"
#include "platform/uikit/geometry.h"

namespace editor {
namespace {

constexpr double kDefaultFontSize = 14;

// A number prop as a real number; the host sends numbers only, so the
// fallback is for a value of another kind.
double realValue(const host::Value& value, double fallback) {
  return value.is_number() ? value.get<double>() : fallback;
}

}  // namespace

// buildMeasuringPipeline: the fields are made in declaration order, which is
// the order of its steps 1 to 6.
CodeEditorShadowView::CodeEditorShadowView()
    : languageMode(std::make_shared<codeeditor::PlainTextLanguageMode>()),
      lineManager(stringView),
      highlightService(lineManager),
      gutterService(lineManager),
      lineControllerStorage(stringView,
                            codeeditor::LineControllerFactory(stringView, highlightService, invisibleCharsConfig)),
      caretRectService(stringView, lineManager, lineControllerStorage, gutterService),
      contentSizeService(lineManager, lineControllerStorage, gutterService, invisibleCharsConfig),
      selectionRectService(lineManager, contentSizeService, gutterService, caretRectService),
      layoutManager(lineManager, std::make_shared<codeeditor::PlainTextLanguageMode>(), stringView,
                    lineControllerStorage, contentSizeService, gutterService, caretRectService, selectionRectService,
                    highlightService, invisibleCharsConfig) {
  // Only the theme reaches the services now; the other defaults of the
  // fields wait for the host to set them.
  layoutManager.setTheme(makeLightTheme(kDefaultFontSize));
  lineControllerStorage.setDelegate(this);
}

// Copied into the storage's own buffer, which a text of about the same
// size reuses: the node never holds two texts.
void CodeEditorShadowView::setText(const std::string& value) {
  stringView.setText(value);
  invalidateMeasurement();
}

std::vector<host::ExportEntry> CodeEditorShadowView::layoutPropEntries() {
  using Node = CodeEditorShadowView;
  return {
      host::layoutProp("text", "NSString", &Node::setText, std::string()),
      host::layoutProp("textBottomInset", "NSNumber", &Node::setTextBottomInset, host::Value(0)),
      host::layoutProp("fontSize", "NSNumber", &Node::setFontSize, host::Value(kDefaultFontSize)),
      host::layoutProp("wrapLines", "BOOL", &Node::setWrapLines, true),
      host::layoutProp("showLineNumbers", "BOOL", &Node::setShowLineNumbers, true),
  };
}

void CodeEditorShadowView::setTextBottomInset(host::Value value) {
  textBottomInset = std::move(value);
  applyShadowTextInset();
  invalidateMeasurement();
}

void CodeEditorShadowView::setFontSize(host::Value value) {
  fontSize = std::move(value);
  applyShadowFontSize();
  invalidateMeasurement();
}

void CodeEditorShadowView::setWrapLines(bool value) {
  wrapLines = value;
  if (contentSizeService.isLineWrappingEnabled() != wrapLines) contentSizeService.invalidateContentSize();
  contentSizeService.setLineWrappingEnabled(wrapLines);
  layoutManager.setLineWrappingEnabled(wrapLines);
  invalidateMeasurement();
}

void CodeEditorShadowView::setShowLineNumbers(bool value) {
  showLineNumbers = value;
  layoutManager.setShowLineNumbers(showLineNumbers);
  gutterService.setShowLineNumbers(showLineNumbers);
  caretRectService.setShowLineNumbers(showLineNumbers);
  invalidateMeasurement();
}

// The editor view gives its editor the same insets. A bad value measures as
// the nearest sound one (the services make it so: see soundTextInset).
void CodeEditorShadowView::applyShadowTextInset() {
  const uikit::EdgeInsets inset{5, 5, realValue(textBottomInset, 0), 5};
  contentSizeService.setTextContainerInset(inset);
  layoutManager.setTextContainerInset(inset);
  selectionRectService.setTextContainerInset(inset);
  caretRectService.setTextContainerInset(inset);
}

// A bad size measures as the nearest sound one (see codeeditor::soundFontSize).
void CodeEditorShadowView::applyShadowFontSize() {
  layoutManager.setTheme(makeLightTheme(realValue(fontSize, kDefaultFontSize)));
}

void CodeEditorShadowView::invalidateMeasurement() {
  contentSizeService.invalidateContentSize();
  gutterService.invalidateLineNumberWidth();
  lineControllerStorage.forEachLineController([](codeeditor::LineController& controller) { controller.invalidate(); });
  lineManager.rebuild();
  layoutManager.setNeedsLayout();
}

void CodeEditorShadowView::layoutWithMetrics(const host::LayoutMetrics& metrics, host::LayoutContext& context) {
  const double width = metrics.frame.size.width;
  layoutManager.setScrollViewWidth(width);
  layoutManager.setViewport({{0, 0}, {width, kViewportHeight}});
  layoutManager.setNeedsLayout();
  layoutManager.layoutIfNeeded();
  setIntrinsicContentSize({uikit::viewNoIntrinsicMetric, contentSizeService.contentSize().height});
  host::ShadowView::layoutWithMetrics(metrics, context);
}

void CodeEditorShadowView::didCreateLineController(codeeditor::LineController& controller) {
  controller.setDelegate(this);
}

std::shared_ptr<codeeditor::LineSyntaxHighlighter> CodeEditorShadowView::syntaxHighlighterForLineController(
    codeeditor::LineController&) {
  return languageMode->createLineSyntaxHighlighter();
}

}  // namespace editor
