/*
 * Places the caret: it finds the line holding the location and the line fragment holding its
 * offset within that line. The typesetter then measures x within that fragment's text, and y
 * counts the fragments laid out above it.
 */
#include "platform/codeeditor/layout/caret_rect_service.h"

#include <algorithm>

namespace codeeditor {

double CaretRectService::textOriginX() {
  // The gutter counts only while line numbers are shown.
  return (showLineNumbers_ ? gutterWidthService_.gutterWidth() : 0) + textContainerInset_.left;
}

uikit::Rect CaretRectService::caretRect(Utf16Offset location) {
  std::size_t lineIndex = lineManager_.lineIndexContaining(location);
  const Line& line = lineManager_.line(lineIndex);
  // Clamping to the line's end maps a location past it onto the end. Example: a line over 10..20
  // and location 25 give a local offset of 10.
  std::uint32_t local = std::min(location.value, line.utf16End().value) - line.utf16Start.value;

  auto& controller = lineControllerStorage_.lineController(lineIndex);
  const auto& fragments = controller.lineFragments(line);
  std::size_t fragmentIndex = 0;
  while (fragmentIndex + 1 < fragments.size() && fragments[fragmentIndex + 1].utf16Start <= local) ++fragmentIndex;

  auto& typesetter = lineControllerStorage_.typesetter();
  const auto& metrics = typesetter.metrics();
  std::string_view text = stringStorage_.text().substr(line.byteStart.value, line.byteLength);
  // A line with no fragments puts the caret at x 0.
  double x = fragments.empty() ? 0 : typesetter.xOffset(text, fragments[fragmentIndex], local);
  double y = textContainerInset_.top +
             static_cast<double>(line.layout.fragmentsAbove + fragmentIndex) * metrics.lineFragmentHeight;
  return {{textOriginX() + x, y}, {kCaretWidth, metrics.lineFragmentHeight}};
}

}  // namespace codeeditor
