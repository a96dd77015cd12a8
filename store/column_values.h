#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

namespace store {

// Copies out of the current row: SQLite's buffers last only until the next step.

bool columnIsNull(sqlite3_stmt* statement, int column);

// The column as text: UTF-8 up to its first zero byte, each ill-formed
// sequence replaced by U+FFFD; the empty text for NULL.
std::string columnText(sqlite3_stmt* statement, int column);

// The column's bytes decoded strictly as UTF-8; none when the column is NULL,
// holds no bytes or is not well-formed UTF-8.
std::optional<std::string> columnStrictUtf8(sqlite3_stmt* statement, int column);

}  // namespace store
