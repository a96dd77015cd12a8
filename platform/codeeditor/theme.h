#pragma once

#include <optional>
#include <string_view>

#include "platform/uikit/color.h"
#include "platform/uikit/font.h"

namespace codeeditor {

struct FontTraits {
  bool bold = false;
  bool italic = false;
  bool operator==(const FontTraits&) const = default;
};

struct Shadow {
  uikit::Color color;
  double offsetX = 0;
  double offsetY = 0;
  double blurRadius = 0;
};

// What the text view asks of a theme: its fixed colours and fonts, then the
// look of each capture name the highlight queries produce.
class Theme {
 public:
  virtual ~Theme() = default;

  virtual uikit::Font font() const = 0;
  virtual uikit::Color textColor() const = 0;
  virtual uikit::Color gutterBackgroundColor() const = 0;
  virtual uikit::Color gutterHairlineColor() const = 0;
  // One device pixel unless a theme says otherwise.
  virtual double gutterHairlineWidth() const;
  virtual uikit::Color lineNumberColor() const = 0;
  virtual uikit::Font lineNumberFont() const = 0;
  virtual uikit::Color selectedLineBackgroundColor() const = 0;
  virtual uikit::Color selectedLinesLineNumberColor() const = 0;
  virtual uikit::Color selectedLinesGutterBackgroundColor() const = 0;
  virtual uikit::Color invisibleCharactersColor() const = 0;
  virtual uikit::Color pageGuideHairlineColor() const = 0;
  virtual uikit::Color pageGuideBackgroundColor() const = 0;
  virtual uikit::Color markedTextBackgroundColor() const = 0;
  virtual double markedTextBackgroundCornerRadius() const = 0;

  // None means the text keeps the theme's text colour and font.
  virtual std::optional<uikit::Color> textColorForHighlight(std::string_view captureName) const = 0;
  virtual std::optional<uikit::Font> fontForHighlight(std::string_view captureName) const = 0;
  virtual FontTraits fontTraitsForHighlight(std::string_view captureName) const = 0;
  virtual std::optional<Shadow> shadowForHighlight(std::string_view captureName) const = 0;
};

}  // namespace codeeditor
