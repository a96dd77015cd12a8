/*
 * Maps highlight names to the dotted text values used in capture names, and back. The table is
 * indexed by the enum's value, so its order must follow the enum's declaration order.
 * highlightNameForCapture splits a capture name on dots and tries ever shorter leading runs of the
 * parts against the table.
 */
#include "editor/highlight_name.h"

#include <array>
#include <string>
#include <vector>

namespace editor {
namespace {

constexpr std::array<std::string_view, kHighlightNameCount> kTextValues = {
    "none",
    "text.property",
    "text.title",
    "text.strong",
    "text.emphasis",
    "text.warning",
    "text.danger",
    "text.uri",
    "text.reference",
    "text.literal",
    "text.math",
    "text.environment",
    "text.environment.name",
    "delimiter",
    "escape",
    "include",
    "conditional",
    "repeat",
    "boolean",
    "float",
    "constant.builtin",
    "variable.builtin",
    "function.builtin",
    "field",
    "function.method",
    "variable.parameter",
    "string.special",
    "meta.import.elm",
    "storage.type.elm",
    "union.elm",
    "comment",
    "function",
    "method",
    "keyword",
    "number",
    "operator",
    "property",
    "punctuation",
    "string",
    "attribute",
    "tag",
    "constant",
    "variable",
    "constructor",
    "type",
    "parameter",
};
// Ties the enum's last value to the table size.
static_assert(static_cast<std::size_t>(HighlightName::parameter) + 1 == kHighlightNameCount);

}  // namespace

std::string_view textValue(HighlightName name) { return kTextValues[static_cast<std::size_t>(name)]; }

std::optional<HighlightName> highlightNameFromText(std::string_view text) {
  // Linear scan; a name matches only an entry equal to the whole text.
  for (std::size_t i = 0; i < kTextValues.size(); ++i) {
    if (kTextValues[i] == text) return static_cast<HighlightName>(i);
  }
  return std::nullopt;
}

std::optional<HighlightName> highlightNameForCapture(std::string_view captureName) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  // A trailing or doubled dot yields an empty part, and the check below drops it.
  while (start <= captureName.size()) {
    std::size_t dot = captureName.find('.', start);
    std::size_t end = dot == std::string_view::npos ? captureName.size() : dot;
    if (end > start) components.push_back(captureName.substr(start, end - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Longest first: "function.method.call" tries itself and fails, then "function.method", which
  // matches.
  for (std::size_t count = components.size(); count > 0; --count) {
    std::string joined(components[0]);
    for (std::size_t i = 1; i < count; ++i) {
      joined += '.';
      joined += components[i];
    }
    if (auto name = highlightNameFromText(joined)) return name;
  }
  return std::nullopt;
}

}  // namespace editor
