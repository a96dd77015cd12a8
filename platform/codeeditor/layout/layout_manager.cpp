/*
 * Runs the layout pass. It sets the typesetter's metrics and available width and decides whether
 * every measured size is stale. It then typesets the lines that need it, gives each line its count
 * of fragments above, and prepares the lines that meet the viewport for display. The cached
 * content size is dropped at the end, so the next contentSize reads the new widths and counts.
 */
#include "platform/codeeditor/layout/layout_manager.h"

#include <algorithm>
#include <cmath>

namespace codeeditor {

LayoutManager::LayoutManager(LineManager& lineManager, std::shared_ptr<const LanguageMode> languageMode,
                             const StringStorage& stringStorage, LineControllerStorage& lineControllerStorage,
                             ContentSizeService& contentSizeService, GutterWidthService& gutterWidthService,
                             CaretRectService& caretRectService, SelectionRectService& selectionRectService,
                             HighlightService& highlightService,
                             const InvisibleCharacterConfiguration& invisibleCharacters)
    : lineManager_(lineManager),
      languageMode_(std::move(languageMode)),
      stringStorage_(stringStorage),
      lineControllerStorage_(lineControllerStorage),
      contentSizeService_(contentSizeService),
      gutterWidthService_(gutterWidthService),
      caretRectService_(caretRectService),
      selectionRectService_(selectionRectService),
      highlightService_(highlightService),
      invisibleCharacters_(invisibleCharacters) {
  // The typesetter holds metrics from the start, before any pass compares against them.
  lineControllerStorage_.typesetter().setMetrics(currentMetrics());
}

void LayoutManager::setTheme(std::shared_ptr<const Theme> theme) {
  theme_ = std::move(theme);
  needsLayout_ = true;
  // Without a theme the gutter uses the same default monospaced font as currentMetrics.
  gutterWidthService_.setFont(theme_ ? theme_->lineNumberFont()
                                     : uikit::Font::monospacedSystemFont(kDefaultFontSize, uikit::FontWeight::regular));
}

TypesetMetrics LayoutManager::currentMetrics() const {
  auto font = theme_ ? theme_->font() : uikit::Font::monospacedSystemFont(kDefaultFontSize, uikit::FontWeight::regular);
  return TypesetMetrics::make(font, lineHeightMultiplier_, tabWidth_);
}

void LayoutManager::layoutIfNeeded() {
  if (!needsLayout_) return;
  // The flag is cleared first, so a setter called afterwards marks the layout as needed again.
  needsLayout_ = false;

  Typesetter& typesetter = lineControllerStorage_.typesetter();
  auto metrics = currentMetrics();
  double available = Typesetter::kUnlimitedWidth;
  if (isLineWrappingEnabled_) {
    double gutter = showLineNumbers_ ? gutterWidthService_.gutterWidth() : 0;
    // An unset (NaN) width counts as 0. A width of 300, a gutter of 40 and insets of 10 and 10
    // leave 240 points.
    double width = std::isnan(scrollViewWidth_) ? 0 : scrollViewWidth_;
    available = width - gutter - textContainerInset_.left - textContainerInset_.right;
  }
  // A line measured before keeps its size only when nothing it depends on changed.
  bool remeasureAll = !(metrics == typesetter.metrics()) || available != typesetter.availableWidth();
  typesetter.setMetrics(std::move(metrics));
  typesetter.setAvailableWidth(available);
  lineControllerStorage_.removeLineControllers(lineManager_.lineCount());

  // Lines below (and above) the viewport are typeset as well, by the same
  // typesetter, keeping only their fragment count and width: so the content
  // height is the height of the whole text, not an estimate.
  const double fragmentHeight = typesetter.metrics().lineFragmentHeight;
  const double viewportTop = viewport_.origin.y;
  const double viewportBottom = viewport_.origin.y + viewport_.size.height;
  firstVisibleLine_ = 0;
  visibleLineCount_ = 0;
  std::uint32_t fragmentsAbove = 0;
  for (std::size_t index = 0; index < lineManager_.lineCount(); ++index) {
    const Line& line = lineManager_.line(index);
    LineLayout& layout = lineManager_.layoutOf(index);
    // A fragment count of 0 marks a line not measured yet, so with unchanged settings only those
    // lines are typeset.
    if (remeasureAll || layout.fragmentCount == 0) {
      auto size = typesetter.typeset(lineManager_.textOf(line), line.content);
      layout.fragmentCount = size.fragmentCount;
      layout.width = static_cast<float>(size.width);
    }
    layout.fragmentsAbove = fragmentsAbove;
    // With 17.5-point fragments and a top inset of 8, a line after 4 fragments starts at 78.
    double top = textContainerInset_.top + fragmentsAbove * fragmentHeight;
    double bottom = top + layout.fragmentCount * fragmentHeight;
    // Lines that only touch the viewport's edge are not visible. The first overlapping line sets
    // firstVisibleLine_.
    if (bottom > viewportTop && top < viewportBottom) {
      if (visibleLineCount_ == 0) firstVisibleLine_ = index;
      ++visibleLineCount_;
      lineControllerStorage_.lineController(index).prepareToDisplay(line);
    }
    fragmentsAbove += layout.fragmentCount;
  }
  contentSizeService_.invalidateContentSize();
}

}  // namespace codeeditor
