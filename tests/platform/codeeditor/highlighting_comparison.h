/*
 * Lets tests compare the highlighting of two editor states capture by capture. EveryNameTheme
 * gives every capture name a colour, and WebLanguages resolves the JavaScript and CSS injections
 * that HTML needs. named maps each run's style index to its capture name through the state's own
 * style table, and namePerUnit spreads those names over every UTF-16 unit. stateOf builds a state
 * with that theme and the given provider.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codeeditor/editor_state.h"
#include "platform/languages/language_definitions.h"
#include "tests/platform/codeeditor/layout/font_theme.h"

// Highlighting compared by capture name, so that two states' style tables need not agree.
namespace codeeditor::testing {

// Draws every capture name, each in a colour of its own.
class EveryNameTheme final : public FontTheme {
 public:
  EveryNameTheme() : FontTheme(14) {}
  std::optional<uikit::Color> textColorForHighlight(std::string_view name) const override {
    // Never nullopt, unlike FontTheme: the red channel is the name's hash modulo 256.
    return uikit::Color::fromRgb8(static_cast<int>(std::hash<std::string_view>{}(name) % 256), 0, 0);
  }
};

class WebLanguages final : public LanguageProvider {
 public:
  std::shared_ptr<const TreeSitterLanguage> languageForInjection(std::string_view name) const override {
    if (name == "javascript") return languages::javascript();
    if (name == "css") return languages::css();
    // Any other injection name resolves to no language.
    return nullptr;
  }
};

struct NamedRun {
  std::uint32_t location;
  std::uint32_t length;
  std::string name;
  bool operator==(const NamedRun&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const NamedRun& run) {
  return out << "{" << run.location << ", " << run.length << ", " << run.name << "}";
}

inline std::vector<NamedRun> named(const std::vector<HighlightRun>& runs, const std::vector<HighlightStyle>& styles) {
  std::vector<NamedRun> out;
  for (const auto& run : runs)
    out.push_back({run.range.location.value, run.range.length, styles[run.style].captureName});
  return out;
}

// The capture name of every UTF-16 unit ("" where none draws).
inline std::vector<std::string> namePerUnit(const std::vector<NamedRun>& runs, std::uint32_t length) {
  std::vector<std::string> names(length);
  // Each run must end within length; where runs overlap, the later run's name wins.
  for (const auto& run : runs) std::fill_n(names.begin() + run.location, run.length, run.name);
  return names;
}

inline std::shared_ptr<const EditorState> stateOf(const std::string& text,
                                                  std::shared_ptr<const TreeSitterLanguage> language,
                                                  std::shared_ptr<const LanguageProvider> provider) {
  return std::make_shared<EditorState>(text, std::make_shared<EveryNameTheme>(), std::move(language),
                                       std::move(provider));
}

}  // namespace codeeditor::testing
