#pragma once

#include <string>

namespace uikit {

// The colour space a colour's components are given in.
enum class ColorSpace { sRGB, genericRGB };

// A colour with components and alpha between 0 and 1 in a colour space.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  ColorSpace colorSpace = ColorSpace::sRGB;

  constexpr Color() = default;
  constexpr Color(double red, double green, double blue, double alpha = 1.0, ColorSpace space = ColorSpace::sRGB)
      : red(red), green(green), blue(blue), alpha(alpha), colorSpace(space) {}

  static Color fromRgb8(int red, int green, int blue, double alpha = 1.0) {
    return {red / 255.0, green / 255.0, blue / 255.0, alpha};
  }
  static Color genericRGB(double red, double green, double blue, double alpha) {
    return {red, green, blue, alpha, ColorSpace::genericRGB};
  }
  static Color black() { return {0, 0, 0, 1}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
  // The system colours in their light appearance.
  static Color systemBlue() { return fromRgb8(0, 122, 255); }
  static Color systemYellow() { return fromRgb8(255, 204, 0); }

  // A named colour of the app's asset catalog (Colors.json in the bundle).
  // A name the catalog lacks gives `fallback`, reported once per name on
  // standard error.
  static Color named(const std::string& name, Color fallback);

  Color withAlphaComponent(double newAlpha) const { return {red, green, blue, newAlpha, colorSpace}; }

  bool operator==(const Color&) const = default;
};

}  // namespace uikit
