/*
 * Backs the learning record's file handling with SQLite. MigrateRecord brings a file up to the
 * last schema version, one transaction per step. MoveAside renames a damaged file and its
 * companions to an unused name. RecordReader opens a file read-only, from a private copy when the
 * file or its folder may not be written; ReadRecordNotes and CopyReadableRows read through it.
 * CopyReadableRows moves every row it can still read into a new file in one transaction, stepping
 * past rowids it cannot read. WhyRecordUnwritable, RecordFallbackPath and RecordInUse decide where
 * the record can live and which file currently stands for it.
 */
#include "progress/RecordFile.h"

#include "progress/RecordSchema.h"

#include "app/Settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kivola {
namespace {

// Returns true only on SQLITE_OK; error and code are written only on failure, with SQLite's
// message or, when it gave none, the generic text for the code.
bool Exec(sqlite3* db, const char* sql, std::string* error, int* code) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (error != nullptr) {
            *error = message != nullptr ? message : sqlite3_errstr(rc);
        }
        if (code != nullptr) {
            *code = rc;
        }
    }
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// lstat rather than stat, so a dangling symbolic link still counts as taken.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

} // namespace

const std::vector<MigrationStep>& RecordMigrations() {
    static const std::vector<MigrationStep> steps = {
        {0, kRecordSchemaV1},
        {1, kRecordSchemaV2},
    };
    return steps;
}

MigrationResult MigrateRecord(sqlite3* db, const std::vector<MigrationStep>& steps,
                              std::string* error, int* code) {
    // The version reached after the last step: with steps from 0 and 1, last is 2. With no steps
    // it is 0, so a fresh file reads as Current.
    const int last = steps.empty() ? 0 : steps.back().from + 1;
    int version = -1;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            version = sqlite3_column_int(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK) {
        if (error != nullptr) {
            *error = sqlite3_errmsg(db);
        }
        if (code != nullptr) {
            *code = rc;
        }
        return MigrationResult::Failed;
    }
    // A version above every step belongs to a later program; the caller is left to decide, and
    // nothing is written.
    if (version > last) {
        return MigrationResult::Newer;
    }
    if (version == last) {
        return MigrationResult::Current;
    }
    // Steps below the current version are skipped. Version 1 with steps from 0 and 1 runs only the
    // second step; version 0 runs both. A gap, or a version below the first step, fails.
    for (const MigrationStep& step : steps) {
        if (step.from < version) {
            continue;
        }
        if (step.from != version) {
            if (error != nullptr) {
                *error = "no step from version " + std::to_string(version);
            }
            return MigrationResult::Failed;
        }
        // The new user_version is set inside the same transaction as the step's SQL, so a failure
        // leaves the file at the last step that committed.
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(step.from + 1);
        if (!Exec(db, "BEGIN IMMEDIATE", error, code)) {
            return MigrationResult::Failed;
        }
        if (!Exec(db, step.sql, error, code) || !Exec(db, setVersion.c_str(), error, code) ||
            !Exec(db, "COMMIT", error, code)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return MigrationResult::Failed;
        }
        version = step.from + 1;
    }
    return MigrationResult::Migrated;
}

bool IsDamagedCode(int code) {
    // Extended result codes keep the primary code in their low 8 bits, so every variant of corrupt
    // or not-a-database matches.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string DamagedName(const std::string& path, std::time_t when) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot counts as an extension only after the last slash and not as the name's first
    // character, so "/a.b/record" and ".record" keep their whole name as the stem.
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : std::string();
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    // The stem, a fixed marker, the local time as year-month-day-hhmmss and the original
    // extension.
    return stem + "-损坏-" + stamp + extension;
}

