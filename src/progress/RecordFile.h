#pragma once
// The record file itself: opening it for writing, its schema's steps forward, and moving a
// damaged file aside. Used by the writer thread (LearningRecord) and by tests.

#include <sqlite3.h>

#include <ctime>
#include <string>
#include <vector>

namespace kivola {

// One step of the schema: the SQL that brings a file of version `from` to version from + 1.
struct MigrationStep {
    int from;
    const char* sql;
};

// The record's steps: 0 (a new, empty file) to 1, 1 to 2, and any later ones.
const std::vector<MigrationStep>& RecordMigrations();

enum class MigrationResult {
    Current,  // already at the last step's version
    Migrated, // brought forward
    Newer,    // a later program's file: left alone
    Failed,   // a step failed; the file keeps the version it had
};

// Runs the steps from the file's PRAGMA user_version on, each in a transaction of its own
// that also sets the version, so a failed step leaves the file at the version before it.
// error receives SQLite's message and code of a failure.
MigrationResult MigrateRecord(sqlite3* db, const std::vector<MigrationStep>& steps,
                              std::string* error = nullptr, int* code = nullptr);

// Whether an SQLite result code says the file is damaged or not a database at all.
bool IsDamagedCode(int code);

// The name a damaged record is moved to: the date and time (local) before the extension,
// 学习记录.db -> 学习记录-损坏-2026-12-13-001500.db.
std::string DamagedName(const std::string& path, std::time_t when);

// Renames path, with its -wal and -shm files, to DamagedName (adding -2, -3, ... when that
// name is taken). Deletes nothing. Returns the new name of the file, empty on failure.
std::string MoveAside(const std::string& path, std::time_t when);

// Creates the folder that holds path and its missing parents, each mode 0700.
bool MakeFolderFor(const std::string& path);

} // namespace kivola
