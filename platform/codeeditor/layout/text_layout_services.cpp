/*
 * Passes each setting to every service that keeps its own copy, then invalidates. invalidate()
 * clears the cached sizes and widths, invalidates each existing line controller, rebuilds the
 * lines and marks the layout as needed. layout() applies the width and viewport and then lays out.
 */
#include "platform/codeeditor/layout/text_layout_services.h"

namespace codeeditor {

TextLayoutServices::TextLayoutServices() = default;

void TextLayoutServices::setTextContainerInset(TextContainerInset inset) {
  contentSizeService.setTextContainerInset(inset);
  layoutManager.setTextContainerInset(inset);
  selectionRectService.setTextContainerInset(inset);
  caretRectService.setTextContainerInset(inset);
  invalidate();
}

void TextLayoutServices::setShowLineNumbers(bool show) {
  layoutManager.setShowLineNumbers(show);
  gutterWidthService.setShowLineNumbers(show);
  caretRectService.setShowLineNumbers(show);
  invalidate();
}

void TextLayoutServices::setLineWrappingEnabled(bool enabled) {
  if (enabled != contentSizeService.isLineWrappingEnabled()) contentSizeService.invalidateContentSize();
  contentSizeService.setLineWrappingEnabled(enabled);
  layoutManager.setLineWrappingEnabled(enabled);
  invalidate();
}

void TextLayoutServices::setTheme(std::shared_ptr<const Theme> theme) {
  layoutManager.setTheme(std::move(theme));
  invalidate();
}

void TextLayoutServices::setLineHeightMultiplier(double multiplier) {
  layoutManager.setLineHeightMultiplier(multiplier);
  invalidate();
}

void TextLayoutServices::setTabWidth(int spaces) {
  layoutManager.setTabWidth(spaces);
  invalidate();
}

void TextLayoutServices::setText(std::string_view text) {
  stringStorage.setText(text);
  invalidate();
}

void TextLayoutServices::invalidate() {
  contentSizeService.invalidateContentSize();
  gutterWidthService.invalidateLineNumberWidth();
  // Controllers are invalidated before the lines are rebuilt, and each one tells its delegate that
  // its layout is no longer valid.
  lineControllerStorage.forEachLineController([](LineController& controller) { controller.invalidate(); });
  // The rebuild reads the storage's current text, so setText stores the new text before it calls
  // this.
  lineManager.rebuild();
  layoutManager.setNeedsLayout();
}

uikit::Size TextLayoutServices::layout(double width, uikit::Rect viewport) {
  layoutManager.setScrollViewWidth(width);
  layoutManager.setViewport(viewport);
  // The width and viewport are set before layoutIfNeeded so that the pass uses them. The returned
  // size is the content size after that pass.
  layoutManager.layoutIfNeeded();
  return contentSizeService.contentSize();
}

}  // namespace codeeditor
