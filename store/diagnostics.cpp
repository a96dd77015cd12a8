/*
 * Writes one diagnostic line to standard output and flushes it at once.
 */
#include "store/diagnostics.h"

#include <cstdio>

namespace store {

void printLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace store
