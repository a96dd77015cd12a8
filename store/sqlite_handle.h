#pragma once

#include <sqlite3.h>

#include <utility>

namespace store {

// Owns one SQLite handle and releases it when it goes, on every path.
template <typename Handle, int (*release)(Handle*)>
class SqliteOwner {
 public:
  SqliteOwner() = default;
  explicit SqliteOwner(Handle* handle) : handle_(handle) {}
  ~SqliteOwner() { release(handle_); }
  SqliteOwner(SqliteOwner&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  SqliteOwner& operator=(SqliteOwner&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  Handle* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 protected:
  void releaseNow() { release(std::exchange(handle_, nullptr)); }

 private:
  Handle* handle_ = nullptr;
};

// An open connection, closed when it goes.
class DatabaseConnection : public SqliteOwner<sqlite3, sqlite3_close> {
 public:
  using SqliteOwner::SqliteOwner;
  // Closes now, so that callers can order the close before they settle.
  void close() { releaseNow(); }
};

// A prepared statement, finalized when it goes.
class PreparedStatement : public SqliteOwner<sqlite3_stmt, sqlite3_finalize> {
 public:
  using SqliteOwner::SqliteOwner;
  void finalize() { releaseNow(); }
};

}  // namespace store
