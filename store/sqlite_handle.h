#pragma once

#include <sqlite3.h>

#include <utility>

namespace store {

// Owns an open SQLite connection and closes it when it goes, on every path.
class DatabaseConnection {
 public:
  DatabaseConnection() = default;
  explicit DatabaseConnection(sqlite3* handle) : handle_(handle) {}
  ~DatabaseConnection() { sqlite3_close(handle_); }
  DatabaseConnection(DatabaseConnection&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  DatabaseConnection& operator=(DatabaseConnection&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  sqlite3* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Closes now, so that callers can order the close before they settle.
  void close() { sqlite3_close(std::exchange(handle_, nullptr)); }

 private:
  sqlite3* handle_ = nullptr;
};

// Owns a prepared statement and finalizes it when it goes, on every path.
class PreparedStatement {
 public:
  PreparedStatement() = default;
  explicit PreparedStatement(sqlite3_stmt* handle) : handle_(handle) {}
  ~PreparedStatement() { sqlite3_finalize(handle_); }
  PreparedStatement(PreparedStatement&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  PreparedStatement& operator=(PreparedStatement&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  sqlite3_stmt* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void finalize() { sqlite3_finalize(std::exchange(handle_, nullptr)); }

 private:
  sqlite3_stmt* handle_ = nullptr;
};

}  // namespace store
