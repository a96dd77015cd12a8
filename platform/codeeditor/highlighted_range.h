#pragma once

#include <string>

#include "platform/codeeditor/text_offsets.h"
#include "platform/uikit/color.h"

namespace codeeditor {

// A stretch of the text drawn with a background of its own, such as a search result.
struct HighlightedRange {
  std::string id;
  Utf16Range range;
  uikit::Color color;
  double cornerRadius = 0;
  bool operator==(const HighlightedRange&) const = default;
};

}  // namespace codeeditor
