/*
 * Builds the text of one indentation level: a tab, or `length` spaces clamped to between 1 and
 * kMaxLength, so a zero or negative length still gives one space.
 */
#include "platform/codeeditor/indent_strategy.h"

#include <algorithm>

namespace codeeditor {

std::string IndentStrategy::text() const {
  if (kind == Kind::tab) return "\t";
  return std::string(static_cast<std::size_t>(std::clamp(length, 1, kMaxLength)), ' ');
}

}  // namespace codeeditor
