#pragma once

#include <string>
#include <string_view>

namespace foundation {

// Whether `bytes` is well-formed UTF-8 (no surrogates, nothing past U+10FFFF).
bool isWellFormedUtf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD, one per maximal
// ill-formed subpart, as the platform's lenient decoding does.
std::string replacingIllFormedUtf8(std::string_view bytes);

}  // namespace foundation
