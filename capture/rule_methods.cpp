/*
 * Each method checks that the host passed every argument, calls one store function and settles the
 * promise from the result. A missing argument or a store failure rejects through rejectPlainly,
 * with no code, message or error. Store calls that report a bool go through settle and resolve
 * with null. Store calls that return an optional value resolve with that value.
 */
#include "capture/vpn_manager.h"
#include "store/rules.h"

// The rule and deletion methods: the work is the store's, the settling is here.
namespace capture {
namespace {

// On success this resolves with null. On failure it rejects with nothing attached, so the caller
// learns only that the store call failed.
void settle(bool succeeded, const PromiseResolveBlock& resolve, const PromiseRejectBlock& reject) {
  if (succeeded) {
    resolve(nullptr);
  } else {
    rejectPlainly(reject);
  }
}

host::Value textArray(const std::vector<std::string>& texts) { return host::Value(texts); }

}  // namespace

void VPNManager::clearDb(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  settle(store::clearDb(), resolve, reject);
}

void VPNManager::deleteHostGroup(std::optional<std::string> host, PromiseResolveBlock resolve,
                                 PromiseRejectBlock reject) {
  if (!host) return rejectPlainly(reject);
  settle(store::deleteHostGroup(*host), resolve, reject);
}

void VPNManager::deleteAppGroup(std::optional<host::Array> host, PromiseResolveBlock resolve,
                                PromiseRejectBlock reject) {
  if (!host) return rejectPlainly(reject);
  // A non-string element becomes none rather than being dropped or causing a rejection, so the
  // list keeps the host array's length and order; for example, ["a", 3] gives {"a", none}.
  std::vector<std::optional<std::string>> userAgents;
  for (const auto& element : *host) {
    userAgents.push_back(element.is_string() ? std::optional(element.get<std::string>()) : std::nullopt);
  }
  settle(store::deleteAppGroup(userAgents), resolve, reject);
}

void VPNManager::toggleBlockRequestUrl(std::optional<std::string> url, PromiseResolveBlock resolve,
                                       PromiseRejectBlock reject) {
  if (!url) return rejectPlainly(reject);
  auto blocked = store::toggleBlockRequestUrl(*url);
  // If the store returns none, the promise rejects; otherwise it resolves with the store's value
  // as is.
  if (!blocked) return rejectPlainly(reject);
  resolve(*blocked);
}

void VPNManager::getBlockedRequestUrls(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  auto urls = store::getBlockedRequestUrls();
  if (!urls) return rejectPlainly(reject);
  resolve(textArray(*urls));
}

void VPNManager::overrideHttp(std::optional<std::string> method, std::optional<std::string> url,
                              std::optional<std::string> httpString, std::optional<std::string> type,
                              PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  // All four strings are required, and a missing one rejects before the store is touched.
  if (!method || !url || !httpString || !type) return rejectPlainly(reject);
  settle(store::overrideHttp(*method, *url, *httpString, *type), resolve, reject);
}

void VPNManager::deleteOverride(std::optional<std::string> method, std::optional<std::string> url,
                                std::optional<std::string> type, PromiseResolveBlock resolve,
                                PromiseRejectBlock reject) {
  if (!method || !url || !type) return rejectPlainly(reject);
  settle(store::deleteOverride(*method, *url, *type), resolve, reject);
}

void VPNManager::getOverrides(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
  auto lists = store::getOverrides();
  if (!lists) return rejectPlainly(reject);
  // The store returns two text lists, at index 0 and 1, and they resolve as a two-element array of
  // arrays in that order.
  resolve(host::Value::array({textArray((*lists)[0]), textArray((*lists)[1])}));
}

}  // namespace capture