std::string MoveAside(const std::string& path, std::time_t when) {
    const std::string base = DamagedName(path, when);
    std::string target = base;
    // A name is free only when neither it nor its WAL or shared-index companion exists. Otherwise
    // "-2", "-3", … goes before the extension of the first name.
    for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
        const std::size_t dot = base.rfind('.');
        const std::size_t slash = base.rfind('/');
        const std::string suffix = "-" + std::to_string(n);
        target = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                     ? base.substr(0, dot) + suffix + base.substr(dot)
                     : base + suffix;
    }
    // Returns an empty string when the main file cannot be renamed; the companions are renamed
    // best-effort, and their results are not checked.
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        return {};
    }
    // The journal and the shared index belong to the damaged file: left in place, they would
    // be played into the new one.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        if (Exists(path + companion)) {
            std::rename((path + companion).c_str(), (target + companion).c_str());
        }
    }
    return target;
}

bool MakeFolderFor(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A bare name or a file directly under the root needs no folder.
    if (slash == std::string::npos || slash == 0) {
        return true;
    }
    const std::string folder = path.substr(0, slash);
    // Creates each level in turn, with mode 0700, from the first component down to the full
    // folder; a level that already exists is accepted.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at == folder.size() || folder[at] == '/') {
            const std::string part = folder.substr(0, at);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    struct stat st {};
    // EEXIST also accepts an ordinary file in the folder's place, so the end result is checked to
    // be a directory.
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---- Reading without writing --------------------------------------------------------------

namespace {

constexpr const char* kNotesTable = "record_notes";

// "record.db" gives "." and "/record.db" gives "/".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies the regular file from to the new file to. False when from is not a regular file or a
// byte could not be copied.
bool CopyRegularFile(const std::string& from, const std::string& to) {
    // O_NONBLOCK keeps the open from waiting when from is a FIFO; the fstat below then rejects it.
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        return false;
    }
    struct stat st {};
    bool ok = fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    // O_EXCL: an existing file at to is never overwritten, and the copy fails instead.
    const int out = ok ? open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
    ok = ok && out >= 0;
    char buffer[65536];
    while (ok) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // An interrupted read is retried; any other error ends the copy as a failure.
            ok = errno == EINTR;
            continue;
        }
        // Loops over short writes until the whole chunk is out; an interrupted write is retried
        // with done unchanged.
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
            ok = w > 0 || (w < 0 && errno == EINTR);
            done += w > 0 ? w : 0;
        }
    }
    close(in);
    if (out >= 0) {
        close(out);
    }
    return ok;
}

void RemoveCopyFolder(const std::string& folder) {
    if (folder.empty()) {
        return;
    }
    // Only the fixed names RecordReader's copy can have are removed, so rmdir, which needs an
    // empty folder, can succeed.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        unlink((folder + "/record.db" + suffix).c_str());
    }
    rmdir(folder.c_str());
}

} // namespace

