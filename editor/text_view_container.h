#pragma once

#include <memory>
#include <string>

#include "platform/codeeditor/text_view.h"
#include "platform/uikit/text_input_view.h"

namespace editor {

// The text view's place in the view hierarchy: the view that holds its frame,
// takes the keyboard's keys for it and is first responder in the window
// while the text view is. Main thread only.
class TextViewContainer final : public uikit::TextInputView {
 public:
  explicit TextViewContainer(std::shared_ptr<codeeditor::TextView> textView) : textView_(std::move(textView)) {}

  std::string className() const override { return "TextView"; }
  codeeditor::TextView& textView() const { return *textView_; }

  // The text view begins editing (its delegate may refuse), then the window takes it.
  bool becomeFirstResponder() override;
  // The text view ends editing (its delegate may refuse), then the window lets it go.
  bool resignFirstResponder() override;

  void insertText(std::string_view utf8) override;
  void deleteBackward() override;
  uikit::TextRange selectedRange() const override;
  void setSelectedRange(uikit::TextRange range) override;

  // The base's keys and the text view's: "text", "selectedRange" {location,
  // length}, "canUndo", "canRedo", and every setting under its own name.
  nlohmann::json inspect() const override;

 private:
  std::shared_ptr<codeeditor::TextView> textView_;
};

}  // namespace editor
