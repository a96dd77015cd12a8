#pragma once

#include <sqlite3.h>

#include <array>

namespace store {

// The migration scripts in order; their count is the current schema version.
extern const std::array<const char*, 4> schemaMigrations;
inline constexpr long long currentSchemaVersion = static_cast<long long>(schemaMigrations.size());

// Creates HttpPairs, HttpOverrides and BlockedUrls where they are missing and
// prints "tables created", or "creating tables failed " and SQLite's error.
// True when every statement ran.
bool createTables(sqlite3* database);

// Runs every script of `schemaMigrations` in order, each to its first failing
// statement, printing "migration failed " and SQLite's error for each failure.
// True when each script ran, or failed only at a column that is already there.
bool runMigrations(sqlite3* database);

}  // namespace store
