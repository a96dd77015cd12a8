#pragma once

#include <sqlite3.h>

#include <array>

namespace store {

// The migration scripts; their number is the current schema version.
extern const std::array<const char*, 4> schemaMigrations;
inline constexpr long long currentSchemaVersion = schemaMigrations.size();

// Creates the three tables where they are missing and prints the outcome.
// True when every statement ran.
bool createTables(sqlite3* database);

// Runs every script in order, statement by statement, printing each failure.
// A statement that meets a column already there does not end its script; any
// other failure does. True when each failure only met a change already in place.
bool runMigrations(sqlite3* database);

}  // namespace store
