#pragma once

#include <cstdio>
#include <string_view>

namespace store {

// Writes one diagnostic line to standard output and flushes it, so that the
// line is out before the call that printed it settles its promise.
inline void printLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace store
