#pragma once

#include <nlohmann/json.hpp>

#include "platform/uikit/bezier_path.h"
#include "platform/uikit/color.h"
#include "platform/uikit/geometry.h"

namespace uikit {

// The JSON forms that view snapshots use for the platform's values.
nlohmann::ordered_json toJson(Point point);               // {"x", "y"}
nlohmann::ordered_json toJson(Size size);                 // {"width", "height"}
nlohmann::ordered_json toJson(const Rect& rect);          // {"x", "y", "width", "height"}
nlohmann::ordered_json toJson(const EdgeInsets& insets);  // {"top", "left", "bottom", "right"}
nlohmann::ordered_json toJson(
    const Color& color);  // {"red", "green", "blue", "alpha", "colorSpace": "sRGB" | "genericRGB"}
nlohmann::ordered_json toJson(const BezierPath& path);  // {"rect", "roundedCorners": [names], "cornerRadii"}

}  // namespace uikit
