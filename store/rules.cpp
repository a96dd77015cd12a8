#include "store/rules.h"

#include <algorithm>

#include "store/row_mapper.h"
#include "store/rule_statements.h"
#include "store/schema.h"
#include "store/text_equality.h"

namespace store {
namespace {

constexpr const char* blockedUrlsSql = "SELECT Id, Url FROM BlockedUrls;";
constexpr const char* overridesSql = "SELECT Id, Method, Url, Data, OverrideType FROM HttpOverrides;";

}  // namespace

bool clearCapturedPairs(sqlite3* database) {
  const DropOutcome dropped = dropPairsTable(database);
  const bool created = createTables(database);
  return dropped != DropOutcome::failed && created;
}

std::optional<bool> toggleBlockedUrl(sqlite3* database, const std::string& url) {
  auto rules = queryBlockedUrls(database, blockedUrlsSql);
  if (!rules.readToEnd) return std::nullopt;  // a partial read could miss the rule and double it
  // The URL is stored up to its first zero byte, so that is what a rule can hold.
  const std::string_view stored(url.c_str());
  auto rule = std::find_if(rules.rows.begin(), rules.rows.end(),
                           [&](const BlockedUrl& row) { return canonicallyEqual(row.Url, stored); });
  if (rule != rules.rows.end()) {
    if (!deleteBlockedUrl(database, rule->Id)) return std::nullopt;
    return false;
  }
  if (!insertBlockedUrl(database, url)) return std::nullopt;
  return true;
}

std::optional<std::vector<std::string>> blockedUrlTexts(sqlite3* database) {
  auto rules = queryBlockedUrls(database, blockedUrlsSql);
  if (!rules.readToEnd) return std::nullopt;
  std::vector<std::string> urls;
  urls.reserve(rules.rows.size());
  for (auto& row : rules.rows) urls.push_back(std::move(row.Url));
  return urls;
}

std::optional<OverrideListing> overrideListing(sqlite3* database) {
  auto overrides = queryOverrides(database, overridesSql);
  if (!overrides.readToEnd) return std::nullopt;
  OverrideListing listing;
  for (const auto& row : overrides.rows) {
    if (row.OverrideType == 0) listing.requests.push_back(row.Method + " " + row.Url);
    if (row.OverrideType == 1) listing.responses.push_back(row.Method + " " + row.Url);
  }
  return listing;
}

}  // namespace store
