#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace store {

// The statements that write and delete rule rows and captured pairs. Each runs
// one statement on an open connection, prints the one line that tells its
// outcome, finalizes the statement and tells whether its step gave SQLITE_DONE.
// Texts are bound up to their first zero byte.

// 0 for the type text "request" (a request override), 1 for every other text.
std::int32_t overrideTypeCode(const std::string& typeText);

enum class DropOutcome { dropped, tableMissing, failed };
DropOutcome dropPairsTable(sqlite3* database);

bool insertBlockedUrl(sqlite3* database, const std::string& url);
// `rawHttp` is stored whole as the bytes of a blob; `typeText` as its type code.
bool insertOverride(sqlite3* database, const std::string& method, const std::string& url, const std::string& rawHttp,
                    const std::string& typeText);
bool deleteBlockedUrl(sqlite3* database, std::int64_t id);
bool deletePairsForHost(sqlite3* database, const std::string& host);
bool deleteOverrideRow(sqlite3* database, const std::string& method, const std::string& url, std::int32_t typeCode);
bool deletePairsForUserAgents(sqlite3* database, const std::vector<std::string>& userAgents);

}  // namespace store
