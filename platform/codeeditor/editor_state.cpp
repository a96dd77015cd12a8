/*
 * Builds a view's contents once. The plain constructor keeps the text and theme. The language
 * constructor also parses the text into syntax layers and paints the whole text into highlight
 * runs.
 */
#include "platform/codeeditor/editor_state.h"

#include "platform/codeeditor/capture_painter.h"
#include "platform/codeeditor/text_source.h"

namespace codeeditor {

// styles_ is built from theme_, not from the moved-from parameter, so theme_ must stay declared
// before styles_.
EditorState::EditorState(std::string text, std::shared_ptr<const Theme> theme)
    : text_(std::move(text)), theme_(std::move(theme)), styles_(theme_) {}

EditorState::EditorState(std::string text, std::shared_ptr<const Theme> theme,
                         std::shared_ptr<const TreeSitterLanguage> language,
                         std::shared_ptr<const LanguageProvider> provider)
    : text_(std::move(text)), theme_(std::move(theme)), language_(std::move(language)), styles_(theme_) {
  StringTextSource source(text_);
  if (!language_) return;
  ParserOwner parser(ts_parser_new());
  layers_ = SyntaxLayers(language_, std::move(provider), source, parser.get());
  CapturePainter painter(source, styles_);
  painter.paintSpan(layers_, {0, static_cast<std::uint32_t>(text_.size())});
  runs_ = codeeditor::highlightRuns(source, [&](auto visit) { painter.forEachPaintedSegment(visit); });
}

}  // namespace codeeditor
