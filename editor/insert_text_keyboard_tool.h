#pragma once

#include <memory>
#include <string>

#include "platform/codeeditor/text_view.h"
#include "platform/keyboardtools/keyboard_tool.h"

namespace editor {

// A toolbar tool that types its text into an editor it does not keep alive.
class InsertTextKeyboardTool final : public keyboardtools::KeyboardTool {
 public:
  InsertTextKeyboardTool(std::string text, std::weak_ptr<codeeditor::TextView> textView);

  keyboardtools::DisplayRepresentation displayRepresentation() const override { return displayRepresentation_; }
  const std::string& text() const { return text_; }
  std::shared_ptr<codeeditor::TextView> textView() const { return textView_.lock(); }

  void performAction() override { insertToolText(); }
  // Types the text at the insertion point as the keyboard would; nothing once the editor is gone.
  void insertToolText();

 private:
  keyboardtools::TextRepresentation displayRepresentation_;
  std::string text_;
  std::weak_ptr<codeeditor::TextView> textView_;
};

}  // namespace editor
