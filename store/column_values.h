#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

namespace store {

// Copies out of the current row: SQLite's buffers last only until the next step.

bool columnIsNull(sqlite3_stmt* statement, int column);

// The column as text: UTF-8 up to its first zero byte, each ill-formed
// sequence replaced by U+FFFD; the empty text for NULL.
std::string columnText(sqlite3_stmt* statement, int column);
// The same text without a copy where it can: a view of SQLite's own text when
// that is well-formed, else of `scratch`, which then holds the replaced text.
// Valid until the next step, or until `scratch` changes.
std::string_view columnTextView(sqlite3_stmt* statement, int column, std::string& scratch);

// The column's bytes decoded strictly as UTF-8; none when the column is NULL,
// holds no bytes or is not well-formed UTF-8.
std::optional<std::string> columnStrictUtf8(sqlite3_stmt* statement, int column);

}  // namespace store
