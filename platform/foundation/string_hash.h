#pragma once

#include <cstdint>
#include <string_view>

namespace foundation {

// The string object's hash: a function of the text's UTF-16 code units alone
// (no per-launch seed), the same in every process; 0 for the empty text.
std::int64_t stringHash(std::string_view utf8);

}  // namespace foundation
