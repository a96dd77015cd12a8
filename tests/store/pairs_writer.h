#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/sqlite_handle.h"

namespace test_support {

// A captured pair as the tunnel extension writes it into HttpPairs.
struct CapturedPair {
  std::string method = "GET";
  double date = 0;
  int status = 200;
  std::optional<std::string> statusMessage = "OK";
  std::optional<std::string> requestBody;
  std::optional<std::string> responseBody;
  // Normally made by `headersJson`; any text, to store rows outside the contract.
  std::string requestHeaders = "{}";
  std::optional<std::string> responseHeaders;
  std::string url = "/";
};

// A JSON object of header names to texts, as the extension records headers.
std::string headersJson(const std::vector<std::pair<std::string, std::string>>& headers);

// A connection straight to the file, without the schema step, as the extension opens it.
store::DatabaseConnection openAsExtension(const std::filesystem::path& file);

// HttpPairs with only its first ten columns, as the first extension made it.
void createTenColumnPairsTable(sqlite3* database);

// Writes the pairs in order; fails the current test on any SQLite error.
void writePairs(sqlite3* database, const std::vector<CapturedPair>& pairs);

// Runs SQL that must succeed; fails the current test otherwise.
void execOrFail(sqlite3* database, const std::string& sql);

// The names of a table's columns in their order; of the tables in name order.
std::vector<std::string> columnNames(sqlite3* database, const std::string& table);
std::vector<std::string> tableNames(sqlite3* database);

// The single integer a query gives, or -1 when it gives none.
long long queryInteger(sqlite3* database, const std::string& sql);
// The texts of the first column of each row, in order.
std::vector<std::string> queryTexts(sqlite3* database, const std::string& sql);

}  // namespace test_support
