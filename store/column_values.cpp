/*
 * Reads SQLite column values as UTF-8 strings, repairing or rejecting ill-formed bytes.
 */
#include "store/column_values.h"

#include <string_view>

#include "platform/foundation/utf8_text.h"

namespace store {

bool columnIsNull(sqlite3_stmt* statement, int column) { return sqlite3_column_type(statement, column) == SQLITE_NULL; }

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // sqlite3_column_text returns null for a NULL column, which gives the empty text.
  if (!text) return {};
  return foundation::replacingIllFormedUtf8(std::string_view(text));
}

std::string_view columnTextView(sqlite3_stmt* statement, int column, std::string& scratch) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text) return {};
  std::string_view stored(text);
  // Well-formed text is returned as a view of SQLite's buffer with no copy, and scratch is left
  // untouched.
  if (foundation::isWellFormedUtf8(stored)) return stored;
  scratch = foundation::replacingIllFormedUtf8(stored);
  return scratch;
}

std::optional<std::string> columnStrictUtf8(sqlite3_stmt* statement, int column) {
  // Read as a blob so that zero bytes inside the value are kept, unlike the text readers, which
  // stop at the first zero.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  // The count is taken after sqlite3_column_blob, so it matches the buffer just fetched.
  int count = sqlite3_column_bytes(statement, column);
  if (!bytes || count < 1) return std::nullopt;
  std::string_view body(bytes, static_cast<size_t>(count));
  if (!foundation::isWellFormedUtf8(body)) return std::nullopt;
  return std::string(body);
}

}  // namespace store
