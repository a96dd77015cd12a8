#pragma once

#include <variant>

#include "platform/foundation/error.h"
#include "store/sqlite_handle.h"

namespace store {

// Opens db.sqlite in the app-group container and brings its schema to the
// current version, printing what it did. Gives the open connection, which the
// caller closes, or the error with domain "Could not open database" and code 1
// when there is no container or SQLite cannot open the file. A schema step
// that fails does not fail the open; it leaves `schema_version` as it was, so
// that the next open tries again. Sets no pragma, busy handler or time-out.
std::variant<DatabaseConnection, foundation::Error> openDatabase();

}  // namespace store
