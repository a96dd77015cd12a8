#include "platform/codeeditor/text_view.h"

namespace codeeditor {

void TextView::setLineWrappingEnabled(bool enabled) {
  layout_.setLineWrappingEnabled(enabled);
  setNeedsLayout();
}

void TextView::setLineHeightMultiplier(double multiplier) {
  layout_.setLineHeightMultiplier(multiplier);
  setNeedsLayout();
}

// Kept as given; the layout measures a bad side as the nearest sound value.
void TextView::setTextContainerInset(uikit::EdgeInsets inset) {
  textContainerInset_ = inset;
  layout_.setTextContainerInset(inset);
  setNeedsLayout();
}

void TextView::setIndentStrategy(IndentStrategy strategy) {
  indentStrategy_ = strategy;
  layout_.setTabWidth(strategy.length);
  setNeedsLayout();
}

void TextView::setHighlightedRanges(HighlightedRangeList ranges) {
  highlightedRanges_.replaceAll(std::move(ranges));
  // The layout's text stays: only the ranges are handed over again.
  layoutRangesAreStale_ = true;
  setNeedsLayout();
}

void TextView::textNeedsLayout() {
  layoutTextIsStale_ = true;
  setNeedsLayout();
}

void TextView::layoutSubviews() {
  if (layoutTextIsStale_) {
    layoutTextIsStale_ = false;
    layout_.setText(storage_.string());
    layoutRangesAreStale_ = true;
  }
  if (layoutRangesAreStale_) {
    layoutRangesAreStale_ = false;
    layout_.highlightService.shareHighlightedRanges(highlightedRanges_.shared());
  }
  contentSize_ = layout_.layout(bounds().size.width, bounds());
}

}  // namespace codeeditor
