#pragma once

#include <algorithm>

namespace uikit {

// Points, as the platform measures layout.
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;
  bool operator==(const Rect&) const = default;

  double width() const { return size.width; }
  double height() const { return size.height; }
  double maxY() const { return origin.y + size.height; }
};

// An intrinsic size component a view or layout node does not have.
inline constexpr double viewNoIntrinsicMetric = -1.0;

// Distances inward from each edge of a rectangle.
struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

}  // namespace uikit
