#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "store/row_models.h"
#include "store/sqlite_handle.h"

namespace store {

// The rows a query gave, in SQLite's order, and whether it read them to the
// end. `readToEnd` is false when the statement could not be prepared or a step
// ended in an error; `rows` then holds what was read before.
template <typename Row>
struct QueryResult {
  std::vector<Row> rows;
  bool readToEnd = false;
};

namespace row_mapping {

// A column's value in the current row by its storage class: the integer, the
// text (up to its first zero byte, ill-formed UTF-8 replaced by U+FFFD) or the
// bytes. None for FLOAT and NULL, and for a text or blob SQLite gives no data for.
using ColumnValue = std::variant<std::monostate, std::int64_t, std::string, Bytes>;
ColumnValue columnValue(sqlite3_stmt* statement, int column);

// Lower-cased as the platform does it, independent of locale.
std::string lowercased(std::string_view name);

// A value whose storage class does not suit the property leaves its default.
template <typename Kind>
void assign(Kind& property, ColumnValue&& value) {
  if constexpr (std::is_same_v<Kind, std::int64_t>) {
    if (auto* integer = std::get_if<std::int64_t>(&value)) property = *integer;
  } else if constexpr (std::is_same_v<Kind, std::int32_t>) {
    // Keeps the low 32 bits, as the platform's narrowing does.
    if (auto* integer = std::get_if<std::int64_t>(&value)) property = static_cast<std::int32_t>(*integer);
  } else if constexpr (std::is_same_v<Kind, std::string>) {
    if (auto* text = std::get_if<std::string>(&value)) property = std::move(*text);
  } else {
    static_assert(std::is_same_v<Kind, Bytes>);
    if (auto* bytes = std::get_if<Bytes>(&value)) property = std::move(*bytes);
  }
}

// For each column of the statement, the index of the model property of the
// same name compared without regard to case, or -1 when none matches.
template <typename Row>
std::vector<int> propertyOfEachColumn(sqlite3_stmt* statement) {
  std::unordered_map<std::string, int> byLowercasedName;
  std::apply(
      [&](const auto&... property) {
        int index = 0;
        (byLowercasedName.emplace(lowercased(property.name), index++), ...);
      },
      Row::properties());
  std::vector<int> columns(static_cast<std::size_t>(sqlite3_column_count(statement)), -1);
  for (std::size_t column = 0; column < columns.size(); ++column) {
    const char* name = sqlite3_column_name(statement, static_cast<int>(column));
    if (!name) continue;
    if (auto it = byLowercasedName.find(lowercased(name)); it != byLowercasedName.end()) columns[column] = it->second;
  }
  return columns;
}

template <typename Row>
void setProperty(Row& row, int index, ColumnValue&& value) {
  std::apply(
      [&](const auto&... property) {
        int i = 0;
        ((i++ == index ? assign(row.*(property.member), std::move(value)) : void()), ...);
      },
      Row::properties());
}

PreparedStatement prepare(sqlite3* database, const char* sql);

}  // namespace row_mapping

// Runs a SELECT and makes one `Row` per result row, each property filled from
// the column of its name. Reports nothing itself: a failure shows in
// `readToEnd`. The statement is finalized before it returns.
template <typename Row>
QueryResult<Row> queryRows(sqlite3* database, const char* sql) {
  QueryResult<Row> result;
  PreparedStatement statement = row_mapping::prepare(database, sql);
  if (!statement) return result;
  const std::vector<int> propertyOfColumn = row_mapping::propertyOfEachColumn<Row>(statement.get());
  int step;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
    Row& row = result.rows.emplace_back();
    for (std::size_t column = 0; column < propertyOfColumn.size(); ++column) {
      if (propertyOfColumn[column] < 0) continue;
      row_mapping::setProperty(row, propertyOfColumn[column],
                               row_mapping::columnValue(statement.get(), static_cast<int>(column)));
    }
  }
  result.readToEnd = step == SQLITE_DONE;
  return result;
}

inline QueryResult<BlockedUrl> queryBlockedUrls(sqlite3* database, const char* sql) {
  return queryRows<BlockedUrl>(database, sql);
}

inline QueryResult<HttpOverride> queryOverrides(sqlite3* database, const char* sql) {
  return queryRows<HttpOverride>(database, sql);
}

}  // namespace store
