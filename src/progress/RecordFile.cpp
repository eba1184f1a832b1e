#include "progress/RecordFile.h"

#include "progress/RecordSchema.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace kivola {
namespace {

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
    if (version > last) {
        return MigrationResult::Newer;
    }
    if (version == last) {
        return MigrationResult::Current;
    }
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
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string DamagedName(const std::string& path, std::time_t when) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : std::string();
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    return stem + "-损坏-" + stamp + extension;
}

std::string MoveAside(const std::string& path, std::time_t when) {
    const std::string base = DamagedName(path, when);
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
        const std::size_t dot = base.rfind('.');
        const std::size_t slash = base.rfind('/');
        const std::string suffix = "-" + std::to_string(n);
        target = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                     ? base.substr(0, dot) + suffix + base.substr(dot)
                     : base + suffix;
    }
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
    if (slash == std::string::npos || slash == 0) {
        return true;
    }
    const std::string folder = path.substr(0, slash);
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at == folder.size() || folder[at] == '/') {
            const std::string part = folder.substr(0, at);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace kivola
