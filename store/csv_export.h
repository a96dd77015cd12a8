#pragma once

#include <sqlite3.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/export_files.h"
#include "store/sqlite_handle.h"

namespace store {

// The HTTP headers every CSV row carries, in column order after the leading columns.
extern const std::array<std::string_view, 30> csvHeaderNames;

// A value as one CSV cell: in double quotes, quotes doubled, each line feed a space.
std::string quotedCsvValue(std::string_view value);

// The cell of one header name, from its value on each side (null where that
// side lacks it): empty for neither, else one quoted field holding the value,
// or the request value, "|" and the response value, each escaped as above.
std::string csvHeaderCell(const std::string* requestValue, const std::string* responseValue);

// The host query (all pairs when no host) and the user-agents query, prepared
// and bound; an empty statement when preparing failed.
PreparedStatement prepareCsvQueryForHost(sqlite3* database, const std::optional<std::string>& host);
PreparedStatement prepareCsvQueryForUserAgents(sqlite3* database, const std::vector<std::string>& userAgents);

// Runs the query and writes the file; the statement is finalized before it
// returns. A query that cannot be prepared prints "Query failed: " and
// SQLite's message and gives the fetch error.
ExportResult exportCsvForHost(sqlite3* database, const std::optional<std::string>& host);
ExportResult exportCsvForUserAgents(sqlite3* database, const std::vector<std::string>& userAgents);

// Reads every row of `statement` (the last two columns are the request and the
// response headers, the others leading columns) and writes the CSV text into
// the Documents directory as the rows come, under the name of their date range
// once the last is written. A step that ends in an error gives the fetch error
// and no file: a truncated export must not pass for a whole one. A failed
// write gives the write error and no file either. Leaves the statement to its caller.
ExportResult writeCsv(sqlite3_stmt* statement);

}  // namespace store
