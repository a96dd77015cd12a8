#include "store/list_params.h"

namespace store {

PreparedStatement expandListParams(sqlite3* database, std::string_view sql, const std::vector<std::string>& texts) {
  std::string placeholders;
  for (std::size_t i = 0; i < texts.size(); ++i) placeholders += i == 0 ? "?" : ", ?";

  std::string expanded;
  for (auto marker = sql.find(listParamsMarker); marker != std::string_view::npos; marker = sql.find(listParamsMarker)) {
    expanded.append(sql.substr(0, marker)).append(placeholders);
    sql.remove_prefix(marker + listParamsMarker.size());
  }
  expanded.append(sql);

  sqlite3_stmt* handle = nullptr;
  sqlite3_prepare_v2(database, expanded.c_str(), -1, &handle, nullptr);
  PreparedStatement statement(handle);
  if (!statement) return statement;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A text that does not bind would silently match nothing.
    if (sqlite3_bind_text(handle, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK) {
      return PreparedStatement();
    }
  }
  return statement;
}

}  // namespace store
