/*
 * Checks how `EditorState` turns a highlight query into runs styled by a theme, and that
 * `CapturePainter` and `TextView` agree with it. `NamedTheme` decides which capture names draw at
 * all, `jsonWithQuery` supplies a JSON language with a chosen query, and `spans` flattens a
 * state's runs into location, length and capture name, so that expected results can be written out
 * by hand. The cases cover innermost and later-pattern wins, underscore names, text predicates,
 * UTF-16 offsets, styles taken from the theme, states without a query, paint batch size and an
 * empty view.
 */
#include "platform/codeeditor/editor_state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/codeeditor/capture_painter.h"
#include "platform/codeeditor/text_view.h"
#include "platform/languages/language_definitions.h"

namespace codeeditor {
namespace {

using uikit::Color;

// Draws only the names it was given, each in a colour of its own.
class NamedTheme final : public Theme {
 public:
  // Each name's red component is its index, so a colour shows which name it came from: in {"x",
  // "n"}, "n" gets red 1.
  explicit NamedTheme(std::vector<std::string> names) {
    for (std::size_t i = 0; i < names.size(); ++i) colors_[names[i]] = Color::fromRgb8(static_cast<int>(i), 0, 0);
  }
  uikit::Font font() const override { return uikit::Font::monospacedSystemFont(14, uikit::FontWeight::regular); }
  Color textColor() const override { return Color::black(); }
  Color gutterBackgroundColor() const override { return Color::white(); }
  Color gutterHairlineColor() const override { return Color::black(); }
  Color lineNumberColor() const override { return Color::black(); }
  uikit::Font lineNumberFont() const override { return font(); }
  Color selectedLineBackgroundColor() const override { return Color::white(); }
  Color selectedLinesLineNumberColor() const override { return Color::black(); }
  Color selectedLinesGutterBackgroundColor() const override { return Color::clear(); }
  Color invisibleCharactersColor() const override { return Color::black(); }
  Color pageGuideHairlineColor() const override { return Color::black(); }
  Color pageGuideBackgroundColor() const override { return Color::white(); }
  Color markedTextBackgroundColor() const override { return Color::white(); }
  double markedTextBackgroundCornerRadius() const override { return 0; }
  // Only listed names get a colour; any other name gets none, and captures with such names draw
  // nothing.
  std::optional<Color> textColorForHighlight(std::string_view name) const override {
    auto it = colors_.find(std::string(name));
    return it == colors_.end() ? std::nullopt : std::optional<Color>(it->second);
  }
  // No name changes font, traits or shadow, so styles differ only in colour.
  std::optional<uikit::Font> fontForHighlight(std::string_view) const override { return std::nullopt; }
  FontTraits fontTraitsForHighlight(std::string_view) const override { return {}; }
  std::optional<Shadow> shadowForHighlight(std::string_view) const override { return std::nullopt; }

