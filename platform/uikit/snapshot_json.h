#pragma once

#include <nlohmann/json.hpp>

#include "platform/uikit/bezier_path.h"
#include "platform/uikit/color.h"
#include "platform/uikit/geometry.h"

namespace uikit {

// The JSON forms that view snapshots use for the platform's values.
nlohmann::json toJson(Point point);               // {"x", "y"}
nlohmann::json toJson(Size size);                 // {"width", "height"}
nlohmann::json toJson(const Rect& rect);          // {"x", "y", "width", "height"}
nlohmann::json toJson(const EdgeInsets& insets);  // {"top", "left", "bottom", "right"}
nlohmann::json toJson(const Color& color);  // {"red", "green", "blue", "alpha", "colorSpace": "sRGB" | "genericRGB"}
nlohmann::json toJson(const BezierPath& path);  // {"rect", "roundedCorners": [names], "cornerRadii"}

}  // namespace uikit
