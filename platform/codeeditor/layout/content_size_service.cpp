/*
 * Computes the size of the laid-out text from the line layouts, the gutter width and the insets,
 * and caches it until an inset change or invalidateContentSize clears the cache. Height is the
 * total fragment count times the fragment height; width is the widest line plus the gutter, the
 * side insets and the line-break symbol. Both are then rounded up.
 */
#include "platform/codeeditor/layout/content_size_service.h"

#include <algorithm>
#include <cmath>

#include "platform/codeeditor/layout/utf8_decoding.h"

namespace codeeditor {
namespace {

// Sums of many fractional heights can land a hair above a whole point; that
// is not a point more of content.
double roundUp(double points) { return std::ceil(points - 1e-6); }

}  // namespace

void ContentSizeService::setTextContainerInset(TextContainerInset inset) {
  textContainerInset_ = soundTextInset(inset);
  cachedSize_.reset();
}

double ContentSizeService::lineBreakSymbolWidth() const {
  // Zero when line-break symbols are hidden or the typesetter has no advances table. Otherwise the
  // symbol's code points are summed in font units and converted to points once.
  if (!invisibleCharacters_.showLineBreaks) return 0;
  const auto& metrics = lineControllerStorage_.typesetter().metrics();
  if (!metrics.advances) return 0;
  std::int64_t units = 0;
  std::string_view symbol = invisibleCharacters_.lineBreakSymbol;
  for (std::size_t index = 0; index < symbol.size();) units += metrics.advances->advance(nextCodePoint(symbol, index));
  return metrics.points(units);
}

uikit::Size ContentSizeService::contentSize() {
  if (cachedSize_) return *cachedSize_;
  const auto& metrics = lineControllerStorage_.typesetter().metrics();
  double widest = 0;
  for (std::size_t index = 0; index < lineManager_.lineCount(); ++index) {
    widest = std::max<double>(widest, lineManager_.line(index).layout.width);
  }
  const auto& inset = textContainerInset_;
  // Wrapped lines count once per fragment: 120 fragments of 17.5 points give 2100 points.
  double height = static_cast<double>(lineManager_.totalFragmentCount()) * metrics.lineFragmentHeight;
  double width = gutterWidthService_.gutterWidth() + inset.left + widest + lineBreakSymbolWidth() + inset.right;
  cachedSize_ = uikit::Size{roundUp(width), roundUp(inset.top + height + inset.bottom)};
  return *cachedSize_;
}

}  // namespace codeeditor
