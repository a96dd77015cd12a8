#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace store {

// The rule and deletion work of the capture module's methods. Each opens its
// own connection and closes it before it returns; none means the call must
// reject (no store, or a statement that did not complete).

bool clearDb();
bool deleteHostGroup(const std::string& host);
// An element that is not a text (none) rejects the whole call; nothing is deleted.
bool deleteAppGroup(const std::vector<std::optional<std::string>>& userAgents);
// Whether the URL is blocked afterwards.
std::optional<bool> toggleBlockRequestUrl(const std::string& url);
std::optional<std::vector<std::string>> getBlockedRequestUrls();
bool overrideHttp(const std::string& method, const std::string& url, const std::string& httpString,
                  const std::string& type);
bool deleteOverride(const std::string& method, const std::string& url, const std::string& type);
// Request overrides, then response overrides, as "<method> <url>".
std::optional<std::array<std::vector<std::string>, 2>> getOverrides();

}  // namespace store