RecordReader::RecordReader(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Only a regular file: SQLite's open of a FIFO would wait for a writer for ever.
        m_notAFile = stat(path.c_str(), &st) == 0;
        m_code = SQLITE_CANTOPEN;
        return;
    }
    std::string file = path;
    // In a folder that cannot be written, a reader cannot make the WAL's shared index, and
    // beside a file that may not be written it should leave nothing: read a private copy of
    // the file and its WAL instead.
    if (access(FolderOf(path).c_str(), W_OK | X_OK) != 0 || access(path.c_str(), W_OK) != 0) {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder =
            std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kivola-record-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, which is why folder is a writable std::string.
        if (mkdtemp(folder.data()) == nullptr) {
            m_code = SQLITE_CANTOPEN;
            return;
        }
        m_copyFolder = folder;
        file = folder + "/record.db";
        if (!CopyRegularFile(path, file)) {
            m_code = SQLITE_CANTOPEN;
            return;
        }
        // The WAL holds writes not yet checkpointed into the main file, so it is copied too when
        // present. Its copy result is not checked. No shared index is copied; the reader makes its
        // own in the private folder.
        if (stat((path + "-wal").c_str(), &st) == 0) {
            CopyRegularFile(path + "-wal", file + "-wal");
        }
    }
    // On failure, SQLite may still hand back a handle, which must be closed; m_db is left null so
    // Db() reports the failure.
    m_code = sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    if (m_code != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

RecordReader::~RecordReader() {
    sqlite3_close(m_db);
    // The copy folder is removed only after the database is closed; an empty m_copyFolder means no
    // copy was made.
    RemoveCopyFolder(m_copyFolder);
}

// ---- Where the record cannot be written ---------------------------------------------------

RecordPlaceProblem WhyRecordUnwritable(const std::string& path) {
    struct stat st {};
    const std::string folder = FolderOf(path);
    // lstat succeeding while stat fails is a dangling link, reported as NotAFile below.
    if (lstat(path.c_str(), &st) == 0 || stat(path.c_str(), &st) == 0) {
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return RecordPlaceProblem::NotAFile;
        }
        if (access(path.c_str(), W_OK) != 0) {
            return RecordPlaceProblem::ReadOnlyFile;
        }
    }
    // The file, and its WAL and shared index beside it, need the folder.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        struct stat folderStat {};
        if (stat(folder.c_str(), &folderStat) != 0) {
            // A folder still to be made: the nearest one that exists decides.
            std::string parent = folder;
            // Walks up one folder at a time until one exists, stopping at "/" or ".";
            // MakeFolderFor could create the rest beneath it.
            while (parent != "/" && parent != "." && stat(parent.c_str(), &folderStat) != 0) {
                parent = FolderOf(parent);
            }
            if (access(parent.c_str(), W_OK | X_OK) == 0) {
                return RecordPlaceProblem::None;
            }
        }
        return RecordPlaceProblem::ReadOnlyFolder;
    }
    struct statvfs fs {};
    // f_bavail counts blocks free to unprivileged users; zero means no room for the file, its WAL
    // or its shared index.
    if (statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0) {
        return RecordPlaceProblem::NoRoom;
    }
    return RecordPlaceProblem::None;
}

std::string RecordFallbackPath(const std::string& path) {
    // The same file name in the user data folder that UserCompanionPath gives.
    const std::string fallback = UserCompanionPath(NameOf(path), UserFolder::Data);
    if (fallback.empty() || fallback == path) {
        return {};
    }
    // Compared after resolving links, so two spellings of one folder are not taken as a second
    // place. If either folder cannot be resolved, the fallback is kept.
    char* a = realpath(FolderOf(path).c_str(), nullptr);
    char* b = realpath(FolderOf(fallback).c_str(), nullptr);
    const bool same = a != nullptr && b != nullptr && std::string(a) == b;
    std::free(a);
    std::free(b);
    return same ? std::string() : fallback;
}

std::string RecordInUse(const std::string& path) {
    const std::string fallback = RecordFallbackPath(path);
    if (fallback.empty()) {
        return path;
    }
    struct stat st {};
    if (stat(fallback.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return path;
    }
    // The fallback is in use only when it is a regular file with a "stands-for" note naming this
    // exact path; otherwise the path itself is used.
    for (const RecordNote& note : ReadRecordNotes(fallback)) {
        if (note.kind == "stands-for" && note.file == path) {
            return fallback;
        }
    }
    return path;
}

// ---- Saving what can be read ---------------------------------------------------------------

namespace {

std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        // An embedded double quote is doubled: my"t becomes "my""t".
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

std::vector<std::string> Columns(sqlite3* db, const std::string& table) {
    std::vector<std::string> columns;
    sqlite3_stmt* info = nullptr;
    const std::string sql = "PRAGMA table_info(" + Quoted(table) + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &info, nullptr) == SQLITE_OK) {
        while (sqlite3_step(info) == SQLITE_ROW) {
            const auto* name = sqlite3_column_text(info, 1);
            columns.emplace_back(name != nullptr ? reinterpret_cast<const char*>(name) : "");
        }
    }
    sqlite3_finalize(info);
    return columns;
}

