#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/codeeditor/layout/caret_rect_service.h"
#include "platform/codeeditor/layout/content_size_service.h"
#include "platform/codeeditor/layout/gutter_width_service.h"
#include "platform/codeeditor/layout/highlight_service.h"
#include "platform/codeeditor/layout/invisible_character_configuration.h"
#include "platform/codeeditor/layout/language_mode.h"
#include "platform/codeeditor/layout/layout_manager.h"
#include "platform/codeeditor/layout/line_controller_storage.h"
#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/layout/selection_rect_service.h"
#include "platform/codeeditor/layout/string_storage.h"
#include "platform/host/shadow_view.h"
#include "platform/host/value.h"
#include "platform/host/view_manager.h"

namespace editor {

// The editor's layout node: an off-screen copy of the text in the code
// editor's layout services, laid out at the width the host gives the
// component, whose content height becomes the component's intrinsic height.
// Made, fed and released on the host's layout thread; touches no view.
class CodeEditorShadowView final : public host::ShadowView,
                                   public codeeditor::LineControllerStorageDelegate,
                                   public codeeditor::LineControllerDelegate {
 public:
  // The height of the viewport in which lines are prepared for display.
  static constexpr double kViewportHeight = 10'000;

  // buildMeasuringPipeline.
  CodeEditorShadowView();

  // The component's five layout-prop entries, in export order, for the view
  // manager's export table; null sets a prop back to its default.
  static std::vector<host::ExportEntry> layoutPropEntries();

  // The five layout props: each stores its value, applies it to the
  // services and invalidates the measurement.
  void setText(const std::string& value);
  void setTextBottomInset(host::Value value);
  void setFontSize(host::Value value);
  void setWrapLines(bool value);
  void setShowLineNumbers(bool value);

  // Drops every cached size and line layout and rebuilds the lines from the text.
  void invalidateMeasurement();
  // measureAndLayout: the host's layout step for the node.
  void layoutWithMetrics(const host::LayoutMetrics& metrics, host::LayoutContext& context) override;

  // The text to measure: the string storage's, held once.
  std::string_view text() const { return stringView.text(); }

  host::Value textBottomInset = 0;
  host::Value fontSize = 14;
  bool wrapLines = true;
  bool showLineNumbers = true;
  std::shared_ptr<const codeeditor::PlainTextLanguageMode> languageMode;
  codeeditor::StringStorage stringView;
  codeeditor::LineManager lineManager;
  codeeditor::InvisibleCharacterConfiguration invisibleCharsConfig;
  codeeditor::HighlightService highlightService;
  codeeditor::GutterWidthService gutterService;
  codeeditor::LineControllerStorage lineControllerStorage;
  codeeditor::CaretRectService caretRectService;
  codeeditor::ContentSizeService contentSizeService;
  codeeditor::SelectionRectService selectionRectService;
  codeeditor::LayoutManager layoutManager;

  // Delegate of the line-controller storage and of every line controller.
  void didCreateLineController(codeeditor::LineController& controller) override;
  std::shared_ptr<codeeditor::LineSyntaxHighlighter> syntaxHighlighterForLineController(
      codeeditor::LineController& controller) override;
  // Measuring lays out again whenever the host asks, so a controller's
  // request for a new layout is ignored.
  void lineControllerDidInvalidateLayout(codeeditor::LineController&) override {}

 private:
  void applyShadowTextInset();
  void applyShadowFontSize();
};

}  // namespace editor
