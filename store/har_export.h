#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/export_files.h"
#include "store/har_model.h"
#include "store/header_parse.h"
#include "store/sqlite_handle.h"

namespace store {

// The host query (all pairs when no host) and the user-agents query, prepared
// and bound; an empty statement when preparing failed. They print nothing.
PreparedStatement prepareHarQueryForHost(sqlite3* database, const std::optional<std::string>& host);
PreparedStatement prepareHarQueryForUserAgents(sqlite3* database, const std::vector<std::string>& userAgents);

// Turns every row into an entry and writes it into the temporary directory as
// it comes, under the name of the rows' date range once the last is written;
// prints "HAR file generated at " and the file URL. Fails, leaving no file,
// when encoding or writing fails, and when a step ends in an error: a
// truncated export must not pass for a whole one. Leaves the statement to its caller.
ExportResult writeHar(sqlite3_stmt* statement);

// The stored header text as pairs, in the stored order; never fails (a bad
// text gives none, and one that is not JSON prints why).
std::vector<HARHeader> parseHarHeaders(std::string_view text);
std::vector<HARHeader> harHeadersFromDictionary(HeaderList headers);

}  // namespace store
