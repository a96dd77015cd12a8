#pragma once

#include <string_view>

namespace store {

// Prints `line` and a line break to standard output and flushes, so that the
// line is out before the call that printed it settles.
void printLine(std::string_view line);

}  // namespace store
