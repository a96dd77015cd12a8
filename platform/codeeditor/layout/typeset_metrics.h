#pragma once

#include <cstdint>
#include <memory>

#include "platform/codeeditor/indent_strategy.h"
#include "platform/codeeditor/layout/character_advances.h"
#include "platform/uikit/font.h"

namespace codeeditor {

// Font sizes as the layout measures them: not a number is the default size,
// below the minimum or above the maximum is the minimum or the maximum.
inline constexpr double kDefaultFontSize = 14;
inline constexpr double kMinimumFontSize = 1;
inline constexpr double kMaximumFontSize = 1000;
double soundFontSize(double pointSize);

// Tabs stop every this many space widths unless the text view says otherwise;
// a tab stop is never wider than the spaces a typed tab may become.
inline constexpr int kDefaultTabWidth = 2;
inline constexpr int kMaximumTabWidth = IndentStrategy::kMaxLength;

// Line-height multipliers as the layout measures them: one that is not a
// positive number counts as 1, below the minimum or above the maximum is the
// minimum or the maximum, so no line is infinitely high.
inline constexpr double kMinimumLineHeightMultiplier = 0.01;
inline constexpr double kMaximumLineHeightMultiplier = 100;
double soundLineHeightMultiplier(double multiplier);

// What typesetting a line needs to know of the font and the settings.
struct TypesetMetrics {
  std::shared_ptr<const CharacterAdvances> advances;
  double pointSize = kDefaultFontSize;
  double pointsPerUnit = 0;       // scale from font units to points
  double lineFragmentHeight = 0;  // ascent + descent + line gap, times the multiplier
  std::int64_t tabStopUnits = 1;  // distance between tab stops

  // From a font, a line-height multiplier and a tab width in spaces, each
  // made sound (a tab width from 1 to kMaximumTabWidth).
  static TypesetMetrics make(const uikit::Font& font, double lineHeightMultiplier, int tabWidth);

  double points(std::int64_t units) const { return static_cast<double>(units) * pointsPerUnit; }
  bool operator==(const TypesetMetrics&) const = default;
};

}  // namespace codeeditor
