#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/column_values.h"
#include "store/row_models.h"
#include "store/sqlite_handle.h"

namespace store {

template <typename Model>
struct QueryResult {
  std::vector<Model> rows;  // in the order SQLite returned them
  bool complete = false;    // prepared and read to SQLITE_DONE; otherwise `rows` may be short
};

namespace detail {

std::string lowercased(std::string text);

// The value of one column of the current row.
ColumnValue columnValue(sqlite3_stmt* statement, int column);

}  // namespace detail

// Runs `sql` and makes one `Model` per result row, each property filled from
// the column whose name matches it without regard to case. Failures show as a
// short or empty result that is not `complete`.
template <typename Model>
QueryResult<Model> queryRows(sqlite3* database, const char* sql) {
  QueryResult<Model> result;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database, sql, -1, &raw, nullptr) != SQLITE_OK) return result;
  PreparedStatement statement(raw);

  std::map<std::string, const RowProperty<Model>*> byName;
  for (const auto& property : Model::properties()) byName[detail::lowercased(property.name)] = &property;
  int columns = sqlite3_column_count(statement.get());

  int step;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
    Model row;
    for (int column = 0; column < columns; ++column) {
      const char* name = sqlite3_column_name(statement.get(), column);
      if (!name) continue;
      auto property = byName.find(detail::lowercased(name));
      if (property == byName.end()) continue;
      property->second->assign(row, detail::columnValue(statement.get(), column));
    }
    result.rows.push_back(std::move(row));
  }
  result.complete = step == SQLITE_DONE;
  return result;
}

inline QueryResult<BlockedUrl> queryBlockedUrls(sqlite3* database, const char* sql) {
  return queryRows<BlockedUrl>(database, sql);
}

inline QueryResult<HttpOverride> queryOverrides(sqlite3* database, const char* sql) {
  return queryRows<HttpOverride>(database, sql);
}

}  // namespace store
