#pragma once

#include <string>
#include <string_view>

namespace codeeditor {

// The text that the layout reads, as UTF-8.
class StringStorage {
 public:
  explicit StringStorage(std::string text = {}) : text_(std::move(text)) {}

  std::string_view text() const { return text_; }
  // Copies into the storage's own buffer, which is reused when it is large
  // enough: replacing a text never holds two copies of it.
  void setText(std::string_view text) { text_.assign(text); }

 private:
  std::string text_;
};

}  // namespace codeeditor
