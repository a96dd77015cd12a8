#pragma once

#include "platform/uikit/geometry.h"

namespace uikit {

// Corners of a rectangle, combined as bits.
enum RectCorner : unsigned {
  rectCornerTopLeft = 1 << 0,
  rectCornerTopRight = 1 << 1,
  rectCornerBottomLeft = 1 << 2,
  rectCornerBottomRight = 1 << 3,
  rectCornerAllCorners = 0xF,
};

// A path as the layers here need one: a rectangle whose chosen corners are
// rounded with one corner size. Nothing is drawn, so the path is kept as
// its description.
struct BezierPath {
  Rect rect;
  unsigned roundedCorners = 0;  // RectCorner bits
  Size cornerRadii;

  static BezierPath withRect(Rect rect) { return {rect, 0, {}}; }
  static BezierPath withRoundedRect(Rect rect, unsigned corners, Size cornerRadii) {
    return {rect, corners & rectCornerAllCorners, cornerRadii};
  }

  bool operator==(const BezierPath&) const = default;
};

}  // namespace uikit
