/*
 * Reads a child's progress database through RecordReader into a Record, and formats its character
 * rows as CSV. ReadRecord first separates missing, forbidden and unopenable files by status, then
 * opens one transaction and checks that the three tables exist. ReadInto then fills the rows and
 * overview from the heard, rounds, sessions and optional active tables, merges each character's
 * state from the memory module, and builds a chart over kChartDays local days. Any SQLite failure
 * discards what was read and leaves only a status.
 */
#include "parents/Record.h"

#include "memory/Memory.h"
#include "progress/RecordFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

namespace kivola::parents {
namespace {

// One statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A failed prepare keeps its code in m_code, which Prepared and Code report.
        m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return m_code == SQLITE_OK; }
    int Code() const { return m_code; }
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
    // True while there is a row; Code() tells how the rows ended.
    bool Step() {
        const int code = sqlite3_step(m_statement);
        if (code == SQLITE_ROW) {
            return true;
        }
        // A clean end is stored as SQLITE_OK, so Code() after the loop tells a finished scan from
        // an error.
        m_code = code == SQLITE_DONE ? SQLITE_OK : code;
        return false;
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_statement, column); }
    double Real(int column) const { return sqlite3_column_double(m_statement, column); }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(m_statement, column);
        // An SQL NULL gives an empty string; the length comes from sqlite3_column_bytes, so
        // embedded zero bytes are kept.
        return text ? std::string(
                          reinterpret_cast<const char*>(text),
                          static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_code = SQLITE_OK;
};

RecordStatus StatusOf(int code) {
    // Extended result codes keep their primary code in the low byte, so a busy variant still maps
    // to Busy; every other code is Unreadable.
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? RecordStatus::Busy
                                                              : RecordStatus::Unreadable;
}