std::vector<std::string> Tables(sqlite3* db) {
    std::vector<std::string> tables;
    sqlite3_stmt* list = nullptr;
    // Internal sqlite_ tables are left out; rowid order keeps the tables in creation order.
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                           "LIKE 'sqlite_%' ORDER BY rowid",
                           -1, &list, nullptr) == SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW) {
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
        }
    }
    sqlite3_finalize(list);
    return tables;
}

// Copies the rows of one table from rowid `after` on; returns the last rowid read, and sets
// failed when a page could not be read.
std::int64_t CopyRun(sqlite3_stmt* scan, sqlite3_stmt* insert, std::int64_t after, int count,
                     CopiedTable& copied, bool& failed) {
    // The scan is re-bound, so after a failure the caller can restart it past any rowid.
    sqlite3_reset(scan);
    sqlite3_bind_int64(scan, 1, after);
    std::int64_t last = after;
    failed = false;
    for (;;) {
        const int rc = sqlite3_step(scan);
        if (rc == SQLITE_DONE) {
            return last;
        }
        if (rc != SQLITE_ROW) {
            failed = true;
            return last;
        }
        // last follows each row read, so on a failure it is the last rowid known to be good.
        last = sqlite3_column_int64(scan, 0);
        sqlite3_reset(insert);
        // Placeholder 1 takes the rowid in column 0 and placeholders 2 through count+1 the shared
        // columns, hence the bound up to count.
        for (int c = 0; c <= count; ++c) {
            sqlite3_bind_value(insert, c + 1, sqlite3_column_value(scan, c));
        }
        // INSERT OR IGNORE skips a row whose rowid is already present; sqlite3_changes tells a
        // real insert from an ignored one, so only real inserts are counted.
        if (sqlite3_step(insert) == SQLITE_DONE && sqlite3_changes(sqlite3_db_handle(insert)) > 0) {
            ++copied.rows;
        }
    }
}

} // namespace

