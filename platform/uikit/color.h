#pragma once

#include <string>

namespace uikit {

// An sRGB colour with components and alpha between 0 and 1.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static Color fromRgb8(int red, int green, int blue, double alpha = 1.0) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
  }
  static Color black() { return {0, 0, 0, 1}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }

  // A named colour of the app's asset catalog (Colors.json in the bundle).
  // A name the catalog lacks gives `fallback`, reported once per name on
  // standard error.
  static Color named(const std::string& name, Color fallback);

  Color withAlphaComponent(double newAlpha) const { return {red, green, blue, newAlpha}; }

  bool operator==(const Color&) const = default;
};

}  // namespace uikit
