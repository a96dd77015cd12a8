#pragma once

#include <string>

#include "platform/host/value.h"

namespace host {

// JSON text of a bridge value as the bundle wrote it: whole numbers without
// a fraction (7, not 7.0), for diagnostic lines.
std::string displayJson(const Value& value);

}  // namespace host
