/*
 * Writes the line and its newline in one call, then flushes at once.
 */
#include "platform/host/diagnostic_line.h"

#include <cstdio>

namespace host {

void printDiagnosticLine(const std::string& line) {
  std::string text = line + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace host
