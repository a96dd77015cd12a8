#include "store/rules.h"

#include <string_view>
#include <variant>

#include "store/database.h"
#include "store/row_mapper.h"
#include "store/rule_statements.h"
#include "store/schema.h"
#include "store/text_equality.h"

namespace store {
namespace {

constexpr const char* blockedUrlsQuery = "SELECT Id, Url FROM BlockedUrls;";
constexpr const char* overridesQuery = "SELECT Id, Method, Url, Data, OverrideType FROM HttpOverrides;";

std::optional<DatabaseConnection> open() {
  auto opened = openDatabase();
  if (auto* connection = std::get_if<DatabaseConnection>(&opened)) return std::move(*connection);
  return std::nullopt;
}

// Whether the table is known to be missing: a query that cannot run (a lock,
// a damaged file) knows nothing, so it does not count as missing.
bool tableKnownMissing(sqlite3* database, const char* name) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1;", -1, &raw, nullptr) !=
      SQLITE_OK) {
    return false;
  }
  PreparedStatement statement(raw);
  sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_TRANSIENT);
  return sqlite3_step(statement.get()) == SQLITE_DONE;
}

}  // namespace

bool clearDb() {
  auto connection = open();
  if (!connection) return false;
  bool dropped = dropPairsTable(connection->get());
  // A table that was not there to drop is no failure once it has been made.
  bool wasMissing = !dropped && tableKnownMissing(connection->get(), "HttpPairs");
  bool created = createTables(connection->get());
  return created && (dropped || wasMissing);
}

bool deleteHostGroup(const std::string& host) {
  auto connection = open();
  return connection && deletePairsForHost(connection->get(), host);
}

bool deleteAppGroup(const std::vector<std::optional<std::string>>& userAgents) {
  auto connection = open();
  if (!connection) return false;
  std::vector<std::string> texts;
  for (const auto& agent : userAgents) {
    if (!agent) return false;
    texts.push_back(*agent);
  }
  return deletePairsForUserAgents(connection->get(), texts);
}

std::optional<bool> toggleBlockRequestUrl(const std::string& url) {
  auto connection = open();
  if (!connection) return std::nullopt;
  auto rules = queryBlockedUrls(connection->get(), blockedUrlsQuery);
  if (!rules.complete) return std::nullopt;  // an unread rule must not be inserted twice
  // The URL is bound, and so stored, up to its first zero byte: compare that,
  // or a URL holding one would be inserted again at every toggle.
  const std::string_view stored(url.c_str());
  for (const auto& rule : rules.rows) {
    if (textsAreEqual(rule.Url, stored)) {
      if (!deleteBlockedUrl(connection->get(), rule.Id)) return std::nullopt;
      return false;
    }
  }
  if (!insertBlockedUrl(connection->get(), url)) return std::nullopt;
  return true;
}

std::optional<std::vector<std::string>> getBlockedRequestUrls() {
  auto connection = open();
  if (!connection) return std::nullopt;
  auto rules = queryBlockedUrls(connection->get(), blockedUrlsQuery);
  if (!rules.complete) return std::nullopt;
  std::vector<std::string> urls;
  for (auto& rule : rules.rows) urls.push_back(std::move(rule.Url));
  return urls;
}

bool overrideHttp(const std::string& method, const std::string& url, const std::string& httpString,
                  const std::string& type) {
  auto connection = open();
  return connection && insertOverride(connection->get(), method, url, httpString, type);
}

bool deleteOverride(const std::string& method, const std::string& url, const std::string& type) {
  auto connection = open();
  return connection && deleteOverrideRow(connection->get(), method, url, overrideTypeCode(type));
}

std::optional<std::array<std::vector<std::string>, 2>> getOverrides() {
  auto connection = open();
  if (!connection) return std::nullopt;
  auto overrides = queryOverrides(connection->get(), overridesQuery);
  if (!overrides.complete) return std::nullopt;
  std::array<std::vector<std::string>, 2> lists;
  for (const auto& row : overrides.rows) {
    if (row.OverrideType == 0 || row.OverrideType == 1) lists[row.OverrideType].push_back(row.Method + " " + row.Url);
  }
  return lists;
}

}  // namespace store
