#pragma once

#include <optional>

#include "platform/codeeditor/layout/line_manager.h"
#include "platform/uikit/font.h"

namespace codeeditor {

// The width of the line-number gutter: room for the digits of the line count
// in the line-number font, with this padding on each side; none while line
// numbers are off.
class GutterWidthService {
 public:
  static constexpr double kHorizontalPadding = 8;

  explicit GutterWidthService(const LineManager& lineManager);

  void setShowLineNumbers(bool show);
  bool showLineNumbers() const { return showLineNumbers_; }
  void setFont(uikit::Font font);
  const uikit::Font& font() const { return font_; }

  double gutterWidth();
  // Drops the cached width: the line count may have changed.
  void invalidateLineNumberWidth() { cachedWidth_.reset(); }

 private:
  const LineManager& lineManager_;
  bool showLineNumbers_ = false;
  uikit::Font font_;
  std::optional<double> cachedWidth_;
};

}  // namespace codeeditor
