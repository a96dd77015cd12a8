#pragma once

#include <string>

namespace host {

// Prints one diagnostic line on standard output, in order with the bundle's console.log.
void printDiagnosticLine(const std::string& line);

}  // namespace host
