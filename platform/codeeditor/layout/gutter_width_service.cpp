/*
 * Measures the gutter as the digit count of the lines times the widest digit advance, plus padding
 * on both sides. The result is cached until the font, the visibility or the line count changes.
 */
#include "platform/codeeditor/layout/gutter_width_service.h"

#include "platform/codeeditor/layout/typeset_metrics.h"

namespace codeeditor {

GutterWidthService::GutterWidthService(const LineManager& lineManager)
    : lineManager_(lineManager),
      font_(uikit::Font::monospacedSystemFont(kDefaultFontSize, uikit::FontWeight::regular)) {}

void GutterWidthService::setShowLineNumbers(bool show) {
  showLineNumbers_ = show;
  cachedWidth_.reset();
}

void GutterWidthService::setFont(uikit::Font font) {
  font_ = std::move(font);
  cachedWidth_.reset();
}

double GutterWidthService::gutterWidth() {
  if (!showLineNumbers_) return 0;
  if (!cachedWidth_) {
    int digits = 1;
    // Decimal digits, at least one: 0 or 9 lines give 1, 10 give 2, and 1000 give 4.
    for (auto count = lineManager_.lineCount(); count >= 10; count /= 10) ++digits;
    auto metrics = TypesetMetrics::make(font_, 1, kDefaultTabWidth);
    cachedWidth_ = digits * metrics.points(metrics.advances->digitAdvance()) + 2 * kHorizontalPadding;
  }
  return *cachedWidth_;
}

}  // namespace codeeditor
