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

// One member of a stored header text, as views.
using HeaderView = std::pair<std::string_view, std::string_view>;

// Reads a stored header text that is a flat object of texts (no control
// character, well-formed UTF-8, no escape but the two-byte ones such as "\/"
// and "\""), the common case, without the general parser: `members` becomes
// its members in stored order, repeats included, as views into `text` or, for
// the texts that hold escapes, into `unescaped`, which it refills. False for any
// other text, whose headers only parseHeaderDictionary gives.
bool readFlatHeaderMembers(std::string_view text, std::vector<HeaderView>& members, std::string& unescaped);

}  // namespace store
