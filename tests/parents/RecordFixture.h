#pragma once
// Learning records made for the parents' centre's tests: a real SQLite file with the record's
// schema, filled with made-up events, in a fresh folder. Days are UTC days (the tests run
// with TZ=UTC).

#include "progress/RecordSchema.h"
#include "support/TestDir.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>

namespace kivola::test {

inline constexpr std::int64_t kMinute = 60 * 1000;
inline constexpr std::int64_t kHour = 60 * kMinute;
inline constexpr std::int64_t kDay = 24 * kHour;
// Wednesday 9 December 2026, 12:00 UTC: the week began on Monday the 7th.
inline constexpr std::int64_t kNow = 1796817600000;

// The tests count days in UTC.
inline void UseUtc() {
    setenv("TZ", "UTC", 1);
    tzset();
}

class RecordFile {
public:
    explicit RecordFile(const std::string& path) : m_path(path) {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) {
            throw std::runtime_error("cannot create " + path);
        }
        // A new file gets the tables; an existing one is added to.
        sqlite3_stmt* version = nullptr;
        sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &version, nullptr);
        const bool fresh =
            sqlite3_step(version) == SQLITE_ROW && sqlite3_column_int(version, 0) == 0;
        sqlite3_finalize(version);
        if (fresh) {
            Exec(kRecordSchemaV1);
            Exec(kRecordSchemaV2);
            Exec("PRAGMA user_version = 2");
        }
    }
    ~RecordFile() { sqlite3_close(m_db); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql);
        }
    }
    void Heard(std::int64_t at, const std::string& character, const std::string& reading = "") {
        Exec("INSERT INTO heard (at, character, reading) VALUES (" + std::to_string(at) + ", " +
             Quote(character) + ", " + Quote(reading) + ")");
    }
    // A round by ear unless kind says 'cards'; abandoned rounds were left unfinished.
    void Round(std::int64_t at, const std::string& target, int wrongCards, bool won,
               const std::string& reading = "", const std::string& kind = "ear",
               bool abandoned = false) {
        Exec("INSERT INTO rounds (at, target, reading, wrong_cards, seconds, won, time_limit, "
             "kind, abandoned) VALUES (" +
             std::to_string(at) + ", " + Quote(target) + ", " + Quote(reading) + ", " +
             std::to_string(wrongCards) + ", 4.5, " + (won ? "1" : "0") + ", 10, " + Quote(kind) +
             ", " + (abandoned ? "1" : "0") + ")");
    }
    // A character picked in the place of the last round's target.
    void WrongPick(const std::string& picked) {
        Exec("INSERT INTO wrong_picks (round, picked) VALUES ((SELECT max(id) FROM rounds), " +
             Quote(picked) + ")");
    }
    // A span of the child's active time.
    void Active(std::int64_t started, std::int64_t ended) {
        Exec("INSERT INTO active (started, ended) VALUES (" + std::to_string(started) + ", " +
             std::to_string(ended) + ")");
    }
    void Session(std::int64_t started, std::int64_t ended) {
        Exec("INSERT INTO sessions (started, ended) VALUES (" + std::to_string(started) + ", " +
             std::to_string(ended) + ")");
    }
    sqlite3* Handle() { return m_db; }

    static std::string Quote(const std::string& text) {
        std::string quoted = "'";
        for (char ch : text) {
            quoted += ch;
            if (ch == '\'') {
                quoted += '\'';
            }
        }
        return quoted + "'";
    }

private:
    std::string m_path;
    sqlite3* m_db = nullptr;
};

} // namespace kivola::test
