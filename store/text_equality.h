#pragma once

#include <string_view>

namespace store {

// Text equality as the platform's strings compare: case-sensitive, with
// canonically equivalent Unicode forms (composed "é" and "e" + U+0301) equal.
bool canonicallyEqual(std::string_view left, std::string_view right);

}  // namespace store
