#pragma once

#include <cstddef>
#include <memory>

#include "platform/codeeditor/layout/caret_rect_service.h"
#include "platform/codeeditor/layout/content_size_service.h"
#include "platform/codeeditor/layout/gutter_width_service.h"
#include "platform/codeeditor/layout/highlight_service.h"
#include "platform/codeeditor/layout/invisible_character_configuration.h"
#include "platform/codeeditor/layout/language_mode.h"
#include "platform/codeeditor/layout/line_controller_storage.h"
#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/layout/selection_rect_service.h"
#include "platform/codeeditor/layout/string_storage.h"
#include "platform/codeeditor/layout/text_container_inset.h"
#include "platform/codeeditor/layout/typeset_metrics.h"
#include "platform/codeeditor/theme.h"
#include "platform/uikit/geometry.h"

namespace codeeditor {

// Lays the lines out for a scroll view of some width: every line is
// typeset, and the lines that meet the viewport are prepared for display.
class LayoutManager {
 public:
  LayoutManager(LineManager& lineManager, std::shared_ptr<const LanguageMode> languageMode,
                const StringStorage& stringStorage, LineControllerStorage& lineControllerStorage,
                ContentSizeService& contentSizeService, GutterWidthService& gutterWidthService,
                CaretRectService& caretRectService, SelectionRectService& selectionRectService,
                HighlightService& highlightService, const InvisibleCharacterConfiguration& invisibleCharacters);

  // No theme: the font of the default size. Marks the layout as needed.
  void setTheme(std::shared_ptr<const Theme> theme);
  const std::shared_ptr<const Theme>& theme() const { return theme_; }
  void setLanguageMode(std::shared_ptr<const LanguageMode> languageMode) { languageMode_ = std::move(languageMode); }
  const std::shared_ptr<const LanguageMode>& languageMode() const { return languageMode_; }

  // Each setting below marks the layout as needed.
  void setShowLineNumbers(bool show) {
    showLineNumbers_ = show;
    needsLayout_ = true;
  }
  bool showLineNumbers() const { return showLineNumbers_; }
  void setLineWrappingEnabled(bool enabled) {
    isLineWrappingEnabled_ = enabled;
    needsLayout_ = true;
  }
  bool isLineWrappingEnabled() const { return isLineWrappingEnabled_; }
  void setTextContainerInset(TextContainerInset inset) {
    textContainerInset_ = soundTextInset(inset);
    needsLayout_ = true;
  }
  const TextContainerInset& textContainerInset() const { return textContainerInset_; }
  void setLineHeightMultiplier(double multiplier) {
    lineHeightMultiplier_ = multiplier;
    needsLayout_ = true;
  }
  double lineHeightMultiplier() const { return lineHeightMultiplier_; }
  void setTabWidth(int spaces) {
    tabWidth_ = spaces;
    needsLayout_ = true;
  }
  int tabWidth() const { return tabWidth_; }

  void setScrollViewWidth(double width) {
    scrollViewWidth_ = width;
    needsLayout_ = true;
  }
  double scrollViewWidth() const { return scrollViewWidth_; }
  // In content coordinates: the part of the content that is on screen.
  void setViewport(uikit::Rect viewport) {
    viewport_ = viewport;
    needsLayout_ = true;
  }
  const uikit::Rect& viewport() const { return viewport_; }

  void setNeedsLayout() { needsLayout_ = true; }
  bool needsLayout() const { return needsLayout_; }
  // When layout is needed: typesets every line not measured at the current
  // width and settings, places them one under the other, and prepares the
  // lines that meet the viewport for display.
  void layoutIfNeeded();

  // The services it lays out with, for those that hold only the layout manager.
  LineManager& lineManager() { return lineManager_; }
  const StringStorage& stringStorage() const { return stringStorage_; }
  LineControllerStorage& lineControllerStorage() { return lineControllerStorage_; }
  ContentSizeService& contentSizeService() { return contentSizeService_; }
  GutterWidthService& gutterWidthService() { return gutterWidthService_; }
  CaretRectService& caretRectService() { return caretRectService_; }
  SelectionRectService& selectionRectService() { return selectionRectService_; }
  HighlightService& highlightService() { return highlightService_; }
  const InvisibleCharacterConfiguration& invisibleCharacters() const { return invisibleCharacters_; }

  // The lines the last pass prepared for display: [first, first + count).
  std::size_t firstVisibleLine() const { return firstVisibleLine_; }
  std::size_t visibleLineCount() const { return visibleLineCount_; }

 private:
  TypesetMetrics currentMetrics() const;

  LineManager& lineManager_;
  std::shared_ptr<const LanguageMode> languageMode_;
  const StringStorage& stringStorage_;
  LineControllerStorage& lineControllerStorage_;
  ContentSizeService& contentSizeService_;
  GutterWidthService& gutterWidthService_;
  CaretRectService& caretRectService_;
  SelectionRectService& selectionRectService_;
  HighlightService& highlightService_;
  const InvisibleCharacterConfiguration& invisibleCharacters_;

  std::shared_ptr<const Theme> theme_;
  bool showLineNumbers_ = false;
  bool isLineWrappingEnabled_ = true;
  TextContainerInset textContainerInset_;
  double lineHeightMultiplier_ = 1;
  int tabWidth_ = kDefaultTabWidth;
  double scrollViewWidth_ = 0;
  uikit::Rect viewport_;
  bool needsLayout_ = true;

  std::size_t firstVisibleLine_ = 0;
  std::size_t visibleLineCount_ = 0;
};

}  // namespace codeeditor
