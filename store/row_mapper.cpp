#include "store/row_mapper.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstring>

namespace store::row_mapping {

ColumnValue columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      if (!text) return {};
      // ICU's decoding replaces each ill-formed sequence by U+FFFD.
      std::string decoded;
      icu::UnicodeString::fromUTF8(icu::StringPiece(text, static_cast<std::int32_t>(std::strlen(text))))
          .toUTF8String(decoded);
      return decoded;
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
      if (!bytes) return {};
      return Bytes(bytes, bytes + sqlite3_column_bytes(statement, column));
    }
    default:
      return {};
  }
}

std::string lowercased(std::string_view name) {
  std::string result;
  icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(result);
  return result;
}

PreparedStatement prepare(sqlite3* database, const char* sql) {
  sqlite3_stmt* handle = nullptr;
  sqlite3_prepare_v2(database, sql, -1, &handle, nullptr);
  return PreparedStatement(handle);
}

}  // namespace store::row_mapping
