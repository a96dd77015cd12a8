#pragma once

#include <tree_sitter/api.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace codeeditor {

// Text as the highlighting reads it: the parser through an input callback,
// query predicates a node's bytes at a time.
class TextSource {
 public:
  virtual ~TextSource() = default;
  virtual std::uint32_t byteLength() const = 0;
  // Bytes [start, end), clamped to the text; `buffer` holds them when they
  // are not contiguous in storage.
  virtual std::string_view bytes(std::uint32_t start, std::uint32_t end, std::string& buffer) const = 0;
  // Valid while the source lives and is not changed.
  virtual TSInput input() const = 0;
};

// A contiguous text.
class StringTextSource final : public TextSource {
 public:
  explicit StringTextSource(std::string_view text) : text_(text) {}
  std::uint32_t byteLength() const override { return static_cast<std::uint32_t>(text_.size()); }
  std::string_view bytes(std::uint32_t start, std::uint32_t end, std::string&) const override {
    start = std::min<std::uint32_t>(start, byteLength());
    end = std::clamp<std::uint32_t>(end, start, byteLength());
    return text_.substr(start, end - start);
  }
  TSInput input() const override { return {const_cast<StringTextSource*>(this), &read, TSInputEncodingUTF8, nullptr}; }

 private:
  static const char* read(void* payload, std::uint32_t byte, TSPoint, std::uint32_t* length) {
    const auto& text = static_cast<StringTextSource*>(payload)->text_;
    byte = std::min<std::uint32_t>(byte, static_cast<std::uint32_t>(text.size()));
    *length = static_cast<std::uint32_t>(text.size()) - byte;
    return text.data() + byte;
  }
  std::string_view text_;
};

}  // namespace codeeditor
