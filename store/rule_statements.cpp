#include "store/rule_statements.h"

#include <string_view>

#include "store/list_params.h"
#include "store/printed_line.h"
#include "store/sqlite_handle.h"
#include "store/text_equality.h"

namespace store {
namespace {

struct OutcomeLines {
  const char* notPrepared;
  const char* done;
  const char* failed;
};

constexpr OutcomeLines insertLines{"\nINSERT statement is not prepared.", "\nSuccessfully inserted row.",
                                   "\nCould not insert row."};
constexpr OutcomeLines deleteGroupLines{"\nstatement is not prepared.", "\ndeleted group", "\nerror when deleting."};
constexpr OutcomeLines deleteOverrideLines{"\nstatement is not prepared.", "\ndeleted override",
                                           "\nerror when deleting."};
constexpr OutcomeLines deleteAppLines{"\nstatement is not prepared.", "\ndeleted app requests",
                                      "\nerror when deleting."};

void bindText(sqlite3_stmt* statement, int position, const std::string& text) {
  sqlite3_bind_text(statement, position, text.c_str(), -1, SQLITE_TRANSIENT);
}

// Steps once; only SQLITE_DONE counts. The line is out before the statement goes.
bool stepOnce(PreparedStatement statement, const OutcomeLines& lines) {
  if (!statement) {
    printLine(lines.notPrepared);
    return false;
  }
  const bool done = sqlite3_step(statement.get()) == SQLITE_DONE;
  printLine(done ? lines.done : lines.failed);
  statement.finalize();
  return done;
}

}  // namespace

std::int32_t overrideTypeCode(const std::string& typeText) { return canonicallyEqual(typeText, "request") ? 0 : 1; }

DropOutcome dropPairsTable(sqlite3* database) {
  auto statement = prepareStatement(database, "  DROP TABLE HttpPairs;");
  if (!statement) {
    // Only a missing table is no failure; a lock or a damaged file is.
    const bool missing = sqlite3_errcode(database) == SQLITE_ERROR &&
                         std::string_view(sqlite3_errmsg(database)).starts_with("no such table");
    printLine("\nDROP TABLE statement is not prepared.");
    return missing ? DropOutcome::tableMissing : DropOutcome::failed;
  }
  const bool done = sqlite3_step(statement.get()) == SQLITE_DONE;
  printLine(done ? "\ntable is dropped." : "\ntable is not dropped.");
  return done ? DropOutcome::dropped : DropOutcome::failed;
}

bool insertBlockedUrl(sqlite3* database, const std::string& url) {
  auto statement = prepareStatement(database, "INSERT INTO BlockedUrls (Url)\nVALUES (?1);");
  if (statement) bindText(statement.get(), 1, url);
  return stepOnce(std::move(statement), insertLines);
}

bool insertOverride(sqlite3* database, const std::string& method, const std::string& url, const std::string& rawHttp,
                    const std::string& typeText) {
  auto statement = prepareStatement(
      database, "INSERT INTO HttpOverrides (Method, Url, Data, OverrideType)\nVALUES (?1, ?2, ?3, ?4);");
  if (statement) {
    bindText(statement.get(), 1, method);
    bindText(statement.get(), 2, url);
    // Never a null pointer, so an empty text stays a zero-length blob rather than NULL.
    sqlite3_bind_blob(statement.get(), 3, rawHttp.data(), static_cast<int>(rawHttp.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement.get(), 4, overrideTypeCode(typeText));
  }
  return stepOnce(std::move(statement), insertLines);
}

bool deleteBlockedUrl(sqlite3* database, std::int64_t id) {
  auto statement = prepareStatement(database, "DELETE FROM BlockedUrls\nWHERE Id = ?1;");
  if (statement) sqlite3_bind_int64(statement.get(), 1, id);
  return stepOnce(std::move(statement), deleteGroupLines);
}

bool deletePairsForHost(sqlite3* database, const std::string& host) {
  auto statement = prepareStatement(database, "DELETE FROM HttpPairs\nWHERE json(RequestHeaders)->>'Host' = ?1;");
  if (statement) bindText(statement.get(), 1, host);
  return stepOnce(std::move(statement), deleteGroupLines);
}

bool deleteOverrideRow(sqlite3* database, const std::string& method, const std::string& url, std::int32_t typeCode) {
  auto statement =
      prepareStatement(database, "DELETE FROM HttpOverrides\nWHERE Method = ?1 AND Url = ?2 AND OverrideType = ?3;");
  if (statement) {
    bindText(statement.get(), 1, method);
    bindText(statement.get(), 2, url);
    sqlite3_bind_int(statement.get(), 3, typeCode);
  }
  return stepOnce(std::move(statement), deleteOverrideLines);
}

bool deletePairsForUserAgents(sqlite3* database, const std::vector<std::string>& userAgents) {
  return stepOnce(
      expandListParams(database,
                       "DELETE FROM HttpPairs\nWHERE json(RequestHeaders)->>'User-Agent' in ({{list_params}});",
                       userAgents),
      deleteAppLines);
}

}  // namespace store
