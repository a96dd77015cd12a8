#pragma once

#include <optional>

#include "platform/codeeditor/layout/gutter_width_service.h"
#include "platform/codeeditor/layout/invisible_character_configuration.h"
#include "platform/codeeditor/layout/line_controller_storage.h"
#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/layout/text_container_inset.h"
#include "platform/uikit/geometry.h"

namespace codeeditor {

// The size of the laid-out text: as high as all its lines plus the top and
// bottom insets, as wide as the gutter, the widest line (and a line-break
// symbol when those are shown) and the side insets; both rounded up to a
// whole point.
class ContentSizeService {
 public:
  ContentSizeService(const LineManager& lineManager, LineControllerStorage& lineControllerStorage,
                     GutterWidthService& gutterWidthService, const InvisibleCharacterConfiguration& invisibleCharacters)
      : lineManager_(lineManager),
        lineControllerStorage_(lineControllerStorage),
        gutterWidthService_(gutterWidthService),
        invisibleCharacters_(invisibleCharacters) {}

  void setLineWrappingEnabled(bool enabled) { isLineWrappingEnabled_ = enabled; }
  bool isLineWrappingEnabled() const { return isLineWrappingEnabled_; }
  void setTextContainerInset(TextContainerInset inset);
  const TextContainerInset& textContainerInset() const { return textContainerInset_; }

  void invalidateContentSize() { cachedSize_.reset(); }
  uikit::Size contentSize();

 private:
  double lineBreakSymbolWidth() const;

  const LineManager& lineManager_;
  LineControllerStorage& lineControllerStorage_;
  GutterWidthService& gutterWidthService_;
  const InvisibleCharacterConfiguration& invisibleCharacters_;
  bool isLineWrappingEnabled_ = true;
  TextContainerInset textContainerInset_;
  std::optional<uikit::Size> cachedSize_;
};

}  // namespace codeeditor
