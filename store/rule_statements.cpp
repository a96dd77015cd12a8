/*
 * Runs the one-statement writes behind the rule and group commands: each prepares its SQL, binds
 * its arguments through a callback, steps once and prints one of three outcome lines. A statement
 * that cannot be prepared still prints, through its not-prepared line, and reports false.
 */
#include "store/rule_statements.h"

#include <functional>

#include "store/diagnostics.h"
#include "store/list_params.h"
#include "store/sqlite_handle.h"
#include "store/text_equality.h"

namespace store {
namespace {

// The three lines a statement can print: preparing failed, it ran to SQLITE_DONE, or it stopped
// otherwise.
struct OutcomeLines {
  const char* notPrepared;
  const char* done;
  const char* failed;
};

constexpr OutcomeLines insertLines = {"\nINSERT statement is not prepared.", "\nSuccessfully inserted row.",
                                      "\nCould not insert row."};

// Steps a prepared statement once, prints its outcome and finalizes it.
bool stepOnce(PreparedStatement statement, const OutcomeLines& lines) {
  if (!statement) {
    printLine(lines.notPrepared);
    return false;
  }
  // Any other result, such as a constraint or busy error, prints the failed line and reports
  // false.
  bool done = sqlite3_step(statement.get()) == SQLITE_DONE;
  printLine(done ? lines.done : lines.failed);
  return done;
}

PreparedStatement prepare(sqlite3* database, const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database, sql, -1, &raw, nullptr) != SQLITE_OK) return PreparedStatement();
  PreparedStatement statement(raw);
  if (bind) bind(statement.get());
  return statement;
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // SQLite copies the text before returning; the length -1 binds up to the first zero byte, so a
  // text holding one is cut there.
  sqlite3_bind_text(statement, index, text.c_str(), -1, SQLITE_TRANSIENT);
}

}  // namespace

// Every text that does not equal "request", the empty one included, gives 1; deleteOverride finds
// rows by the same code insertOverride stores.
int overrideTypeCode(const std::string& type) { return textsAreEqual(type, "request") ? 0 : 1; }

bool dropPairsTable(sqlite3* database) {
  // clearDb treats a false result as no failure when HttpPairs is known to be missing.
  return stepOnce(prepare(database, "  DROP TABLE HttpPairs;", nullptr),
                  {"\nDROP TABLE statement is not prepared.", "\ntable is dropped.", "\ntable is not dropped."});
}

bool insertBlockedUrl(sqlite3* database, const std::string& url) {
  return stepOnce(
      prepare(database, "INSERT INTO BlockedUrls (Url)\nVALUES (?1);", [&](sqlite3_stmt* s) { bindText(s, 1, url); }),
      insertLines);
}

bool insertOverride(sqlite3* database, const std::string& method, const std::string& url, const std::string& rawHttp,
                    const std::string& type) {
  return stepOnce(
      prepare(database, "INSERT INTO HttpOverrides (Method, Url, Data, OverrideType)\nVALUES (?1, ?2, ?3, ?4);",
              [&](sqlite3_stmt* s) {
                bindText(s, 1, method);
                bindText(s, 2, url);
                // A zero-length blob, not NULL, for an empty text.
                sqlite3_bind_blob(s, 3, rawHttp.empty() ? "" : rawHttp.data(), static_cast<int>(rawHttp.size()),
                                  SQLITE_TRANSIENT);
                // The type is stored as its code, which deleteOverrideRow matches in its WHERE
                // clause.
                sqlite3_bind_int(s, 4, overrideTypeCode(type));
              }),
      insertLines);
}

bool deleteBlockedUrl(sqlite3* database, std::int64_t id) {
  return stepOnce(prepare(database, "DELETE FROM BlockedUrls\nWHERE Id = ?1;",
                          [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, id); }),
                  {"\nstatement is not prepared.", "\ndeleted group", "\nerror when deleting."});
}

bool deletePairsForHost(sqlite3* database, const std::string& host) {
  // json() raises an error for a row whose headers are not JSON, so the whole delete then prints
  // the failed line.
  return stepOnce(prepare(database, "DELETE FROM HttpPairs\nWHERE json(RequestHeaders)->>'Host' = ?1;",
                          [&](sqlite3_stmt* s) { bindText(s, 1, host); }),
                  {"\nstatement is not prepared.", "\ndeleted group", "\nerror when deleting."});
}

bool deleteOverrideRow(sqlite3* database, const std::string& method, const std::string& url, int typeCode) {
  return stepOnce(prepare(database, "DELETE FROM HttpOverrides\nWHERE Method = ?1 AND Url = ?2 AND OverrideType = ?3;",
                          [&](sqlite3_stmt* s) {
                            bindText(s, 1, method);
                            bindText(s, 2, url);
                            sqlite3_bind_int(s, 3, typeCode);
                          }),
                  {"\nstatement is not prepared.", "\ndeleted override", "\nerror when deleting."});
}

bool deletePairsForUserAgents(sqlite3* database, const std::vector<std::string>& agents) {
  // No agents give "in ()", which matches no row: nothing is deleted, yet the done line prints.
  return stepOnce(
      expandListParams(
          database, "DELETE FROM HttpPairs\nWHERE json(RequestHeaders)->>'User-Agent' in ({{list_params}});", agents),
      {"\nstatement is not prepared.", "\ndeleted app requests", "\nerror when deleting."});
}

}  // namespace store
