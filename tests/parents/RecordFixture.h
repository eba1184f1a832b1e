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
        Exec(kRecordSchemaV1);
        Exec("PRAGMA user_version = 1");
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
    void Round(std::int64_t at, const std::string& target, int wrongCards, bool won,
               const std::string& reading = "") {
        Exec("INSERT INTO rounds (at, target, reading, wrong_cards, seconds, won, time_limit) "
             "VALUES (" +
             std::to_string(at) + ", " + Quote(target) + ", " + Quote(reading) + ", " +
             std::to_string(wrongCards) + ", 4.5, " + (won ? "1" : "0") + ", 10)");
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
