#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/sqlite_handle.h"

namespace store {

// The export queries over HttpPairs: `select` followed by the filter. An empty
// owner when preparing fails.

// No host: every pair. A host: the pairs whose request header "Host" equals it.
PreparedStatement preparePairsForHost(sqlite3* database, const std::string& select,
                                      const std::optional<std::string>& host);
// The pairs whose request header "User-Agent" is one of the texts (none for no texts).
PreparedStatement preparePairsForUserAgents(sqlite3* database, const std::string& select,
                                            const std::vector<std::string>& userAgents);

// Prints "Query failed: " and SQLite's message for `database`: the line of an
// export query that could not be prepared.
void printQueryFailure(sqlite3* database);

// Why the rows of `statement` stopped before their end, for the line of an
// export that is given up.
std::string pairsUnread(sqlite3_stmt* statement);

}  // namespace store
