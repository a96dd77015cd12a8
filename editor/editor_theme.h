#pragma once

#include "platform/codeeditor/theme.h"
#include "platform/uikit/color.h"
#include "platform/uikit/user_interface_style.h"

namespace editor {

// The text view's theme, plus the fill behind the text and the style the
// theme declares for itself.
class EditorTheme : public codeeditor::Theme {
 public:
  virtual uikit::Color backgroundColor() const = 0;
  virtual uikit::UserInterfaceStyle userInterfaceStyle() const = 0;
};

}  // namespace editor
