#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Decodes base64 text, skipping every character outside the base64 alphabet
// (line breaks between armour lines, for one). None when what is left is not
// whole base64: a length that is not a multiple of four, or padding inside.
std::optional<std::string> base64DecodeIgnoringUnknownCharacters(std::string_view text);

}  // namespace foundation
