/*
 * Tests the light theme. Highlight names map to colours, only keywords get bold traits, and
 * makeLightTheme builds a set of properties for a font size. Names, including capture names,
 * resolve through highlight-name lookup before a colour or trait is chosen. Theme tests run inside
 * a temporary device. One test points the bundle directory at a colour catalog that defines a
 * single colour, showing which colours come from the catalog and which fall back to built-in
 * values.
 */
#include "editor/lumenkite_light_theme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/highlight_name.h"
#include "tests/support/temporary_device.h"

namespace editor {
namespace {

using uikit::Color;

TEST(LightTextColor, EachHighlightNameHasTheColourOfItsGroup) {
  struct Group {
    Color color;
    std::vector<HighlightName> names;
  };
  using enum HighlightName;
  // Each group pairs one colour with the names that share it. The punctuation group is black at
  // alpha 128/255 rather than an opaque RGB triple.
  const std::vector<Group> groups = {
      {Color::fromRgb8(66, 113, 174),
       {textProperty, field, functionMethod, variableParameter, unionElm, function, method, property, attribute,
        variable, parameter}},
      {Color::fromRgb8(137, 89, 168),
       {textUri, textEnvironment, include, conditional, _repeat, metaImportElm, storageTypeElm, keyword, type}},
      {Color::fromRgb8(77, 77, 76),
       {none, textTitle, textStrong, textEmphasis, textWarning, textDanger, textEnvironmentName}},
      {Color::fromRgb8(245, 135, 31), {textReference, textMath, boolean, float_, number, constant, constructor}},
      {Color{0, 0, 0, 128.0 / 255.0}, {textLiteral, delimiter, escape, operator_, punctuation, tag}},
      {Color::fromRgb8(200, 40, 41), {constantBuiltin, variableBuiltin, functionBuiltin, stringSpecial}},
      {Color::fromRgb8(113, 140, 0), {string}},
      {Color::fromRgb8(142, 144, 140), {comment}},
  };
  std::size_t covered = 0;
  for (const auto& group : groups) {
    for (auto name : group.names) {
      EXPECT_EQ(lightTextColorForHighlight(textValue(name)), group.color) << textValue(name);
      ++covered;
    }
  }
  // Reaching kHighlightNameCount means the table lists as many names as there are cases.
  EXPECT_EQ(covered, kHighlightNameCount);
}

TEST(LightTextColor, CaptureNamesTakeTheColourOfTheirHighlightName) {
  // A capture takes the colour of its longest leading highlight name. "string.regex" has no case
  // of its own and gets the string colour, while "string.special.key" stops at stringSpecial and
  // gets its red.
  EXPECT_EQ(lightTextColorForHighlight("keyword.control.import"), Color::fromRgb8(137, 89, 168));
  EXPECT_EQ(lightTextColorForHighlight("string.special.key"), Color::fromRgb8(200, 40, 41));
  EXPECT_EQ(lightTextColorForHighlight("string.regex"), Color::fromRgb8(113, 140, 0));
  EXPECT_EQ(lightTextColorForHighlight("constant.numeric"), Color::fromRgb8(245, 135, 31));
  // Inputs that resolve to no highlight name give no colour rather than a default one.
  EXPECT_EQ(lightTextColorForHighlight(""), std::nullopt);
  EXPECT_EQ(lightTextColorForHighlight(".."), std::nullopt);
  EXPECT_EQ(lightTextColorForHighlight("Keyword"), std::nullopt);
}

TEST(FontTraits, OnlyKeywordsAreBold) {
  // Bold follows the resolved name, so a longer keyword capture is bold too; every other name, and
  // unresolved text, gets default traits.
  codeeditor::FontTraits bold{.bold = true};
  EXPECT_EQ(fontTraitsForHighlight("keyword"), bold);
  EXPECT_EQ(fontTraitsForHighlight("keyword.control.import"), bold);
  for (const char* name : {"type", "string", "none", "", "label", "Keyword"}) {
    EXPECT_EQ(fontTraitsForHighlight(name), codeeditor::FontTraits{}) << name;
  }
}

TEST(LumenkiteLightTheme, PropertiesForAFontSize) {
  test_support::TemporaryDevice device;
  // The current-line colour is reused for the gutter, the selected line and the page-guide
  // background, and the line-number font equals the main font.
  auto theme = makeLightTheme(20);
  Color background = Color::fromRgb8(0xFF, 0xFF, 0xFF);
  Color foreground = Color::fromRgb8(0x4D, 0x4D, 0x4C);
  Color currentLine = Color::fromRgb8(0xEF, 0xEF, 0xEF);
  EXPECT_EQ(theme->backgroundColor(), background);
  EXPECT_EQ(theme->userInterfaceStyle(), uikit::UserInterfaceStyle::light);
  EXPECT_EQ(theme->font().pointSize(), 20);
  EXPECT_EQ(theme->font().weight(), uikit::FontWeight::regular);
  EXPECT_EQ(theme->font().fontName(), "DejaVu Sans Mono");
  EXPECT_EQ(theme->textColor(), foreground);
  EXPECT_EQ(theme->gutterBackgroundColor(), currentLine);
  EXPECT_EQ(theme->gutterHairlineColor(), Color::black().withAlphaComponent(0.15));
  EXPECT_EQ(theme->gutterHairlineWidth(), 0.5);  // one pixel of the default 2x screen
  EXPECT_EQ(theme->lineNumberColor(), foreground.withAlphaComponent(0.5));
  EXPECT_EQ(theme->lineNumberFont(), theme->font());
  EXPECT_EQ(theme->selectedLineBackgroundColor(), currentLine);
  EXPECT_EQ(theme->selectedLinesLineNumberColor(), foreground);
  EXPECT_EQ(theme->selectedLinesGutterBackgroundColor(), Color::clear());
  EXPECT_EQ(theme->invisibleCharactersColor(), foreground.withAlphaComponent(0.7));
  EXPECT_EQ(theme->pageGuideHairlineColor(), foreground);
  EXPECT_EQ(theme->pageGuideBackgroundColor(), currentLine);
  EXPECT_EQ(theme->markedTextBackgroundColor(), foreground.withAlphaComponent(0.1));
  EXPECT_EQ(theme->markedTextBackgroundCornerRadius(), 4.0);
  EXPECT_EQ(theme->textColorForHighlight("keyword"), Color::fromRgb8(137, 89, 168));
  EXPECT_EQ(theme->fontTraitsForHighlight("keyword").bold, true);
  // No highlight gets its own font or shadow; only colour and traits vary by name.
  EXPECT_EQ(theme->fontForHighlight("keyword"), std::nullopt);
  EXPECT_FALSE(theme->shadowForHighlight("keyword").has_value());
  // Asking for the bold system monospaced font gives the bold face of the same family.
  EXPECT_EQ(uikit::Font::monospacedSystemFont(20, uikit::FontWeight::bold).fontName(), "DejaVu Sans Mono Bold");
}

TEST(LumenkiteLightTheme, OnlyTheFontsDependOnTheSize) {
  test_support::TemporaryDevice device;
  auto large = makeLightTheme(20);
  auto standard = makeLightTheme(14);
  EXPECT_EQ(standard->font().pointSize(), 14);
  EXPECT_EQ(large->lineNumberFont().pointSize(), 20);
  // Colours are equal at 20 and 14 points; only the fonts follow the size.
  EXPECT_EQ(large->backgroundColor(), standard->backgroundColor());
  EXPECT_EQ(large->textColor(), standard->textColor());
  EXPECT_EQ(large->lineNumberColor(), standard->lineNumberColor());
  EXPECT_EQ(large->markedTextBackgroundColor(), standard->markedTextBackgroundColor());
}

TEST(LumenkiteLightTheme, ColoursComeFromTheCatalogAndThoseItLacksFromTheTomorrowPalette) {
  test_support::TemporaryDevice device;
  std::filesystem::path bundle = device.path() / "EmptyBundle";
  std::filesystem::create_directories(bundle);
  // The catalog defines only the foreground colour.
  std::ofstream(bundle / "Colors.json") << R"({"TomorrowForeground": {"red": 1, "green": 2, "blue": 3, "alpha": 1}})";
  std::string previous = std::getenv("BRAMBLECOURT_BUNDLE_DIR") ? std::getenv("BRAMBLECOURT_BUNDLE_DIR") : "";
  setenv("BRAMBLECOURT_BUNDLE_DIR", bundle.c_str(), 1);
  // The previous value is restored right after the theme is built, and the theme keeps the
  // catalog's colour afterwards.
  auto theme = makeLightTheme(14);
  setenv("BRAMBLECOURT_BUNDLE_DIR", previous.c_str(), 1);
  EXPECT_EQ(theme->backgroundColor(), Color::fromRgb8(0xFF, 0xFF, 0xFF));
  // The text colour comes from the catalog, while the background and gutter fall back to the
  // values seen in PropertiesForAFontSize.
  EXPECT_EQ(theme->textColor(), Color::fromRgb8(1, 2, 3));
  EXPECT_EQ(theme->gutterBackgroundColor(), Color::fromRgb8(0xEF, 0xEF, 0xEF));
}

}  // namespace
}  // namespace editor
