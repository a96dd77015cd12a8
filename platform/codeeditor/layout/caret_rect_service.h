#pragma once

#include "platform/codeeditor/layout/gutter_width_service.h"
#include "platform/codeeditor/layout/line_controller_storage.h"
#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/layout/text_container_inset.h"
#include "platform/codeeditor/text_offsets.h"
#include "platform/uikit/geometry.h"

namespace codeeditor {

// Where the caret is drawn for a location, in content coordinates.
class CaretRectService {
 public:
  static constexpr double kCaretWidth = 2;

  CaretRectService(const StringStorage& stringStorage, const LineManager& lineManager,
                   LineControllerStorage& lineControllerStorage, GutterWidthService& gutterWidthService)
      : stringStorage_(stringStorage),
        lineManager_(lineManager),
        lineControllerStorage_(lineControllerStorage),
        gutterWidthService_(gutterWidthService) {}

  void setShowLineNumbers(bool show) { showLineNumbers_ = show; }
  bool showLineNumbers() const { return showLineNumbers_; }
  void setTextContainerInset(TextContainerInset inset) { textContainerInset_ = soundTextInset(inset); }
  const TextContainerInset& textContainerInset() const { return textContainerInset_; }

  // As the last layout pass placed the lines. A location past the end of the
  // text is its end; one inside a line break or a surrogate pair is the end
  // of the line or the start of the pair. At a soft line break the caret
  // starts the next fragment.
  uikit::Rect caretRect(Utf16Offset location);
  // The left edge of the text, past the gutter and the left inset.
  double textOriginX();

 private:
  const StringStorage& stringStorage_;
  const LineManager& lineManager_;
  LineControllerStorage& lineControllerStorage_;
  GutterWidthService& gutterWidthService_;
  bool showLineNumbers_ = false;
  TextContainerInset textContainerInset_;
};

}  // namespace codeeditor
