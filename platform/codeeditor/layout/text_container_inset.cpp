/*
 * Clamps each inset side to the range 0 through kMaximumTextInset. NaN is checked first because
 * std::clamp would pass it through unchanged.
 */
#include "platform/codeeditor/layout/text_container_inset.h"

#include <algorithm>
#include <cmath>

namespace codeeditor {
namespace {

double soundSide(double side) {
  if (std::isnan(side)) return 0;
  return std::clamp(side, 0.0, kMaximumTextInset);
}

}  // namespace

TextContainerInset soundTextInset(TextContainerInset inset) {
  return {soundSide(inset.top), soundSide(inset.left), soundSide(inset.bottom), soundSide(inset.right)};
}

}  // namespace codeeditor
