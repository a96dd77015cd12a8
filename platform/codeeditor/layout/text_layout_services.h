#pragma once

#include <memory>
#include <string>

#include "platform/codeeditor/layout/caret_rect_service.h"
#include "platform/codeeditor/layout/content_size_service.h"
#include "platform/codeeditor/layout/gutter_width_service.h"
#include "platform/codeeditor/layout/highlight_service.h"
#include "platform/codeeditor/layout/invisible_character_configuration.h"
#include "platform/codeeditor/layout/language_mode.h"
#include "platform/codeeditor/layout/layout_manager.h"
#include "platform/codeeditor/layout/line_controller_factory.h"
#include "platform/codeeditor/layout/line_controller_storage.h"
#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/layout/selection_rect_service.h"
#include "platform/codeeditor/layout/string_storage.h"

namespace codeeditor {

// The layout services of one text, made in the order in which they rest on
// each other, for a text view to hold. Settings start as the code editor's
// own: no insets, line numbers off, wrapping on, no theme. One thread at a time.
class TextLayoutServices {
 public:
  TextLayoutServices();
  TextLayoutServices(const TextLayoutServices&) = delete;
  TextLayoutServices& operator=(const TextLayoutServices&) = delete;

  // Settings that several services share, given to each of them; then invalidate().
  void setTextContainerInset(TextContainerInset inset);
  void setShowLineNumbers(bool show);
  void setLineWrappingEnabled(bool enabled);
  // Settings of the layout manager alone; then invalidate().
  void setTheme(std::shared_ptr<const Theme> theme);
  void setLineHeightMultiplier(double multiplier);
  void setTabWidth(int spaces);

  // Replaces the text, then invalidate().
  void setText(std::string_view text);
  // Drops every cached size and line layout, splits the text into lines
  // again and marks the layout as needed.
  void invalidate();
  // Lays the text out for a scroll view of `width` showing `viewport`, and
  // gives the content size.
  uikit::Size layout(double width, uikit::Rect viewport);

  std::shared_ptr<const PlainTextLanguageMode> languageMode = std::make_shared<PlainTextLanguageMode>();
  StringStorage stringStorage;
  LineManager lineManager{stringStorage};
  InvisibleCharacterConfiguration invisibleCharacters;
  HighlightService highlightService{lineManager};
  GutterWidthService gutterWidthService{lineManager};
  LineControllerStorage lineControllerStorage{
      stringStorage, LineControllerFactory(stringStorage, highlightService, invisibleCharacters)};
  CaretRectService caretRectService{stringStorage, lineManager, lineControllerStorage, gutterWidthService};
  ContentSizeService contentSizeService{lineManager, lineControllerStorage, gutterWidthService, invisibleCharacters};
  SelectionRectService selectionRectService{lineManager, contentSizeService, gutterWidthService, caretRectService};
  LayoutManager layoutManager{lineManager,        languageMode,       stringStorage,    lineControllerStorage,
                              contentSizeService, gutterWidthService, caretRectService, selectionRectService,
                              highlightService,   invisibleCharacters};
};

}  // namespace codeeditor
