/*
 * Helpers for tests that use an SQLite file holding an HttpPairs table. They create the table,
 * insert rows from SqlValue variants, and report each URL read by replacing the table with a view.
 * They can also hold a write lock from a forked child process, list a directory, and read a file's
 * bytes. observeRowReads expects the table to exist already, so openPairsDatabase comes first.
 */
#include "tests/store/http_pairs_fixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace test_support {
namespace {

// std::visit picks the bind call that matches the value's alternative. SQLITE_TRANSIENT makes
// SQLite copy text and blobs, so the row need not outlive the step.
void bind(sqlite3_stmt* statement, int position, const SqlValue& value) {
  struct Binder {
    sqlite3_stmt* statement;
    int position;
    void operator()(Null) const { sqlite3_bind_null(statement, position); }
    void operator()(std::int64_t v) const { sqlite3_bind_int64(statement, position, v); }
    void operator()(double v) const { sqlite3_bind_double(statement, position, v); }
    void operator()(const std::string& v) const {
      sqlite3_bind_text(statement, position, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void operator()(const Blob& v) const {
      sqlite3_bind_blob(statement, position, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
    }
  };
  std::visit(Binder{statement, position}, value);
}

}  // namespace

store::DatabaseConnection openPairsDatabase(const std::filesystem::path& file) {
  sqlite3* handle = nullptr;
  sqlite3_open(file.c_str(), &handle);
  store::DatabaseConnection connection(handle);
  char* error = nullptr;
  // The columns have no declared types, so each SqlValue is stored with its own kind. IF NOT
  // EXISTS lets an existing file be reopened without error.
  sqlite3_exec(handle,
               "CREATE TABLE IF NOT EXISTS HttpPairs (Id INTEGER PRIMARY KEY, Method, Date, Status, StatusMessage, "
               "RequestBody, ResponseBody, RequestHeaders, ResponseHeaders, URL)",
               nullptr, nullptr, &error);
  EXPECT_EQ(error, nullptr) << error;
  sqlite3_free(error);
  return connection;
}

void observeRowReads(sqlite3* database, std::function<void(std::string_view url)> onRead) {
  // The heap copy is handed to SQLite as user data, and release deletes it when SQLite drops the
  // function.
  auto* observer = new std::function<void(std::string_view)>(std::move(onRead));
  auto call = [](sqlite3_context* context, int, sqlite3_value** arguments) {
    auto* observer = static_cast<std::function<void(std::string_view)>*>(sqlite3_user_data(context));
    const auto* url = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    (*observer)(url ? url : "");
    // The URL is returned unchanged, so readers of the view see the same value the table holds; a
    // NULL URL is reported as an empty string.
    sqlite3_result_value(context, arguments[0]);
  };
  auto release = [](void* observer) { delete static_cast<std::function<void(std::string_view)>*>(observer); };
  ASSERT_EQ(sqlite3_create_function_v2(database, "observed", 1, SQLITE_UTF8, observer, call, nullptr, nullptr, release),
            SQLITE_OK);
  char* error = nullptr;
  // The real table is renamed and a temporary view takes its name, so any query of HttpPairs.URL
  // on this connection goes through observed(). The view exists only for this connection.
  sqlite3_exec(database,
               "ALTER TABLE HttpPairs RENAME TO StoredPairs;"
               "CREATE TEMP VIEW HttpPairs AS SELECT Id, Method, Date, Status, StatusMessage, RequestBody, "
               "ResponseBody, RequestHeaders, ResponseHeaders, observed(URL) AS URL FROM StoredPairs",
               nullptr, nullptr, &error);
  EXPECT_EQ(error, nullptr) << error;
  sqlite3_free(error);
}

void insertPairs(sqlite3* database, const std::vector<PairRow>& rows) {
  sqlite3_stmt* handle = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(database,
                               "INSERT INTO HttpPairs (Method, Date, Status, StatusMessage, RequestBody, ResponseBody, "
                               "RequestHeaders, ResponseHeaders, URL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               -1, &handle, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(database);
  // One prepared statement is reused for every row; reset after each step makes it runnable again
  // while keeping its bindings, and every position is bound again for each row.
  store::PreparedStatement statement(handle);
  // One transaction: a commit per row would make large fixtures slow.
  ASSERT_EQ(sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
  for (const auto& row : rows) {
    // This order must match the column list of the INSERT, with positions starting at 1.
    const SqlValue* values[] = {&row.method,      &row.date,         &row.status,         &row.statusMessage,
                                &row.requestBody, &row.responseBody, &row.requestHeaders, &row.responseHeaders,
                                &row.url};
    for (int i = 0; i < 9; ++i) bind(handle, i + 1, *values[i]);
    ASSERT_EQ(sqlite3_step(handle), SQLITE_DONE) << sqlite3_errmsg(database);
    sqlite3_reset(handle);
  }
  ASSERT_EQ(sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
}

// The child opens the file, begins the chosen transaction and reports 'y' or 'n' through the
// locked pipe. It then blocks until the release pipe closes. The parent waits for that byte, so
// the lock is held by the time the constructor returns.
LockHeldByAnotherProcess::LockHeldByAnotherProcess(const std::filesystem::path& file, Kind kind) {
  const char* begin = kind == Kind::exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
  int locked[2], release[2];
  if (::pipe(locked) != 0 || ::pipe(release) != 0) {
    ADD_FAILURE() << "pipe";
    return;
  }
  child_ = ::fork();
  if (child_ == 0) {
    ::close(locked[0]);
    ::close(release[1]);
    sqlite3* handle = nullptr;
    char status = sqlite3_open(file.c_str(), &handle) == SQLITE_OK &&
                          sqlite3_exec(handle, begin, nullptr, nullptr, nullptr) == SQLITE_OK
                      ? 'y'
                      : 'n';
    (void)!::write(locked[1], &status, 1);
    char ignored;
    // read returns 0 once every write end of the release pipe is closed, which ends the loop.
    while (::read(release[0], &ignored, 1) > 0) {
    }
    sqlite3_close(handle);
    ::_exit(0);
  }
  ::close(locked[1]);
  ::close(release[0]);
  release_ = release[1];
  char status = 'n';
  EXPECT_EQ(::read(locked[0], &status, 1), 1);
  EXPECT_EQ(status, 'y') << "the child could not take the lock";
  ::close(locked[0]);
}

// Closing release_ gives the child end-of-file, so it closes its connection, which frees the lock,
// and exits; waitpid waits for that before returning.
LockHeldByAnotherProcess::~LockHeldByAnotherProcess() {
  if (release_ >= 0) ::close(release_);
  if (child_ > 0) ::waitpid(child_, nullptr, 0);
}

std::vector<std::string> directoryEntries(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overload reports failure through ec instead of throwing, so a missing directory
  // gives an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) names.push_back(entry.path().filename());
  // Sorting makes the result independent of the order the file system lists entries in.
  std::sort(names.begin(), names.end());
  return names;
}

std::string readFile(const std::filesystem::path& file) {
  // Binary mode returns the bytes without newline translation.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace test_support
