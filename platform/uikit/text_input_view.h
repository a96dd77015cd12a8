#pragma once

#include <cstddef>
#include <string_view>

#include "platform/uikit/view.h"

namespace uikit {

// A range of text in UTF-16 code units, as the device counts text.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

// A view that takes keyboard input while it is first responder. The keyboard
// sends one key at a time: `insertText` with one character (code point),
// "\n" for the return key or "\t" for the tab key, at the insertion point
// (replacing the selection); `deleteBackward` for the delete key.
// A text-input view becoming first responder brings the keyboard up; the last
// one resigning hides it (see keyboard.h).
class TextInputView : public View {
 public:
  using View::View;

  bool canBecomeFirstResponder() const override { return true; }

  virtual void insertText(std::string_view utf8) = 0;
  virtual void deleteBackward() = 0;
  virtual TextRange selectedRange() const = 0;
  virtual void setSelectedRange(TextRange range) = 0;
};

}  // namespace uikit
