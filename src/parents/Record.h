#pragma once
// What the learning record holds, read for the parents' centre: the use of the program per
// day, and every character the child has met with its state. Reads only; texts are UTF-8;
// times are milliseconds since 1970 (UTC), days are the local calendar's.

#include "memory/Memory.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kivola::parents {

inline constexpr std::int64_t kMillisPerDay = 24LL * 60 * 60 * 1000;
// Days in the overview's chart, today the last.
inline constexpr int kChartDays = 30;

// The states of the memory, judged as the child's program judges them: 新字 heard but never
// found by ear, 在学, 要复习 due, 认识了.
using CharacterState = memory::MemoryState;

struct CharacterRow {
    std::string character;
    std::string reading; // the latest reading shown with it; empty when none
    int heard = 0;       // clicks on it
    int rounds = 0;      // test rounds with it as the target, abandoned ones apart
    int firstCard = 0;   // rounds in which it was found at the first card or pick
    std::int64_t lastSeen = 0;
    CharacterState state = CharacterState::New;
    double recall = 0;  // the chance the child reads it now; 0: never tested by ear
    int reviews = 0;    // rounds by ear that count for the memory
    int reviewRank = 0; // its place in a review lesson's order, 0 first
    // The characters picked in its place in rounds by ear, most often first, with how often.
    std::vector<std::pair<std::string, int>> confusedWith{};
};

struct DayUse {
    std::int64_t start = 0; // local midnight
    double minutes = 0;     // active time
    int characters = 0;     // different characters met that day
    double estimate = 0;    // about how many characters the child read at the day's end
};

struct Overview {
    int daysUsed = 0;
    int daysThisWeek = 0;
    double minutesThisWeek = 0; // active time since Monday, local time
    double minutesTotal = 0;    // active time (before the record kept it: the runs' time)
    int charactersMet = 0;
    int clicks = 0;
    int testsPlayed = 0; // rounds played to the end
    int testsWon = 0;
    int testsAbandoned = 0; // rounds left unfinished
    double estimate = 0;    // 大约认识: the sum of today's recall over the tested characters
    std::vector<DayUse> lastDays; // kChartDays days, the oldest first
};

enum class RecordStatus {
    Read,         // the record was read (it may still be empty)
    Missing,      // there is no record file yet
    Unreadable,   // not a database, damaged, or not ours
    NotAFile,     // a folder, a FIFO or a device bears the record's name: it is not opened
    NoPermission, // a file this user may not read
    Busy,         // locked by a writer beyond the wait
};

struct Record {
    RecordStatus status = RecordStatus::Missing;
    Overview overview;
    std::vector<CharacterRow> characters; // by the character's bytes
};

// Reads the record at path as it is at this moment, with now as the present. Opens only a
// regular file, read-only (a missing file is not created), and never writes to it, nor beside
// it: in a folder that cannot be written a private copy is read.
Record ReadRecord(const std::string& path, std::int64_t now);

// Local midnight at or before the moment t.
std::int64_t LocalDayStart(std::int64_t t);
// Local "YYYY-MM-DD HH:MM" of a moment; empty for 0.
std::string LocalTimeText(std::int64_t t);
// The state's name: 认识了, 在学, 要复习, 新字.
using memory::StateName;

// The character table as CSV (UTF-8 with a byte-order mark, CRLF lines, a header row).
std::string CharactersCsv(const std::vector<CharacterRow>& rows);

} // namespace kivola::parents