std::tm LocalTm(std::int64_t t) {
    // Times are milliseconds since the epoch; seconds are taken by truncating division.
    const std::time_t seconds = static_cast<std::time_t>(t / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

// Local midnight daysBack calendar days before the day of t (mktime mends the month).
std::int64_t MidnightBefore(std::int64_t t, int daysBack) {
    std::tm tm = LocalTm(t);
    // A day of the month at or below zero is normalized by mktime: March 2 with daysBack 3 becomes
    // February 27 in a non-leap year. tm_isdst -1 lets mktime decide daylight saving.
    tm.tm_mday -= daysBack;
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

// What the rounds say of one character.
struct RoundSummary {
    // Finished rounds only; abandoned ones affect just last.
    int rounds = 0;
    // Rounds won with no wrong card.
    int firstCard = 0;
    // Latest time of any round, abandoned ones included.
    std::int64_t last = 0;
    // The last non-empty reading in time order.
    std::string reading;
};

// Whether the table has the column: the record's later versions add some.
bool HasColumn(sqlite3* db, const char* table, const char* column) {
    const std::string sql = std::string("SELECT count(*) FROM pragma_table_info('") + table +
                            "') WHERE name = '" + column + "'";
    Statement count(db, sql.c_str());
    // True only when exactly one row of the table's info carries that name.
    return count.Prepared() && count.Step() && count.Int(0) == 1;
}

// The chart's days: index of the day holding t, or -1 before the first.
class ChartDays {
public:
    explicit ChartDays(std::int64_t now) {
        // Oldest first, so m_starts ascends and its last entry is today's midnight.
        for (int back = kChartDays - 1; back >= 0; --back) {
            m_starts.push_back(MidnightBefore(now, back));
        }
    }
    std::int64_t First() const { return m_starts.front(); }
    int IndexOf(std::int64_t t) const {
        // upper_bound finds the first start after t, and the day before it holds t: t equal to
        // Starts()[1] gives index 1; anything after today's start gives the last index.
        auto after = std::upper_bound(m_starts.begin(), m_starts.end(), t);
        return after == m_starts.begin() ? -1 : static_cast<int>(after - m_starts.begin()) - 1;
    }
    const std::vector<std::int64_t>& Starts() const { return m_starts; }

private:
    std::vector<std::int64_t> m_starts;
};

bool ReadInto(sqlite3* db, std::int64_t now, Record& record, int& failure) {
    // Records the failing code for ReadRecord and ends ReadInto with false.
    auto fail = [&](int code) {
        failure = code;
        return false;
    };
    Overview& overview = record.overview;
    const ChartDays days(now);
    overview.lastDays.assign(kChartDays, DayUse{});
    for (int i = 0; i < kChartDays; ++i) {
        overview.lastDays[i].start = days.Starts()[i];
    }
    std::vector<std::set<std::string>> metOnDay(kChartDays);

    std::map<std::string, CharacterRow> characters;
    {
        Statement heard(db, "SELECT character, COUNT(*), MAX(at), reading FROM heard "
                            "GROUP BY character");
        if (!heard.Prepared()) {
            return fail(heard.Code());
        }
        while (heard.Step()) {
            // Grouped by character, so each character gets one row here; clicks sum all heard
            // counts.
            CharacterRow& row = characters[heard.Text(0)];
            row.heard = static_cast<int>(heard.Int(1));
            row.lastSeen = heard.Int(2);
            row.reading = heard.Text(3);
            overview.clicks += row.heard;
        }
        if (heard.Code() != SQLITE_OK) {
            return fail(heard.Code());
        }
    }
    std::map<std::string, RoundSummary> rounds;
    {
        // In the index's order: by target, oldest first. Rounds left unfinished count apart.
        const bool abandonment = HasColumn(db, "rounds", "abandoned");
        // Records without the abandoned column get a constant 0, counting every round as finished.
        Statement scan(db, abandonment ? "SELECT target, at, reading, wrong_cards, won, abandoned "
                                         "FROM rounds ORDER BY target, at, id"
                                       : "SELECT target, at, reading, wrong_cards, won, 0 "
                                         "FROM rounds ORDER BY target, at, id");
        if (!scan.Prepared()) {
            return fail(scan.Code());
        }
        while (scan.Step()) {
            RoundSummary& summary = rounds[scan.Text(0)];
            // Abandoned rounds count apart and only move the latest time.
            if (scan.Int(5) != 0) {
                ++overview.testsAbandoned;
                summary.last = std::max(summary.last, scan.Int(1));
                continue;
            }
            const bool won = scan.Int(4) != 0;
            const bool atFirstCard = won && scan.Int(3) == 0;
            ++summary.rounds;
            summary.firstCard += atFirstCard ? 1 : 0;
            summary.last = std::max(summary.last, scan.Int(1));
            // Rows come oldest first, so a later non-empty reading replaces an earlier one.
            std::string reading = scan.Text(2);
            if (!reading.empty()) {
                summary.reading = std::move(reading);
            }
            ++overview.testsPlayed;
            overview.testsWon += won ? 1 : 0;
        }
        if (scan.Code() != SQLITE_OK) {
            return fail(scan.Code());
        }
    }
    for (auto& [character, summary] : rounds) {
        // Characters with rounds but never heard get their row created here.
        CharacterRow& row = characters[character];
        row.rounds = summary.rounds;
        row.firstCard = summary.firstCard;
        // Compared before lastSeen is raised: the rounds' reading replaces the heard one when the
        // rounds are at least as recent, or when heard gave none.
        const bool roundsLater = summary.last >= row.lastSeen;
        row.lastSeen = std::max(row.lastSeen, summary.last);
        if (!summary.reading.empty() && (row.reading.empty() || roundsLater)) {
            row.reading = summary.reading;
        }
    }
    // States, recall and confusions from the memory, as the child's program judges them.
    const std::vector<memory::History> histories = memory::ReadHistoriesFrom(db);
    const memory::Memory memory = memory::FromHistories(histories, now);
    std::map<std::string, int> rank;
    for (const std::string& character : memory::ReviewOrder(memory, now)) {
        // Rank is the position in review order; characters missing from it get rank.size(), after
        // every ranked one.
        rank.emplace(character, static_cast<int>(rank.size()));
    }
    std::map<std::string, const memory::History*> historyOf;
    for (const memory::History& history : histories) {
        historyOf[history.character] = &history;
    }
    for (auto& [character, row] : characters) {
        row.character = character;
        row.state = memory.StateOf(character, now);
        row.recall = memory.Recall(character, now);
        const memory::CharacterMemory* m = memory.Find(character);
        row.reviews = m != nullptr ? m->reviews : 0;
        auto ranked = rank.find(character);
        row.reviewRank = ranked != rank.end() ? ranked->second : static_cast<int>(rank.size());
        auto history = historyOf.find(character);
        if (history != historyOf.end()) {
            std::map<std::string, int> picked;
            for (const std::string& pick : history->second->wrongPicks) {
                ++picked[pick];
            }
            row.confusedWith.assign(picked.begin(), picked.end());
            // By number of wrong picks, most first; stable, so ties keep the map's byte order of
            // the picked characters.
            std::stable_sort(row.confusedWith.begin(), row.confusedWith.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
        }
        // The map iterates by character, so rows come out sorted by the character's bytes.
        record.characters.push_back(row);
    }
    overview.charactersMet = static_cast<int>(record.characters.size());
    overview.estimate = memory.Estimate(now);

    // The characters met on each day of the chart.
    for (const char* sql : {"SELECT at, character FROM heard WHERE at >= ?1",
                            "SELECT at, target FROM rounds WHERE at >= ?1"}) {
        Statement recent(db, sql);
        if (!recent.Prepared()) {
            return fail(recent.Code());
        }
        recent.Bind(1, days.First());
        while (recent.Step()) {
            const int day = days.IndexOf(recent.Int(0));
            if (day >= 0) {
                metOnDay[day].insert(recent.Text(1));
            }
        }
        if (recent.Code() != SQLITE_OK) {
            return fail(recent.Code());
        }
    }
    // Each day's estimate at its end (today's: now), from the reviews up to then.
    std::vector<std::int64_t> ends;
    for (int i = 0; i < kChartDays; ++i) {
        // Each day ends one millisecond before the next day's start; the last day ends at now.
        ends.push_back(i + 1 < kChartDays ? days.Starts()[i + 1] - 1 : now);
    }
    const std::vector<double> estimates = memory::EstimatesAt(histories, ends);
    for (int i = 0; i < kChartDays; ++i) {
        overview.lastDays[i].characters = static_cast<int>(metOnDay[i].size());
        overview.lastDays[i].estimate = estimates[static_cast<std::size_t>(i)];
    }

    // Minutes: the active time's spans, by the day each began; the runs that ended before the
    // record kept active time count their whole time, by the day each run began.
    const std::int64_t weekStart = MidnightBefore(now, (LocalTm(now).tm_wday + 6) % 7);
    std::set<std::int64_t> daysUsed;
    const bool active = HasColumn(db, "active", "started");
    {
        // With active time recorded, a session ending by the earliest active start counts fully; a
        // later one gets 0 minutes but still marks its day used. With no active rows, MIN is NULL,
        // coalesce gives ended, and every session counts fully.
        Statement sessions(
            db, active ? "SELECT started, CASE WHEN ended <= coalesce((SELECT MIN(started) "
                         "FROM active), ended) THEN ended ELSE started END FROM sessions "
                         "UNION ALL SELECT started, ended FROM active"
                       : "SELECT started, ended FROM sessions");
        if (!sessions.Prepared()) {
            return fail(sessions.Code());
        }
        while (sessions.Step()) {
            const std::int64_t started = sessions.Int(0);
            // Negative spans count as 0; 90000 ms gives 1.5 minutes.
            const double minutes =
                static_cast<double>(std::max<std::int64_t>(0, sessions.Int(1) - started)) / 60000.0;
            overview.minutesTotal += minutes;
            if (started >= weekStart) {
                overview.minutesThisWeek += minutes;
            }
            const int day = days.IndexOf(started);
            if (day >= 0) {
                overview.lastDays[day].minutes += minutes;
            }
            daysUsed.insert(LocalDayStart(started));
        }
        if (sessions.Code() != SQLITE_OK) {
            return fail(sessions.Code());
        }
    }
    // A day with clicks or rounds counts as used even without its run's row: the hours are
    // few, so each is turned into its local day once.
    {
        // Integer division turns each time into its hour, and UNION keeps each hour once; hour ×
        // 3600000 is that hour's start, placed in its local day.
        Statement hours(db, "SELECT at / 3600000 FROM heard UNION SELECT at / 3600000 FROM rounds");
        if (!hours.Prepared()) {
            return fail(hours.Code());
        }
        while (hours.Step()) {
            daysUsed.insert(LocalDayStart(hours.Int(0) * 3600000));
        }
        if (hours.Code() != SQLITE_OK) {
            return fail(hours.Code());
        }
    }
    overview.daysUsed = static_cast<int>(daysUsed.size());
    // daysUsed is ordered, so the days from weekStart on are those of this week.
    overview.daysThisWeek =
        static_cast<int>(std::distance(daysUsed.lower_bound(weekStart), daysUsed.end()));
    return true;
}

std::string CsvField(const std::string& text) {
    std::string field = text;
    // A cell a spreadsheet would take for a formula is kept as text.
    if (!field.empty() && std::string_view("=+-@").find(field.front()) != std::string_view::npos) {
        field.insert(field.begin(), '\'');
    }
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    // Quoted fields double each quote: a"b becomes "a""b".
    std::string quoted = "\"";
    for (char ch : field) {
        quoted += ch;
        if (ch == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

} // namespace

Record ReadRecord(const std::string& path, std::int64_t now) {
    Record record;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // An error from exists means the path could not be checked, not that it is absent.
        record.status = error ? RecordStatus::Unreadable : RecordStatus::Missing;
        return record;
    }
    // Only a permission refusal is reported as NoPermission; other access errors go on to the
    // open.
    if (access(path.c_str(), R_OK) != 0 && errno == EACCES) {
        record.status = RecordStatus::NoPermission;
        return record;
    }
    const RecordReader reader(path);
    sqlite3* db = reader.Db();
    if (db == nullptr) {
        record.status = reader.NotAFile() ? RecordStatus::NotAFile : StatusOf(reader.Code());
        return record;
    }
    // The child's program commits in short transactions: a moment's wait gets past them.
    sqlite3_busy_timeout(db, 700);
    int failure = SQLITE_OK;
    int tables = -1;
    {
        // Both statements are prepared before BEGIN runs, so the count and every ReadInto query
        // run inside that one transaction.
        Statement begin(db, "BEGIN");
        Statement count(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                            "name IN ('heard', 'rounds', 'sessions')");
        if (!begin.Prepared() || !count.Prepared()) {
            failure = begin.Prepared() ? count.Code() : begin.Code();
        } else {
            begin.Step();
            if (count.Step()) {
                tables = static_cast<int>(count.Int(0));
            } else {
                failure = count.Code();
            }
        }
    }
    // Some but not all of the three tables means a file of another kind, reported as unreadable.
    if (failure == SQLITE_OK && tables == 0) {
        // A file begun but not yet given its tables: nothing recorded so far.
        record.status = RecordStatus::Read;
    } else if (failure == SQLITE_OK && tables != 3) {
        record.status = RecordStatus::Unreadable;
    } else if (failure == SQLITE_OK && ReadInto(db, now, record, failure)) {
        record.status = RecordStatus::Read;
    } else {
        // A failed read drops any partly filled rows and totals.
        record = Record{};
        record.status = StatusOf(failure);
    }
    // Ends the read transaction whatever happened.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // An empty database never reached ReadInto, so its chart gets kChartDays zeroed days.
    if (record.status == RecordStatus::Read && record.overview.lastDays.empty()) {
        const ChartDays days(now);
        for (std::int64_t start : days.Starts()) {
            record.overview.lastDays.push_back(DayUse{start, 0, 0});
        }
    }
    return record;
}

std::int64_t LocalDayStart(std::int64_t t) {
    return MidnightBefore(t, 0);
}

std::string LocalTimeText(std::int64_t t) {
    // A time of 0 gives an empty cell.
    if (t == 0) {
        return {};
    }
    const std::tm tm = LocalTm(t);
    char text[32];
    // Local time as year-month-day hours:minutes.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
    return text;
}

std::string CharactersCsv(const std::vector<CharacterRow>& rows) {
    // The header row begins with a UTF-8 byte order mark; rows end in CR LF.
    std::string csv = "\xEF\xBB\xBF字,拼音,状态,听过,测试,第一张就找到,最近一次\r\n";
    for (const CharacterRow& row : rows) {
        // Character and reading go through CsvField; the state name and numbers are written as
        // they are.
        csv += CsvField(row.character) + ',' + CsvField(row.reading) + ',' + StateName(row.state) +
               ',' + std::to_string(row.heard) + ',' + std::to_string(row.rounds) + ',' +
               std::to_string(row.firstCard) + ',' + LocalTimeText(row.lastSeen) + "\r\n";
    }
    return csv;
}

} // namespace kivola::parents
