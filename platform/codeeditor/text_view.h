#pragma once

#include <memory>
#include <optional>

#include "platform/codeeditor/editor_state.h"
#include "platform/uikit/color.h"

namespace codeeditor {

// The code-editor text view, as far as its contents and background go.
// Main thread only.
class TextView {
 public:
  // Starts with an empty plain-text state of no theme: the view's own default look.
  TextView();

  const std::shared_ptr<const EditorState>& state() const { return state_; }
  // Replaces the whole contents. This is not an edit: nothing is reported as
  // a text change and nothing can be undone back to the previous contents.
  void setState(std::shared_ptr<const EditorState> state);
  const std::string& text() const { return state_->text(); }

  std::optional<uikit::Color> backgroundColor;  // none: the view's default

 private:
  std::shared_ptr<const EditorState> state_;
};

}  // namespace codeeditor
