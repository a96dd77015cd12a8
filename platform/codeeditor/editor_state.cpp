#include "platform/codeeditor/editor_state.h"

#include "platform/codeeditor/capture_painter.h"

namespace codeeditor {
namespace {

bool themeDraws(const Theme& theme, std::string_view captureName) {
  return theme.textColorForHighlight(captureName) || theme.fontForHighlight(captureName) ||
         theme.fontTraitsForHighlight(captureName) != FontTraits{} || theme.shadowForHighlight(captureName);
}

}  // namespace

EditorState::EditorState(std::string text, std::shared_ptr<const Theme> theme)
    : text_(std::move(text)), theme_(std::move(theme)) {}

EditorState::EditorState(std::string text, std::shared_ptr<const Theme> theme,
                         std::shared_ptr<const TreeSitterLanguage> language,
                         std::shared_ptr<const LanguageProvider> provider)
    : text_(std::move(text)), theme_(std::move(theme)), language_(std::move(language)), provider_(std::move(provider)) {
  if (!language_) return;
  const Theme& look = *theme_;
  CapturePainter painter(text_, [&look](std::string_view name) { return themeDraws(look, name); });
  painter.paint(*language_, provider_.get());
  const auto& names = painter.captureNames();
  styles_.reserve(names.size());
  for (const auto& name : names) {
    styles_.push_back({name, look.textColorForHighlight(name), look.fontForHighlight(name),
                       look.fontTraitsForHighlight(name), look.shadowForHighlight(name)});
  }
  runs_ = painter.runs();
}

}  // namespace codeeditor
