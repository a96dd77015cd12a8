/*
 * Hands out style numbers for capture names, asking the theme once per name and caching the
 * answer, unstyled answers included.
 */
#include "platform/codeeditor/highlight_style.h"

namespace codeeditor {

std::uint16_t HighlightStyleTable::styleFor(std::string_view captureName) {
  std::string key(captureName);
  if (auto it = idByName_.find(key); it != idByName_.end()) return it->second;
  std::uint16_t id = HighlightSegment::kUnstyled;
  // Stopping below kUnstyled keeps every number handed out distinct from that marker; with no
  // theme, every name is unstyled.
  if (theme_ && !captureName.starts_with('_') && styles_.size() < HighlightSegment::kUnstyled) {
    const Theme& look = *theme_;
    HighlightStyle style{key, look.textColorForHighlight(captureName), look.fontForHighlight(captureName),
                         look.fontTraitsForHighlight(captureName), look.shadowForHighlight(captureName)};
    // A look with nothing set is not stored, and its name stays unstyled.
    if (style.textColor || style.font || style.fontTraits != FontTraits{} || style.shadow) {
      id = static_cast<std::uint16_t>(styles_.size());
      styles_.push_back(std::move(style));
    }
  }
  idByName_.emplace(std::move(key), id);
  return id;
}

}  // namespace codeeditor
