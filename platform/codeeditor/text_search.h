#pragma once

#include <string_view>
#include <vector>

#include "platform/codeeditor/search_query.h"

namespace codeeditor {

// Searches a UTF-8 text for `query`, giving its matches in text order as
// UTF-16 ranges of the whole text.
//
// Matches never overlap: the scan takes the leftmost match and goes on after
// its end, so "aa" in "aaaa" gives 0..2 and 2..4, and "aa" in "aaa" gives 0..2.
// Without case sensitivity the query and the text are compared under full
// Unicode case folding ("STRASSE" finds "straße", "ß" finds "SS"), and the
// ranges are those of the original text. Either way a match covers whole
// characters: one that would start or end inside a character, or inside the
// folding of one (the first "s" of "ß"), is no match.
//
// An empty query matches nothing. A query range is clamped to the text and
// shrunk to whole characters. Matches past the 32-bit UTF-16 offsets of the
// text view are not given.
std::vector<SearchResult> search(std::string_view text, const SearchQuery& query);

}  // namespace codeeditor
