#pragma once

#include <string>

namespace codeeditor {

// What the tab key inserts, and one level of a new line's indentation.
struct IndentStrategy {
  enum class Kind { tab, space };
  Kind kind = Kind::tab;
  int length = 2;  // columns of one level; the number of spaces for `space`
  bool operator==(const IndentStrategy&) const = default;

  static constexpr int kMaxLength = 100;
  // One level: a tab, or `length` spaces (at least 1, at most kMaxLength).
  std::string text() const;
};

}  // namespace codeeditor
