#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "store/sqlite_handle.h"

namespace test_support {

struct Blob {
  std::string bytes;
};
struct Null {};
// One stored value, of the storage class the tunnel extension would give it.
using SqlValue = std::variant<Null, std::int64_t, double, std::string, Blob>;

// A row of HttpPairs as the export queries read it.
struct PairRow {
  SqlValue method = std::string("GET");
  SqlValue date = 0.0;
  SqlValue status = std::int64_t{200};
  SqlValue statusMessage = std::string("OK");
  SqlValue requestBody = Null{};
  SqlValue responseBody = Null{};
  SqlValue requestHeaders = std::string("{}");
  SqlValue responseHeaders = Null{};
  SqlValue url = std::string("/");
};

// A database file holding HttpPairs with the read columns and no constraints,
// so that rows outside the row contract can be stored too.
store::DatabaseConnection openPairsDatabase(const std::filesystem::path& file);

// Inserts the rows in order; fails the current test on any SQLite error.
void insertPairs(sqlite3* database, const std::vector<PairRow>& rows);

// Makes HttpPairs a view over the stored rows that calls `onRead` with each
// row's URL as a query reads it, so that a test can look at the files while
// an export runs. Inserting is no longer possible afterwards.
void observeRowReads(sqlite3* database, std::function<void(std::string_view url)> onRead);

// A lock on a database file, held by a child process from construction until
// destruction, as the tunnel extension may hold one.
class LockHeldByAnotherProcess {
 public:
  enum class Kind {
    exclusive,  // BEGIN EXCLUSIVE: others can neither read nor write
    write,      // BEGIN IMMEDIATE: others can read but not write
  };
  explicit LockHeldByAnotherProcess(const std::filesystem::path& file, Kind kind = Kind::exclusive);
  ~LockHeldByAnotherProcess();
  LockHeldByAnotherProcess(const LockHeldByAnotherProcess&) = delete;
  LockHeldByAnotherProcess& operator=(const LockHeldByAnotherProcess&) = delete;

 private:
  int child_ = -1;
  int release_ = -1;  // closing it lets the child go
};

// The names in a directory; none when it cannot be read.
std::vector<std::string> directoryEntries(const std::filesystem::path& directory);

// The whole file, or the empty text when there is none.
std::string readFile(const std::filesystem::path& file);

}  // namespace test_support
