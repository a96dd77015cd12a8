/*
 * Turns the platform's geometry, color and bezier-path values into nlohmann JSON objects for view
 * snapshots. The rect and path forms are built from the same keys as the simpler ones, so a path's
 * rect and corner radii come out in the same shapes as standalone values.
 */
#include "platform/uikit/snapshot_json.h"

namespace uikit {

nlohmann::json toJson(Point point) { return {{"x", point.x}, {"y", point.y}}; }

nlohmann::json toJson(Size size) { return {{"width", size.width}, {"height", size.height}}; }

nlohmann::json toJson(const Rect& rect) {
  return {{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}};
}

nlohmann::json toJson(const EdgeInsets& insets) {
  return {{"top", insets.top}, {"left", insets.left}, {"bottom", insets.bottom}, {"right", insets.right}};
}

nlohmann::json toJson(const Color& color) {
  // Any color space other than genericRGB is written as "sRGB".
  return {{"red", color.red},
          {"green", color.green},
          {"blue", color.blue},
          {"alpha", color.alpha},
          {"colorSpace", color.colorSpace == ColorSpace::genericRGB ? "genericRGB" : "sRGB"}};
}

nlohmann::json toJson(const BezierPath& path) {
  auto corners = nlohmann::json::array();
  // Each corner whose bit is set in roundedCorners adds its name, in this fixed order; a mask with
  // top-left and bottom-right set gives ["topLeft", "bottomRight"], and a mask with none set gives
  // an empty array.
  const std::pair<unsigned, const char*> names[] = {{rectCornerTopLeft, "topLeft"},
                                                    {rectCornerTopRight, "topRight"},
                                                    {rectCornerBottomLeft, "bottomLeft"},
                                                    {rectCornerBottomRight, "bottomRight"}};
  for (auto [bit, name] : names) {
    if (path.roundedCorners & bit) corners.push_back(name);
  }
  return {{"rect", toJson(path.rect)}, {"roundedCorners", corners}, {"cornerRadii", toJson(path.cornerRadii)}};
}

}  // namespace uikit
