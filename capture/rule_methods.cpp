#include <utility>
#include <variant>

#include "capture/vpn_manager.h"
#include "store/database.h"
#include "store/rule_statements.h"
#include "store/rules.h"

// The rule and deletion methods: each opens its own connection, does its work
// through the store and closes the connection before it settles.
namespace capture {
namespace {

// Rejections carry no code, message or error object.
void rejectPlainly(const PromiseRejectBlock& reject) { reject(std::nullopt, std::nullopt, std::nullopt); }

// Runs `work` on a connection of its own: resolves with what it gives, or
// rejects when the store cannot be opened or the work gives nothing.
template <typename Work>
void settleOnStore(Work&& work, const PromiseResolveBlock& resolve, const PromiseRejectBlock& reject) {
  auto opened = store::openDatabase();
  auto* connection = std::get_if<store::DatabaseConnection>(&opened);
  if (!connection) return rejectPlainly(reject);
  std::optional<host::Value> result = std::forward<Work>(work)(connection->get());
  connection->close();
  if (result) {
    resolve(std::move(*result));
  } else {
    rejectPlainly(reject);
  }
}

std::optional<host::Value> nullWhen(bool succeeded) {
  if (!succeeded) return std::nullopt;
  return host::Value(nullptr);
}

}  // namespace

void VPNManager::clearDb(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  settleOnStore([](sqlite3* database) { return nullWhen(store::clearCapturedPairs(database)); }, resolve, reject);
}

void VPNManager::deleteHostGroup(std::optional<std::string> host, PromiseResolveBlock resolve,
                                 PromiseRejectBlock reject) {
  if (!host) return rejectPlainly(reject);
  settleOnStore([&](sqlite3* database) { return nullWhen(store::deletePairsForHost(database, *host)); }, resolve,
                reject);
}

void VPNManager::deleteAppGroup(std::optional<host::Array> host, PromiseResolveBlock resolve,
                                PromiseRejectBlock reject) {
  if (!host) return rejectPlainly(reject);
  settleOnStore(
      [&](sqlite3* database) -> std::optional<host::Value> {
        std::vector<std::string> userAgents;
        for (const auto& element : *host) {
          if (!element.is_string()) return std::nullopt;  // nothing is deleted
          userAgents.push_back(element.get<std::string>());
        }
        return nullWhen(store::deletePairsForUserAgents(database, userAgents));
      },
      resolve, reject);
}

void VPNManager::toggleBlockRequestUrl(std::optional<std::string> url, PromiseResolveBlock resolve,
                                       PromiseRejectBlock reject) {
  if (!url) return rejectPlainly(reject);
  settleOnStore(
      [&](sqlite3* database) -> std::optional<host::Value> {
        auto blocked = store::toggleBlockedUrl(database, *url);
        if (!blocked) return std::nullopt;
        return host::Value(*blocked);
      },
      resolve, reject);
}

void VPNManager::getBlockedRequestUrls(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  settleOnStore(
      [](sqlite3* database) -> std::optional<host::Value> {
        auto urls = store::blockedUrlTexts(database);
        if (!urls) return std::nullopt;
        return host::Value(std::move(*urls));
      },
      resolve, reject);
}

void VPNManager::overrideHttp(std::optional<std::string> method, std::optional<std::string> url,
                              std::optional<std::string> httpString, std::optional<std::string> type,
                              PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  if (!method || !url || !httpString || !type) return rejectPlainly(reject);
  settleOnStore(
      [&](sqlite3* database) { return nullWhen(store::insertOverride(database, *method, *url, *httpString, *type)); },
      resolve, reject);
}

void VPNManager::deleteOverride(std::optional<std::string> method, std::optional<std::string> url,
                                std::optional<std::string> type, PromiseResolveBlock resolve,
                                PromiseRejectBlock reject) {
  if (!method || !url || !type) return rejectPlainly(reject);
  settleOnStore(
      [&](sqlite3* database) {
        return nullWhen(store::deleteOverrideRow(database, *method, *url, store::overrideTypeCode(*type)));
      },
      resolve, reject);
}

void VPNManager::getOverrides(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  settleOnStore(
      [](sqlite3* database) -> std::optional<host::Value> {
        auto listing = store::overrideListing(database);
        if (!listing) return std::nullopt;
        return host::Value::array(
            {host::Value(std::move(listing->requests)), host::Value(std::move(listing->responses))});
      },
      resolve, reject);
}

}  // namespace capture
