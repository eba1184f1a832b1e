#pragma once
// The record file itself: opening it for writing and for reading, its schema's steps forward,
// moving a damaged file aside and saving what can be read of it, and the place that takes the
// record when its own cannot. Used by the writer thread (LearningRecord), the parents' centre
// and tests.

#include <sqlite3.h>

#include <cstdint>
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

// ---- Reading without writing --------------------------------------------------------------

// A record opened for reading only. Only a regular file is opened (a FIFO or a device in its
// place would block the open). In a folder this user cannot write, where SQLite could not make
// the shared index a WAL file needs, or for a file this user may not write, the file and its WAL
// are copied to a private folder and the copy is read; the copy goes with the reader.
class RecordReader {
public:
    explicit RecordReader(const std::string& path);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    sqlite3* Db() const { return m_db; }
    // SQLITE_OK when open; SQLITE_CANTOPEN for a missing file or something else than a
    // regular file; otherwise SQLite's code.
    int Code() const { return m_code; }
    bool NotAFile() const { return m_notAFile; }

private:
    sqlite3* m_db = nullptr;
    int m_code = SQLITE_OK;
    bool m_notAFile = false;
    std::string m_copyFolder;
};

// ---- Where the record cannot be written ---------------------------------------------------

enum class RecordPlaceProblem {
    None,           // nothing to see from outside
    NotAFile,       // a folder, a FIFO or a device bears the record's name
    ReadOnlyFile,   // the file may not be written
    ReadOnlyFolder, // the folder may not be written (a missing file cannot be made, nor its WAL)
    NoRoom,         // the disk that holds it is full
};
// Why the record at path cannot take writes, as far as the file system shows it.
RecordPlaceProblem WhyRecordUnwritable(const std::string& path);

// The record's place in the user's data folder ($XDG_DATA_HOME/kivola/, ~/.local/share/kivola/)
// that takes the events when path cannot; empty when that is path itself or there is none.
std::string RecordFallbackPath(const std::string& path);

// The file that holds the record of path now: the fallback when it exists and stands in for
// path (it says so in its notes), else path.
std::string RecordInUse(const std::string& path);

// ---- Saving what can be read ---------------------------------------------------------------

// What was copied of one table.
struct CopiedTable {
    std::string table;
    long long rows = 0;
    int failedRanges = 0; // stretches of rowids that could not be read and were skipped
};

// Copies every readable row of every table that the file `from` and the open `into` share,
// in the columns both have, keeping rowids; a row whose rowid `into` already holds stays as it
// is. A table is scanned in rowid order without its indexes; where a page fails, the scan goes
// on after the rowids it cannot read. The notes table is not copied. Runs in one transaction.
std::vector<CopiedTable> CopyReadableRows(const std::string& from, sqlite3* into);

// A note the writer leaves in the record for the parents' centre: kind "salvaged" (file: the
// damaged file set aside, saved: what was copied out of it) or "stands-for" (file: the place
// that could not be written, whose record this one continues).
struct RecordNote {
    std::int64_t at = 0;
    std::string kind;
    std::string file;
    std::string saved; // "table=rows;…", failed ranges as "table!=n"
};
bool AddRecordNote(sqlite3* into, const RecordNote& note);
std::vector<RecordNote> ReadRecordNotes(const std::string& path);
// The text a note keeps of what was copied.
std::string CopiedText(const std::vector<CopiedTable>& copied);

} // namespace kivola
