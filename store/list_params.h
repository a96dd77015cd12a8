#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "store/sqlite_handle.h"

namespace store {

// The marker a SQL text holds where a list of text parameters belongs.
inline constexpr std::string_view listParamsMarker = "{{list_params}}";

// Replaces every marker in `sql` by one "?" per text, joined by ", " (nothing
// for no texts, so an `in ()` test matches no row), prepares the result and
// binds the texts at positions 1 to n as transient UTF-8, each up to its first
// zero byte. Gives an empty statement when preparing or a bind fails; the
// connection's error message then tells why.
PreparedStatement expandListParams(sqlite3* database, std::string_view sql, const std::vector<std::string>& texts);

}  // namespace store
