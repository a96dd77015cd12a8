#pragma once

#include <variant>

#include "platform/foundation/error.h"
#include "store/sqlite_handle.h"

namespace store {

// Opens db.sqlite in the app-group container and brings its schema to the
// current version, printing what it did. Gives the open connection, which the
// caller closes, or the error with domain "Could not open database" and code 1.
std::variant<DatabaseConnection, foundation::Error> openDatabase();

}  // namespace store
