#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

// The headers of one side of a pair, in the order of the members in the
// stored text; each name once (a repeated member keeps its last value).
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Parses a stored header column: only a JSON object whose members are all
// texts gives headers. Text that is not JSON (a bare scalar or the empty text
// included) prints "Failed to parse headers: " and the reason, and gives none;
// any other JSON gives none silently. Serves both exports.
HeaderList parseHeaderDictionary(std::string_view text);

// One member of a stored header text, as views into that text.
using HeaderView = std::pair<std::string_view, std::string_view>;

// Reads a stored header text that is a flat object of plain texts (no escape,
// no control character, well-formed UTF-8), the common case, without the
// general parser: `members` becomes its members in stored order, repeats
// included, as views into `text`. False for any other text, whose headers
// only parseHeaderDictionary gives.
bool readPlainHeaderMembers(std::string_view text, std::vector<HeaderView>& members);

}  // namespace store
