#pragma once

#include "platform/host/value.h"

namespace editor {

// A number prop where an integer is needed: truncated toward zero; an
// infinite or out-of-range value gives the nearest int, NaN and a value that
// is not a number give 0.
int integerValue(const host::Value& number);

// A number prop where a length or factor is needed; 0 for a value that is not a number.
double floatingValue(const host::Value& number);

}  // namespace editor
