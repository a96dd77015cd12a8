/*
 * Reads one column of the current row as a ColumnValue and folds names to lower case, the two
 * helpers queryRows uses to fill models.
 */
#include "store/row_mapper.h"

namespace store::detail {

std::string lowercased(std::string text) {
  // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

ColumnValue columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_TEXT:
      // A null text pointer gives none, not an empty text.
      if (!sqlite3_column_text(statement, column)) return std::monostate{};
      return columnText(statement, column);
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
      if (!bytes) return std::monostate{};
      return std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(statement, column));
    }
    default:
      return std::monostate{};
  }
}

}  // namespace store::detail
