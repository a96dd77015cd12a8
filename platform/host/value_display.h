#pragma once

#include <cstddef>
#include <string>

#include "platform/host/value.h"

namespace host {

// The most bytes of a value a diagnostic line shows; what follows is cut to "…".
inline constexpr size_t maximumShownLength = 300;

// `text` as a line shows it: cut after `maximumShownLength` bytes (never
// inside a character) with "…" added when longer.
std::string shownText(std::string text);

// JSON text of a bridge value as the bundle wrote it: whole numbers without
// a fraction (7, not 7.0), cut as `shownText` cuts, for diagnostic lines.
// Only what is shown is written, so showing any value is quick.
std::string displayJson(const Value& value);

}  // namespace host
