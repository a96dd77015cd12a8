#pragma once

#include "platform/uikit/geometry.h"

namespace codeeditor {

// The space between the text and the edges of its container, in points.
using TextContainerInset = uikit::EdgeInsets;

// Insets as the layout measures them: a side that is negative or not a
// number is 0, and one beyond kMaximumTextInset (an infinity, say) is that
// much, so that a bad value never makes the content size infinite.
inline constexpr double kMaximumTextInset = 1'000'000;
TextContainerInset soundTextInset(TextContainerInset inset);

}  // namespace codeeditor
