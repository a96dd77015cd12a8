#include "platform/codeeditor/text_view.h"

namespace codeeditor {

TextView::TextView() : state_(std::make_shared<EditorState>(std::string(), nullptr)) {}

void TextView::setState(std::shared_ptr<const EditorState> state) {
  if (state) state_ = std::move(state);
}

}  // namespace codeeditor
