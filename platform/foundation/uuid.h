#pragma once

#include <string>

namespace foundation {

// A fresh random (version 4) UUID in its standard text form: 36 characters,
// upper-case hexadecimal digits in groups of 8-4-4-4-12 joined by hyphens,
// as the platform writes UUID strings.
std::string newUUIDString();

}  // namespace foundation
