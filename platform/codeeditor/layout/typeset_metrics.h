#pragma once

#include <cstdint>
#include <memory>

#include "platform/codeeditor/layout/character_advances.h"
#include "platform/uikit/font.h"

namespace codeeditor {

// Font sizes as the layout measures them: not a number is the default size,
// below the minimum or above the maximum is the minimum or the maximum.
inline constexpr double kDefaultFontSize = 14;
inline constexpr double kMinimumFontSize = 1;
inline constexpr double kMaximumFontSize = 1000;
double soundFontSize(double pointSize);

// Tabs stop every this many space widths unless the text view says otherwise.
inline constexpr int kDefaultTabWidth = 2;

// What typesetting a line needs to know of the font and the settings.
struct TypesetMetrics {
  std::shared_ptr<const CharacterAdvances> advances;
  double pointSize = kDefaultFontSize;
  double pointsPerUnit = 0;       // scale from font units to points
  double lineFragmentHeight = 0;  // ascent + descent + line gap, times the multiplier
  std::int64_t tabStopUnits = 1;  // distance between tab stops

  // From a font (its size made sound), a line-height multiplier (one that is
  // not a positive number counts as 1) and a tab width in spaces (at least 1).
  static TypesetMetrics make(const uikit::Font& font, double lineHeightMultiplier, int tabWidth);

  double points(std::int64_t units) const { return static_cast<double>(units) * pointsPerUnit; }
  bool operator==(const TypesetMetrics&) const = default;
};

}  // namespace codeeditor
