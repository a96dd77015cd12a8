#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace store {

// One statement each over an open connection. Each prints one outcome line and
// tells whether the statement ran to SQLITE_DONE.

bool dropPairsTable(sqlite3* database);
bool insertBlockedUrl(sqlite3* database, const std::string& url);
bool insertOverride(sqlite3* database, const std::string& method, const std::string& url, const std::string& rawHttp,
                    const std::string& type);
bool deleteBlockedUrl(sqlite3* database, std::int64_t id);
bool deletePairsForHost(sqlite3* database, const std::string& host);
bool deleteOverrideRow(sqlite3* database, const std::string& method, const std::string& url, int typeCode);
bool deletePairsForUserAgents(sqlite3* database, const std::vector<std::string>& agents);

// 0 for a request override ("request"), 1 for every other type text.
int overrideTypeCode(const std::string& type);

}  // namespace store