 private:
  std::map<std::string, Color> colors_;
};

// A JSON language whose highlight query is the given text.
std::shared_ptr<const TreeSitterLanguage> jsonWithQuery(const std::string& query) {
  auto language = std::make_shared<TreeSitterLanguage>(*languages::json());
  auto compiled = TreeSitterQuery::compile(language->grammar, query);
  // A query that fails to compile fails the test and reports the error offset, but the language is
  // still returned, with a null query.
  EXPECT_NE(compiled.query, nullptr) << "offset " << compiled.errorOffset;
  language->highlightsQuery = compiled.query;
  return language;
}

struct Span {
  std::uint32_t location;
  std::uint32_t length;
  std::string name;
  bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Span& span) {
  return out << "{" << span.location << ", " << span.length << ", " << span.name << "}";
}

// Locations and lengths are in UTF-16 code units, as `RangesCountUtf16CodeUnits` shows.
std::vector<Span> spans(const EditorState& state) {
  std::vector<Span> out;
  for (const auto& run : state.highlightRuns()) {
    out.push_back({run.range.location.value, run.range.length, state.styleOf(run).captureName});
  }
  return out;
}

EditorState highlight(const std::string& text, const std::string& query, std::vector<std::string> drawn) {
  return EditorState(text, std::make_shared<NamedTheme>(std::move(drawn)), jsonWithQuery(query), nullptr);
}

TEST(EditorState, InnermostCaptureWinsAndForOneNodeTheLaterPattern) {
  // In `{"a": 1}` the pair holds 1..7 and the string 1..4: the string's later pattern draws it,
  // and `: 1` at 4..7 keeps the pair's style.
  auto state = highlight(R"({"a": 1})", "(pair) @outer (string) @inner (string) @later (number) @undrawn",
                         {"outer", "inner", "later"});
  // The undrawn capture on the number does not hide the pair around it.
  EXPECT_EQ(spans(state), (std::vector<Span>{{1, 3, "later"}, {4, 3, "outer"}}));
}

TEST(EditorState, CapturesNamedWithAnUnderscoreNeverDraw) {
  // The theme would colour `_hidden`, so only the leading underscore keeps it from drawing.
  auto state = highlight(R"([1])", "(number) @_hidden", {"_hidden"});
  EXPECT_TRUE(state.highlightRuns().empty());
}

TEST(EditorState, TextPredicatesFilterMatches) {
  struct Case {
    const char* predicate;
    std::vector<Span> expected;
  };
  // 12 sits at 1 with length 2 and 3.5 at 5 with length 3; each predicate picks among these two
  // numbers, and `#is-not? local` keeps both.
  const std::string text = R"([12, 3.5, "k"])";
  const std::vector<Case> cases = {
      {R"((#match? @n "^\\d+$"))", {{1, 2, "n"}}},  {R"((#not-match? @n "^\\d+$"))", {{5, 3, "n"}}},
      {R"((#eq? @n "3.5"))", {{5, 3, "n"}}},        {R"((#not-eq? @n "3.5"))", {{1, 2, "n"}}},
      {R"((#any-of? @n "7" "12"))", {{1, 2, "n"}}}, {R"((#is-not? local))", {{1, 2, "n"}, {5, 3, "n"}}},
  };
  for (const auto& c : cases) {
    auto state = highlight(text, std::string("((number) @n ") + c.predicate + ")", {"n"});
    EXPECT_EQ(spans(state), c.expected) << c.predicate;
  }
}

TEST(EditorState, EqualityOfTwoCaptures) {
  // Only the first pair has equal key and value contents, so `k` at 2 and `v` at 7 draw and the
  // second pair draws nothing.
  auto state = highlight(R"({"a": "a", "b": "c"})",
                         "((pair key: (string (string_content) @k) value: (string (string_content) @v)) (#eq? @k @v))",
                         {"k", "v"});
  EXPECT_EQ(spans(state), (std::vector<Span>{{2, 1, "k"}, {7, 1, "v"}}));
}

TEST(EditorState, RangesCountUtf16CodeUnits) {
  // The string holds a two-byte and a four-byte UTF-8 sequence, one and two UTF-16 units: it spans
  // 1 + 1 + 2 + 1 = 5 units from 1, and the number, at byte 11, sits at unit 8.
  auto state = highlight("[\"\xC3\xA9\xF0\x9F\x98\x80\", 1]", "(string) @s (number) @n", {"s", "n"});
  EXPECT_EQ(spans(state), (std::vector<Span>{{1, 5, "s"}, {8, 1, "n"}}));
}

TEST(EditorState, StylesComeFromTheTheme) {
  // `n` is second in the theme's list, so its colour has red 1; font and shadow stay empty because
  // the theme gives none.
  auto state = highlight("[1]", "(number) @n", {"x", "n"});
  ASSERT_EQ(state.highlightRuns().size(), 1u);
  const auto& style = state.styleOf(state.highlightRuns()[0]);
  EXPECT_EQ(style.textColor, Color::fromRgb8(1, 0, 0));
  EXPECT_FALSE(style.font);
  EXPECT_FALSE(style.shadow);
}

TEST(EditorState, PlainTextAndLanguagesWithoutQueriesHaveNoRuns) {
  auto theme = std::make_shared<NamedTheme>(std::vector<std::string>{"string"});
  // Built from text and theme alone, the state has no language and so no runs.
  EditorState plain("[\"a\"]", theme);
  EXPECT_EQ(plain.language(), nullptr);
  EXPECT_TRUE(plain.highlightRuns().empty());

  auto bare = std::make_shared<TreeSitterLanguage>(*languages::json());
  bare->highlightsQuery = nullptr;
  // A language whose highlight query is null keeps the text but draws nothing.
  EditorState unqueried("[\"a\"]", theme, bare, nullptr);
  EXPECT_TRUE(unqueried.highlightRuns().empty());
  EXPECT_EQ(unqueried.text(), "[\"a\"]");
}

TEST(CapturePainter, TheSizeOfAPaintBatchChangesNothing) {
  std::string text = "{\"a\": [1, \"x\", {\"long key\": 2.5}], \"b\": null, \"\xC3\xA9\": \"\xF0\x9F\x98\x80 y\"}";
  auto language = jsonWithQuery("(pair) @pair (pair key: (_) @key) (string) @string (number) @number (array) @array");
  // Each call parses and paints afresh, so the results differ only in batch size.
  auto paint = [&](std::size_t batch) {
    StringTextSource source(text);
    ParserOwner parser(ts_parser_new());
    SyntaxLayers layers(language, nullptr, source, parser.get());
    HighlightStyleTable styles(
        std::make_shared<NamedTheme>(std::vector<std::string>{"pair", "key", "string", "number", "array"}));
    CapturePainter painter(source, styles, batch);
    std::vector<Span> out;
    // `highlightRuns` turns the painter's byte segments into runs over `source`, whose text has
    // multi-byte characters, so conversion is exercised alongside batching.
    for (const auto& run : highlightRuns(source, painter.paint(layers, {0, static_cast<std::uint32_t>(text.size())}))) {
      out.push_back({run.range.location.value, run.range.length, styles.styles()[run.style].captureName});
    }
    return out;
  };
  // A batch of 2^20 gives the reference; more than 8 runs ensures the comparison covers several
  // captures.
  auto whole = paint(1 << 20);
  EXPECT_GT(whole.size(), 8u);
  for (std::size_t batch : {1u, 2u, 3u, 7u}) EXPECT_EQ(paint(batch), whole) << batch;
}

TEST(TextView, StartsEmptyAndTakesAWholeState) {
  TextView view;
  EXPECT_EQ(view.text(), "");
  EXPECT_FALSE(view.backgroundColor);
  // A new view is empty with no background colour, and `setState` makes the state's text the
  // view's text.
  view.setState(std::make_shared<EditorState>("abc", nullptr));
  EXPECT_EQ(view.text(), "abc");
}

}  // namespace
}  // namespace codeeditor
