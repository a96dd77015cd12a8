#pragma once

#include <string>
#include <string_view>

namespace store {

// `text` with every byte that may not stand in a URL written as "%XX" (upper
// case): controls, space, DEL, non-ASCII bytes (so UTF-8 text is escaped byte
// by byte) and the characters "<>\^`{|}. Everything else, existing escapes and
// reserved characters included, stays as it is.
std::string percentEncodedURL(std::string_view text);

}  // namespace store
