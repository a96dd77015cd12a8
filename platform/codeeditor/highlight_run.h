#pragma once

#include <cstdint>

#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

// A stretch of text drawn in one style: the index of its capture name's style.
struct HighlightRun {
  Utf16Range range;
  std::uint16_t style = 0;
};

}  // namespace codeeditor
