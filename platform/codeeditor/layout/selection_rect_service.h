#pragma once

#include <vector>

#include "platform/codeeditor/layout/caret_rect_service.h"
#include "platform/codeeditor/layout/content_size_service.h"
#include "platform/codeeditor/layout/gutter_width_service.h"
#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/layout/text_container_inset.h"
#include "platform/codeeditor/text_offsets.h"
#include "platform/uikit/geometry.h"

namespace codeeditor {

// The rectangles that show a selected range, in content coordinates: the
// rest of its first row, the whole rows between, and its last row up to its
// end; one rectangle when it starts and ends on one row.
class SelectionRectService {
 public:
  SelectionRectService(const LineManager& lineManager, ContentSizeService& contentSizeService,
                       GutterWidthService& gutterWidthService, CaretRectService& caretRectService)
      : lineManager_(lineManager),
        contentSizeService_(contentSizeService),
        gutterWidthService_(gutterWidthService),
        caretRectService_(caretRectService) {}

  void setTextContainerInset(TextContainerInset inset) { textContainerInset_ = soundTextInset(inset); }
  const TextContainerInset& textContainerInset() const { return textContainerInset_; }

  // None for an empty range; a range past the end of the text ends there.
  std::vector<uikit::Rect> selectionRects(Utf16Range range);

 private:
  const LineManager& lineManager_;
  ContentSizeService& contentSizeService_;
  GutterWidthService& gutterWidthService_;
  CaretRectService& caretRectService_;
  TextContainerInset textContainerInset_;
};

}  // namespace codeeditor
