/*
 * Builds the light theme's fixed colours and fonts from a three-colour palette and maps capture
 * names to text colours and bold traits. A capture name goes through highlightNameForCapture to a
 * HighlightName, and colorFor then picks one colour for each group of names. Palette colours come
 * from named catalog colours with fixed fallbacks. Most other theme colours are palette colours or
 * palette colours with a lower alpha.
 */
#include "editor/lumenkite_light_theme.h"

#include "editor/highlight_name.h"

namespace editor {
namespace {

using uikit::Color;
using uikit::Font;
using uikit::FontWeight;

Color colorFor(HighlightName name) {
  using enum HighlightName;
  // Every enumerator is listed and there is no default, so a compiler can warn when a new name is
  // added without a colour.
  switch (name) {
    case textProperty:
    case field:
    case functionMethod:
    case variableParameter:
    case unionElm:
    case function:
    case method:
    case property:
    case attribute:
    case variable:
    case parameter:
      return Color::fromRgb8(66, 113, 174);
    case textUri:
    case textEnvironment:
    case include:
    case conditional:
    case _repeat:
    case metaImportElm:
    case storageTypeElm:
    case keyword:
    case type:
      return Color::fromRgb8(137, 89, 168);
    case none:
    case textTitle:
    case textStrong:
    case textEmphasis:
    case textWarning:
    case textDanger:
    case textEnvironmentName:
      return Color::fromRgb8(77, 77, 76);
    case textReference:
    case textMath:
    case boolean:
    case float_:
    case number:
    case constant:
    case constructor:
      return Color::fromRgb8(245, 135, 31);
    case textLiteral:
    case delimiter:
    case escape:
    case operator_:
    case punctuation:
    case tag:
      // The only translucent text colour here: black at 128 of 255 alpha, about 0.5.
      return Color::fromRgb8(0, 0, 0, 128.0 / 255.0);
    case constantBuiltin:
    case variableBuiltin:
    case functionBuiltin:
    case stringSpecial:
      return Color::fromRgb8(200, 40, 41);
    case string:
      return Color::fromRgb8(113, 140, 0);
    case comment:
      return Color::fromRgb8(142, 144, 140);
  }
  // Reached only for a value outside the declared names; it repeats the colour used for none.
  return Color::fromRgb8(77, 77, 76);
}

}  // namespace

// The fallbacks are the public Tomorrow light palette, for a catalog that lacks a colour.
LumenkiteLightTheme::Palette LumenkiteLightTheme::catalogPalette() {
  return {Color::named("TomorrowBackground", Color::fromRgb8(0xFF, 0xFF, 0xFF)),
          Color::named("TomorrowForeground", Color::fromRgb8(0x4D, 0x4D, 0x4C)),
          Color::named("TomorrowCurrentLine", Color::fromRgb8(0xEF, 0xEF, 0xEF))};
}

LumenkiteLightTheme::LumenkiteLightTheme(double fontSize) : LumenkiteLightTheme(fontSize, catalogPalette()) {}

// The gutter, the selected line and the page guide background all use the current-line colour.
// Line numbers use the foreground at 0.5 alpha, and invisible characters use it at 0.7.
LumenkiteLightTheme::LumenkiteLightTheme(double fontSize, const Palette& palette)
    : backgroundColor_(palette.background),
      font_(Font::monospacedSystemFont(fontSize, FontWeight::regular)),
      textColor_(palette.foreground),
      gutterBackgroundColor_(palette.currentLine),
      gutterHairlineColor_(Color::black().withAlphaComponent(0.15)),
      lineNumberColor_(palette.foreground.withAlphaComponent(0.5)),
      lineNumberFont_(Font::monospacedSystemFont(fontSize, FontWeight::regular)),
      selectedLineBackgroundColor_(palette.currentLine),
      selectedLinesLineNumberColor_(palette.foreground),
      selectedLinesGutterBackgroundColor_(Color::clear()),
      invisibleCharactersColor_(palette.foreground.withAlphaComponent(0.7)),
      pageGuideHairlineColor_(palette.foreground),
      pageGuideBackgroundColor_(palette.currentLine),
      markedTextBackgroundColor_(palette.foreground.withAlphaComponent(0.1)),
      markedTextBackgroundCornerRadius_(4.0) {}

// Forwards to the free function, so the theme and a caller without a theme get the same colour.
std::optional<Color> LumenkiteLightTheme::textColorForHighlight(std::string_view captureName) const {
  return lightTextColorForHighlight(captureName);
}

codeeditor::FontTraits LumenkiteLightTheme::fontTraitsForHighlight(std::string_view captureName) const {
  return editor::fontTraitsForHighlight(captureName);
}

std::shared_ptr<LumenkiteLightTheme> makeLightTheme(double fontSize) {
  return std::make_shared<LumenkiteLightTheme>(fontSize);
}

std::optional<Color> lightTextColorForHighlight(std::string_view captureName) {
  auto name = highlightNameForCapture(captureName);
  if (!name) return std::nullopt;
  return colorFor(*name);
}

codeeditor::FontTraits fontTraitsForHighlight(std::string_view captureName) {
  // An unmatched capture gives an empty optional, which never equals keyword; "keyword.control"
  // reduces to keyword and is bold.
  return {.bold = highlightNameForCapture(captureName) == HighlightName::keyword};
}

}  // namespace editor
