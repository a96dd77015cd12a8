/*
 * Prepares the export queries over HttpPairs by appending a WHERE filter on a request header read
 * from the stored JSON, and words the lines printed when those queries fail.
 */
#include "store/pair_queries.h"

#include "store/diagnostics.h"
#include "store/list_params.h"

namespace store {

PreparedStatement preparePairsForHost(sqlite3* database, const std::string& select,
                                      const std::optional<std::string>& host) {
  std::string sql = select;
  // ->> yields the member as SQL text; a row without Host gives NULL, which never equals the bound
  // host.
  if (host) sql += "\nWHERE json(RequestHeaders)->>'Host' = ?1";
  sqlite3_stmt* handle = nullptr;
  // On failure the handle stays null, so the owner is empty and binding is skipped.
  sqlite3_prepare_v2(database, sql.c_str(), -1, &handle, nullptr);
  PreparedStatement statement(handle);
  if (statement && host) sqlite3_bind_text(statement.get(), 1, host->c_str(), -1, SQLITE_TRANSIENT);
  return statement;
}

PreparedStatement preparePairsForUserAgents(sqlite3* database, const std::string& select,
                                            const std::vector<std::string>& userAgents) {
  return expandListParams(database, select + "\nWHERE json(RequestHeaders)->>'User-Agent' in ({{list_params}})",
                          userAgents);
}

void printQueryFailure(sqlite3* database) { printLine(std::string("Query failed: ") + sqlite3_errmsg(database)); }

std::string pairsUnread(sqlite3_stmt* statement) {
  return std::string("reading the captured pairs failed: ") + sqlite3_errmsg(sqlite3_db_handle(statement));
}

}  // namespace store
