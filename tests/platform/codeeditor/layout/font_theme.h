/*
 * A Theme fixed apart from its font size. It uses plain black and white colours and no corner
 * radius for marked text, and gives no colour, font, traits or shadow for any highlight name. A
 * subclass changes one of these by overriding a single hook, as EveryNameTheme does for highlight
 * colours.
 */
#pragma once

#include "platform/codeeditor/theme.h"

namespace codeeditor {

// A theme of nothing but the monospaced font at one size: all that layout reads.
class FontTheme : public Theme {
 public:
  explicit FontTheme(double size) : size_(size) {}
  uikit::Font font() const override { return uikit::Font::monospacedSystemFont(size_, uikit::FontWeight::regular); }
  uikit::Color textColor() const override { return uikit::Color::black(); }
  uikit::Color gutterBackgroundColor() const override { return uikit::Color::white(); }
  uikit::Color gutterHairlineColor() const override { return uikit::Color::black(); }
  uikit::Color lineNumberColor() const override { return uikit::Color::black(); }
  // Line numbers reuse the text font at the same size.
  uikit::Font lineNumberFont() const override { return font(); }
  uikit::Color selectedLineBackgroundColor() const override { return uikit::Color::white(); }
  uikit::Color selectedLinesLineNumberColor() const override { return uikit::Color::black(); }
  uikit::Color selectedLinesGutterBackgroundColor() const override { return uikit::Color::clear(); }
  uikit::Color invisibleCharactersColor() const override { return uikit::Color::black(); }
  uikit::Color pageGuideHairlineColor() const override { return uikit::Color::black(); }
  uikit::Color pageGuideBackgroundColor() const override { return uikit::Color::white(); }
  uikit::Color markedTextBackgroundColor() const override { return uikit::Color::white(); }
  double markedTextBackgroundCornerRadius() const override { return 0; }
  // Nullopt for every name; a subclass that colours captures overrides this alone.
  std::optional<uikit::Color> textColorForHighlight(std::string_view) const override { return std::nullopt; }
  std::optional<uikit::Font> fontForHighlight(std::string_view) const override { return std::nullopt; }
  FontTraits fontTraitsForHighlight(std::string_view) const override { return {}; }
  std::optional<Shadow> shadowForHighlight(std::string_view) const override { return std::nullopt; }

 private:
  double size_;
};

}  // namespace codeeditor
