/*
 * Turns SQL holding a list marker into a prepared statement with one placeholder per text, bound
 * in order.
 */
#include "store/list_params.h"

namespace store {

PreparedStatement expandListParams(sqlite3* database, const std::string& sql, const std::vector<std::string>& texts) {
  static constexpr std::string_view marker = "{{list_params}}";
  std::string placeholders;
  for (size_t i = 0; i < texts.size(); ++i) placeholders += i ? ", ?" : "?";

  std::string expanded = sql;
  // Searching resumes past the inserted run, so each marker is replaced exactly once.
  for (size_t at = expanded.find(marker); at != std::string::npos;
       at = expanded.find(marker, at + placeholders.size())) {
    expanded.replace(at, marker.size(), placeholders);
  }

  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database, expanded.c_str(), -1, &raw, nullptr) != SQLITE_OK) return PreparedStatement();
  PreparedStatement statement(raw);
  for (size_t i = 0; i < texts.size(); ++i) {
    // SQLITE_TRANSIENT has SQLite copy each text, so `texts` need not outlive the statement.
    sqlite3_bind_text(statement.get(), static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
  }
  return statement;
}

}  // namespace store
