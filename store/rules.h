#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

namespace store {

// The rule and clearing work of the capture module's calls, each on an open
// connection. None (or false) tells that a statement or a read did not
// complete; its line has been printed by then.

// Replaces HttpPairs by an empty table with the current columns; the rule
// tables keep their rows. A missing HttpPairs is simply made.
bool clearCapturedPairs(sqlite3* database);

// Unblocks the URL when a rule holds it (only the first such rule in the order
// read) or else blocks it; gives whether it is blocked afterwards. The rules
// are read whole before anything is written.
std::optional<bool> toggleBlockedUrl(sqlite3* database, const std::string& url);

// The blocked URL texts in the order read.
std::optional<std::vector<std::string>> blockedUrlTexts(sqlite3* database);

// "Method Url" of every override, request overrides and response overrides
// apart, each in the order read; rows of another type code are in neither.
struct OverrideListing {
  std::vector<std::string> requests;
  std::vector<std::string> responses;
};
std::optional<OverrideListing> overrideListing(sqlite3* database);

}  // namespace store
