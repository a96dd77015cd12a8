#pragma once

#include <string>
#include <vector>

#include "store/sqlite_handle.h"

namespace store {

// Replaces every "{{list_params}}" in `sql` by one "?" per text (joined by
// ", "; nothing for no texts, which matches no row), prepares the result and
// binds the texts at positions 1 to n. An empty owner when preparing fails.
PreparedStatement expandListParams(sqlite3* database, const std::string& sql, const std::vector<std::string>& texts);

}  // namespace store
