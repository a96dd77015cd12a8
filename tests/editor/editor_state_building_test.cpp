/*
 * Tests makeEditorState and how CodeEditorView builds and installs editor states. The highlight
 * tests build a state from a text and a text type, or directly from a language, then check the
 * colour and bold trait of the run covering a chosen character against the light theme colours
 * listed at the top. The later tests hold build work in HeldQueue so they choose the order it
 * completes in. They check that only the state of the newest stateGeneration is installed, that a
 * build uses the values copied when it was requested, and that installation happens only when the
 * main run loop runs.
 */
#include "editor/editor_state_building.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/lumenkite_light_theme.h"
#include "platform/foundation/run_loop.h"
#include "platform/languages/language_definitions.h"
#include "tests/support/temporary_device.h"

namespace editor {
namespace {

using uikit::Color;

const Color kKeyword = Color::fromRgb8(137, 89, 168);
const Color kString = Color::fromRgb8(113, 140, 0);
const Color kStringSpecial = Color::fromRgb8(200, 40, 41);
const Color kComment = Color::fromRgb8(142, 144, 140);
const Color kNumber = Color::fromRgb8(245, 135, 31);
const Color kBlue = Color::fromRgb8(66, 113, 174);
const Color kPunctuation = Color{0, 0, 0, 128.0 / 255.0};

// color is empty where no highlight run covers the character.
struct Look {
  std::optional<Color> color;
  bool bold = false;
};

// The look of the character at a UTF-16 offset: none where no run covers it.
Look lookAt(const codeeditor::EditorState& state, std::uint32_t offset) {
  for (const auto& run : state.highlightRuns()) {
    // The first run covering the offset wins. Offsets are in UTF-16 units, which equal the byte
    // offsets from at() only for ASCII text.
    if (run.range.location.value <= offset && offset < run.range.end().value) {
      const auto& style = state.styleOf(run);
      return {style.textColor, style.fontTraits.bold};
    }
  }
  return {};
}

// The UTF-16 offset of `needle` in an ASCII text.
std::uint32_t at(const std::string& text, const std::string& needle, std::size_t from = 0) {
  // A missing needle fails the test, with the needle as the message.
  auto position = text.find(needle, from);
  EXPECT_NE(position, std::string::npos) << needle;
  return static_cast<std::uint32_t>(position);
}

void expectLook(const codeeditor::EditorState& state, std::uint32_t offset, std::optional<Color> color, bool bold,
                const char* what) {
  Look look = lookAt(state, offset);
  EXPECT_EQ(look.color, color) << what;
  EXPECT_EQ(look.bold, bold) << what;
}

class EditorStateBuilding : public ::testing::Test {
 protected:
  test_support::TemporaryDevice device;
};

TEST_F(EditorStateBuilding, Json) {
  std::string text = R"({"key": "value", "n": 12, "ok": true})";
  // Keys and true share the special string colour, the value takes the string colour, and braces
  // are covered by no run at all.
  auto state = makeEditorState({text, "json", 14});
  ASSERT_NE(state->language(), nullptr);
  expectLook(*state, at(text, "key"), kStringSpecial, false, "key");
  expectLook(*state, at(text, "value"), kString, false, "string");
  expectLook(*state, at(text, "12"), kNumber, false, "number");
  expectLook(*state, at(text, "true"), kStringSpecial, false, "constant.builtin");
  expectLook(*state, at(text, "{"), std::nullopt, false, "brace");
}

TEST_F(EditorStateBuilding, JavaScript) {
  std::string text = "const x = \"s\"; // note\nfunction f(a) { return Foo; }\n";
  // The state is built directly from a theme and a language, without going through the text type
  // table.
  codeeditor::EditorState state(text, makeLightTheme(14), languages::javascript(), nullptr);
  expectLook(state, at(text, "const"), kKeyword, true, "const");
  expectLook(state, at(text, "\"s\""), kString, false, "string");
  expectLook(state, at(text, "// note"), kComment, false, "comment");
  expectLook(state, at(text, "function"), kKeyword, true, "function keyword");
  expectLook(state, at(text, "f("), kBlue, false, "function name");
  expectLook(state, at(text, "a)"), kBlue, false, "parameter");
  // Foo gets the number colour because of its capitalised name.
  expectLook(state, at(text, "Foo"), kNumber, false, "constructor by #match?");
  expectLook(state, at(text, "{"), kPunctuation, false, "bracket");
}

TEST_F(EditorStateBuilding, Css) {
  std::string text = "a { color: red; } /* c */";
  codeeditor::EditorState state(text, makeLightTheme(14), languages::css(), nullptr);
  expectLook(state, at(text, "a"), kPunctuation, false, "tag");
  expectLook(state, at(text, "color"), kBlue, false, "property");
  expectLook(state, at(text, "/* c */"), kComment, false, "comment");
}

TEST_F(EditorStateBuilding, GraphQL) {
  std::string text = "query Q($id: ID!) { user(id: $id) { name } } # c\n";
  auto state = makeEditorState({text, "graphql", 14});
  ASSERT_NE(state->language(), nullptr);
  expectLook(*state, at(text, "query"), kKeyword, true, "operation type");
  expectLook(*state, at(text, "ID"), kKeyword, false, "type");
  expectLook(*state, at(text, "user"), kBlue, false, "field");
  expectLook(*state, at(text, "# c"), kComment, false, "comment");
}

TEST_F(EditorStateBuilding, Bash) {
  std::string text = "if [ -n \"$x\" ]; then echo 'hi'; fi # c\n";
  auto state = makeEditorState({text, "bash", 14});
  ASSERT_NE(state->language(), nullptr);
  expectLook(*state, at(text, "if"), kKeyword, true, "if");
  expectLook(*state, at(text, "'hi'"), kString, false, "raw string");
  expectLook(*state, at(text, "fi"), kKeyword, true, "fi");
  expectLook(*state, at(text, "# c"), kComment, false, "comment");
}

TEST_F(EditorStateBuilding, HtmlWithScriptStyleAndInjectedNames) {
  std::string text =
      "<div class=\"a\"><!-- c --></div>\n"
      "<script>let n = 1; graphql`query { a }`; sql`select b`;</script>\n"
      "<style>p { margin: 0; }</style>\n";
  auto state = makeEditorState({text, "html", 14});
  ASSERT_NE(state->language(), nullptr);
  expectLook(*state, at(text, "div"), kPunctuation, false, "tag");
  expectLook(*state, at(text, "class"), kBlue, false, "attribute");
  // The +1 skips the opening quote, so the offset falls inside the value.
  expectLook(*state, at(text, "\"a\"") + 1, kString, false, "attribute value");
  expectLook(*state, at(text, "<!-- c -->"), kComment, false, "comment");
  // JavaScript in the script, and GraphQL in a template tagged `graphql`.
  expectLook(*state, at(text, "let"), kKeyword, true, "injected javascript");
  expectLook(*state, at(text, "1;"), kNumber, false, "injected number");
  // The graphql-tagged template inside the script is highlighted as GraphQL, a second level of
  // injection.
  expectLook(*state, at(text, "query"), kKeyword, true, "graphql inside javascript");
  // `sql` is outside the provider's table: the template is only JavaScript's string.
  expectLook(*state, at(text, "select"), kString, false, "unknown injection name");
  // CSS in the style.
  expectLook(*state, at(text, "margin"), kBlue, false, "injected css");
  expectLook(*state, at(text, "p {"), kPunctuation, false, "injected css tag");
}

TEST_F(EditorStateBuilding, TextTypesOutsideTheTableArePlainText) {
  // Text types match exactly and case-sensitively. "HTML", "Json" and "" get no language and no
  // runs, and so do "javascript" and "css", though those languages exist and are used directly
  // above.
  for (const char* type : {"HTML", "Json", "javascript", "", "css"}) {
    auto state = makeEditorState({"<b>{\"a\": 1}</b>", type, 14});
    EXPECT_EQ(state->language(), nullptr) << '"' << type << '"';
    EXPECT_TRUE(state->highlightRuns().empty()) << '"' << type << '"';
  }
  for (const char* type : {"html", "json", "graphql", "bash"}) {
    EXPECT_NE(makeEditorState({"", type, 14})->language(), nullptr) << type;
  }
}

TEST_F(EditorStateBuilding, TheThemeIsMadeForTheCopiedFontSize) {
  auto state = makeEditorState({"{}", "json", 18});
  // The theme's font takes the requested size, 18, not a default.
  EXPECT_EQ(state->theme()->font().pointSize(), 18);
}

// Holds work items until the test runs them, in whatever order it likes.
class HeldQueue final : public foundation::DispatchQueue {
 public:
  HeldQueue() : DispatchQueue("test.held") {}
  // Work is only stored; nothing runs until the test calls an entry.
  void async(Work work) override { held.push_back(std::move(work)); }
  std::vector<Work> held;
};

// A text set while a report awaits its echo is stored without a build, so the
// test chooses the queue the builds run on.
void storeText(CodeEditorView& view, std::string text) {
  // The report comes first; with the order swapped, setText would start a build of its own.
  view.emitChangeText();
  view.setText(std::move(text));
}

TEST_F(EditorStateBuilding, OnlyTheNewestBuildIsInstalledWhateverTheOrderOfCompletion) {
  for (bool newestFinishesFirst : {true, false}) {
    auto view = CodeEditorView::initWithBridge(nullptr);
    // A rebuild that no text set asked for copies what the editor shows.
    auto show = [&](const char* text) { view->textView().setState(makeEditorState({text, "", 14})); };
    HeldQueue queue;
    show("[1]");
    // Each request bumps stateGeneration and queues one build, which copies the text the editor
    // shows at that moment. "neither", shown after both requests, is therefore in no build.
    view->reloadEditorState(queue);
    show("[2]");
    view->reloadEditorState(queue);
    show("neither");
    EXPECT_EQ(view->stateGeneration(), 2u);
    ASSERT_EQ(queue.held.size(), 2u);
    if (newestFinishesFirst) {
      // Running a build does not install it; the result waits for the main run loop at the next
      // step.
      queue.held[1]();
      queue.held[0]();
    } else {
      queue.held[0]();
      queue.held[1]();
    }
    foundation::RunLoop::main().run();
    // In both orders only generation 2's "[2]" ends up installed; generation 1's result is stale
    // and dropped.
    EXPECT_EQ(view->textView().text(), "[2]") << newestFinishesFirst;
    EXPECT_EQ(view->textView().state()->theme()->font().pointSize(), 14);
  }
}

TEST_F(EditorStateBuilding, ReloadBuildsOffTheMainThreadFromCopiesAndInstallsOnIt) {
  auto view = CodeEditorView::initWithBridge(nullptr);
  view->setFontSize(18);
  // This setText starts a build with size 18 and this text. The text stored next and the size 30
  // come after the request and are not in the build.
  view->setText(R"({"a": "b"})");
  storeText(*view, "changed after the request");
  view->setFontSize(30);
  // Nothing is installed before the main run loop runs.
  EXPECT_EQ(view->textView().text(), "");  // nothing is installed before the main queue runs
  foundation::RunLoop::main().run();
  const auto& state = view->textView().state();
  EXPECT_EQ(state->text(), R"({"a": "b"})");
  // The build keeps the size it copied at request time, 18, not the 30 set later.
  EXPECT_EQ(state->theme()->font().pointSize(), 18);
  EXPECT_NE(state->language(), nullptr);  // the default text type is "json"
  EXPECT_FALSE(state->highlightRuns().empty());
  // The background follows the font size current at installation; the colour is the same.
  EXPECT_EQ(view->textView().backgroundColor, Color::fromRgb8(0xFF, 0xFF, 0xFF));
}

TEST_F(EditorStateBuilding, WithoutBackgroundFillTheEditorIsClearAfterInstallation) {
  auto view = CodeEditorView::initWithBridge(nullptr);
  view->setShouldFillBackground(false);
  // The type change starts a build; the installation that follows must leave the editor clear, not
  // apply the theme colour.
  view->setTextType("bash");
  foundation::RunLoop::main().run();
  EXPECT_EQ(view->textView().backgroundColor, Color::clear());
}

TEST_F(EditorStateBuilding, AStaleStateIsDropped) {
  auto view = CodeEditorView::initWithBridge(nullptr);
  view->textView().backgroundColor.reset();
  HeldQueue queue;
  view->reloadEditorState(queue);
  view->reloadEditorState(queue);
  // Two requests made the generation 2, so a state for generation 1 is ignored. The text stays
  // empty and the background is left unset, showing that no part of the installation ran.
  view->applyEditorState(makeEditorState({"old", "", 14}), 1);
  EXPECT_EQ(view->textView().text(), "");
  EXPECT_FALSE(view->textView().backgroundColor);
  // The state for the current generation is installed.
  view->applyEditorState(makeEditorState({"new", "", 14}), 2);
  EXPECT_EQ(view->textView().text(), "new");
}

}  // namespace
}  // namespace editor
