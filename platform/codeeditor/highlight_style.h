#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/codeeditor/highlight_map.h"
#include "platform/codeeditor/theme.h"

namespace codeeditor {

// How the text of one capture name is drawn, as the theme answered for it.
struct HighlightStyle {
  std::string captureName;
  std::optional<uikit::Color> textColor;  // none: the theme's text colour
  std::optional<uikit::Font> font;        // none: the theme's font
  FontTraits fontTraits;
  std::optional<Shadow> shadow;
};

// The styles of the capture names a theme draws, numbered in the order they
// were first asked for. Names starting with "_" and names the theme has no
// look for are not drawn.
class HighlightStyleTable {
 public:
  explicit HighlightStyleTable(std::shared_ptr<const Theme> theme) : theme_(std::move(theme)) {}

  // The number of the name's style, or HighlightSegment::kUnstyled.
  std::uint16_t styleFor(std::string_view captureName);
  const std::vector<HighlightStyle>& styles() const { return styles_; }

 private:
  std::shared_ptr<const Theme> theme_;
  std::vector<HighlightStyle> styles_;
  std::unordered_map<std::string, std::uint16_t> idByName_;
};

}  // namespace codeeditor
