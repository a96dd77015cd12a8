/*
 * Turns a font and the layout settings into TypesetMetrics. The size, the multiplier and the tab
 * width are made sound first, so no result is NaN or unbounded.
 */
#include "platform/codeeditor/layout/typeset_metrics.h"

#include <algorithm>
#include <cmath>

namespace codeeditor {

double soundFontSize(double pointSize) {
  if (std::isnan(pointSize)) return kDefaultFontSize;
  return std::clamp(pointSize, kMinimumFontSize, kMaximumFontSize);
}

double soundLineHeightMultiplier(double multiplier) {
  // The negated test also catches NaN, which fails every comparison.
  if (!(multiplier > 0)) return 1.0;
  return std::clamp(multiplier, kMinimumLineHeightMultiplier, kMaximumLineHeightMultiplier);
}

TypesetMetrics TypesetMetrics::make(const uikit::Font& font, double lineHeightMultiplier, int tabWidth) {
  TypesetMetrics metrics;
  metrics.advances = CharacterAdvances::forFace(font.sharedFace());
  metrics.pointSize = soundFontSize(font.pointSize());
  const auto& face = font.face();
  metrics.pointsPerUnit = metrics.pointSize / face.unitsPerEm();
  const double multiplier = soundLineHeightMultiplier(lineHeightMultiplier);
  double unitsHigh = face.ascender() - face.descender() + face.lineGap();
  // For example, 2000 units high, 14 pt on a 1000-unit em and a multiplier of 1.5 give 42 points.
  metrics.lineFragmentHeight = unitsHigh * metrics.pointsPerUnit * multiplier;
  // The space advance is at least 1, so tab stops are never 0 and the modulo in tab advances never
  // divides by zero.
  std::int64_t spaceUnits = std::max<std::int64_t>(metrics.advances->advance(' '), 1);
  metrics.tabStopUnits = spaceUnits * std::clamp(tabWidth, 1, kMaximumTabWidth);
  return metrics;
}

}  // namespace codeeditor
