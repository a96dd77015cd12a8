/*
 * Keeps the text both to show and to insert, and reaches the editor only through a weak pointer.
 */
#include "editor/insert_text_keyboard_tool.h"

namespace editor {

InsertTextKeyboardTool::InsertTextKeyboardTool(std::string text, std::weak_ptr<codeeditor::TextView> textView)
    : displayRepresentation_{text}, text_(std::move(text)), textView_(std::move(textView)) {}

void InsertTextKeyboardTool::insertToolText() {
  if (auto editor = textView_.lock()) editor->insertText(text_);
}

}  // namespace editor
