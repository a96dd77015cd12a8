/*
 * Declares the light theme. Each theme property is a stored value that the constructor fills once
 * and a getter returns as is. Highlight colours and bold traits are computed per capture name by
 * free functions that also work without a theme object. No capture ever gets its own font or
 * shadow.
 */
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "editor/editor_theme.h"

namespace editor {

// The editor's light theme for one font size; fixed once built.
class LumenkiteLightTheme final : public EditorTheme {
 public:
  explicit LumenkiteLightTheme(double fontSize);

  uikit::Color backgroundColor() const override { return backgroundColor_; }
  // Always light, in line with the fixed light palette.
  uikit::UserInterfaceStyle userInterfaceStyle() const override { return uikit::UserInterfaceStyle::light; }
  uikit::Font font() const override { return font_; }
  uikit::Color textColor() const override { return textColor_; }
  uikit::Color gutterBackgroundColor() const override { return gutterBackgroundColor_; }
  uikit::Color gutterHairlineColor() const override { return gutterHairlineColor_; }
  uikit::Color lineNumberColor() const override { return lineNumberColor_; }
  uikit::Font lineNumberFont() const override { return lineNumberFont_; }
  uikit::Color selectedLineBackgroundColor() const override { return selectedLineBackgroundColor_; }
  uikit::Color selectedLinesLineNumberColor() const override { return selectedLinesLineNumberColor_; }
  uikit::Color selectedLinesGutterBackgroundColor() const override { return selectedLinesGutterBackgroundColor_; }
  uikit::Color invisibleCharactersColor() const override { return invisibleCharactersColor_; }
  uikit::Color pageGuideHairlineColor() const override { return pageGuideHairlineColor_; }
  uikit::Color pageGuideBackgroundColor() const override { return pageGuideBackgroundColor_; }
  uikit::Color markedTextBackgroundColor() const override { return markedTextBackgroundColor_; }
  double markedTextBackgroundCornerRadius() const override { return markedTextBackgroundCornerRadius_; }

  std::optional<uikit::Color> textColorForHighlight(std::string_view captureName) const override;
  // Highlights change only colour and boldness; font and shadow are never given.
  std::optional<uikit::Font> fontForHighlight(std::string_view) const override { return std::nullopt; }
  codeeditor::FontTraits fontTraitsForHighlight(std::string_view captureName) const override;
  std::optional<codeeditor::Shadow> shadowForHighlight(std::string_view) const override { return std::nullopt; }

 private:
  // The three catalog colours that most of the theme's colours are taken from or made from.
  struct Palette {
    uikit::Color background, foreground, currentLine;
  };
  // Reads each colour from the catalog by name, falling back to fixed values.
  static Palette catalogPalette();
  // Private, so callers give only a font size and the palette always comes from catalogPalette.
  LumenkiteLightTheme(double fontSize, const Palette& palette);

  uikit::Color backgroundColor_;
  // The text font and the line number font are the same regular monospaced system font at the
  // given size.
  uikit::Font font_;
  uikit::Color textColor_;
  uikit::Color gutterBackgroundColor_;
  uikit::Color gutterHairlineColor_;
  uikit::Color lineNumberColor_;
  uikit::Font lineNumberFont_;
  uikit::Color selectedLineBackgroundColor_;
  uikit::Color selectedLinesLineNumberColor_;
  uikit::Color selectedLinesGutterBackgroundColor_;
  uikit::Color invisibleCharactersColor_;
  uikit::Color pageGuideHairlineColor_;
  uikit::Color pageGuideBackgroundColor_;
  uikit::Color markedTextBackgroundColor_;
  // A fixed 4-point radius for the marked-text background.
  double markedTextBackgroundCornerRadius_;
};

// Makes a new theme on each call; applyEditorState builds one just to read its background colour.
std::shared_ptr<LumenkiteLightTheme> makeLightTheme(double fontSize);

// The light theme's colour for a capture name; none when it names no highlight.
std::optional<uikit::Color> lightTextColorForHighlight(std::string_view captureName);
// Bold for keywords, nothing else for anything.
codeeditor::FontTraits fontTraitsForHighlight(std::string_view captureName);

}  // namespace editor