std::vector<CopiedTable> CopyReadableRows(const std::string& from, sqlite3* into) {
    std::vector<CopiedTable> result;
    RecordReader reader(from);
    if (reader.Db() == nullptr) {
        return result;
    }
    sqlite3* source = reader.Db();
    const std::vector<std::string> intoTables = Tables(into);
    // Every table goes into one transaction on into: either all the rows copied are kept, or none
    // are.
    if (sqlite3_exec(into, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return result;
    }
    for (const std::string& table : Tables(source)) {
        // The notes table is left out, as is any table the new file lacks; only columns both files
        // share are copied.
        if (table == kNotesTable ||
            std::find(intoTables.begin(), intoTables.end(), table) == intoTables.end()) {
            continue;
        }
        const std::vector<std::string> theirs = Columns(into, table);
        std::vector<std::string> shared;
        for (const std::string& column : Columns(source, table)) {
            if (std::find(theirs.begin(), theirs.end(), column) != theirs.end()) {
                shared.push_back(column);
            }
        }
        if (shared.empty()) {
            continue;
        }
        std::string columns;
        std::string marks = "?";
        for (const std::string& column : shared) {
            columns += ", " + Quoted(column);
            marks += ", ?";
        }
        // Without its indexes (one of them may be what is damaged), in rowid order.
        const std::string select = "SELECT rowid" + columns + " FROM " + Quoted(table) +
                                   " NOT INDEXED WHERE rowid > ? ORDER BY rowid";
        const std::string insert = "INSERT OR IGNORE INTO " + Quoted(table) + "(rowid" + columns +
                                   ") VALUES(" + marks + ")";
        sqlite3_stmt* scan = nullptr;
        sqlite3_stmt* put = nullptr;
        if (sqlite3_prepare_v2(source, select.c_str(), -1, &scan, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(into, insert.c_str(), -1, &put, nullptr) != SQLITE_OK) {
            sqlite3_finalize(scan);
            sqlite3_finalize(put);
            continue; // a table without rowids, or one that cannot be read at all
        }
        CopiedTable copied{table, 0, 0};
        const int count = static_cast<int>(shared.size());
        // Starting below every possible rowid takes negative rowids too.
        std::int64_t after = LLONG_MIN;
        for (;;) {
            bool failed = false;
            after = CopyRun(scan, put, after, count, copied, failed);
            if (!failed) {
                break;
            }
            ++copied.failedRanges;
            // Past the rowids that cannot be read: further and further until a read works.
            bool found = false;
            // Probes at doubling distances: after a failure at rowid 100, it tries past 101, 102,
            // 104, 108… until 2^42. From LLONG_MIN, it tries 0, 1, 3, 7…. A probe that reads a row
            // resumes copying from there; one that reaches the end stops the table.
            for (std::int64_t step = 1; step > 0 && step < (std::int64_t{1} << 42); step *= 2) {
                const std::int64_t probe = after == LLONG_MIN ? step - 1 : after + step;
                sqlite3_reset(scan);
                sqlite3_bind_int64(scan, 1, probe);
                const int rc = sqlite3_step(scan);
                if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
                    after = probe;
                    found = rc == SQLITE_ROW;
                    break;
                }
            }
            if (!found) {
                break;
            }
        }
        sqlite3_finalize(scan);
        sqlite3_finalize(put);
        result.push_back(copied);
    }
    // On a failed commit the result is cleared, since none of its counts were kept.
    if (sqlite3_exec(into, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(into, "ROLLBACK", nullptr, nullptr, nullptr);
        result.clear();
    }
    return result;
}

std::string CopiedText(const std::vector<CopiedTable>& copied) {
    std::string text;
    for (const CopiedTable& table : copied) {
        // For example "events=120;events!=2;": rows copied, then, only when there were any, the
        // ranges that could not be read.
        text += table.table + "=" + std::to_string(table.rows) + ";";
        if (table.failedRanges > 0) {
            text += table.table + "!=" + std::to_string(table.failedRanges) + ";";
        }
    }
    return text;
}

bool AddRecordNote(sqlite3* into, const RecordNote& note) {
    // The notes table is created on first use; saved defaults to an empty text.
    const std::string create = std::string("CREATE TABLE IF NOT EXISTS ") + kNotesTable +
                               "(at INTEGER NOT NULL, kind TEXT NOT NULL, file TEXT NOT NULL, "
                               "saved TEXT NOT NULL DEFAULT '')";
    if (sqlite3_exec(into, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_stmt* insert = nullptr;
    const std::string sql =
        std::string("INSERT INTO ") + kNotesTable + "(at, kind, file, saved) VALUES(?, ?, ?, ?)";
    bool ok = sqlite3_prepare_v2(into, sql.c_str(), -1, &insert, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_int64(insert, 1, note.at);
        // SQLITE_TRANSIENT makes SQLite copy each text, so the bound strings need not outlive the
        // call.
        sqlite3_bind_text(insert, 2, note.kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, note.file.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, note.saved.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
    }
    sqlite3_finalize(insert);
    return ok;
}

std::vector<RecordNote> ReadRecordNotes(const std::string& path) {
    std::vector<RecordNote> notes;
    RecordReader reader(path);
    if (reader.Db() == nullptr) {
        return notes;
    }
    // A file locked by a writer is waited on for up to 300 ms rather than failing at once.
    sqlite3_busy_timeout(reader.Db(), 300);
    sqlite3_stmt* select = nullptr;
    const std::string sql =
        std::string("SELECT at, kind, file, saved FROM ") + kNotesTable + " ORDER BY rowid";
    // A file without the notes table fails to prepare and gives an empty list; a NULL text is read
    // as an empty string.
    if (sqlite3_prepare_v2(reader.Db(), sql.c_str(), -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto text = [&](int c) {
                const auto* t = sqlite3_column_text(select, c);
                return t != nullptr ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            notes.push_back({sqlite3_column_int64(select, 0), text(1), text(2), text(3)});
        }
    }
    sqlite3_finalize(select);
    return notes;
}

} // namespace kivola
