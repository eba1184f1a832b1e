#pragma once
// What the learning record holds, read for the parents' centre: the use of the program per
// day, and every character the child has met with its state. Reads only; texts are UTF-8;
// times are milliseconds since 1970 (UTC), days are the local calendar's.

#include <cstdint>
#include <string>
#include <vector>

namespace kivola::parents {

inline constexpr std::int64_t kMillisPerDay = 24LL * 60 * 60 * 1000;
// A known character not met for this long wants reviewing.
inline constexpr std::int64_t kReviewAfterMillis = 14 * kMillisPerDay;
// Days in the overview's chart, today the last.
inline constexpr int kChartDays = 30;

// 认识了: found at the first card in each of its last two rounds, and met within 14 days.
// 在学: met, not yet known. 要复习: missed in its last round (a wrong card turned first, or the
// time ran out), or known but not met for 14 days.
enum class CharacterState { Known, Learning, Review };

struct CharacterRow {
    std::string character;
    std::string reading; // the latest reading shown with it; empty when none
    int heard = 0;       // clicks on it
    int rounds = 0;      // test rounds with it as the target
    int firstCard = 0;   // rounds in which it was found at the first card
    std::int64_t lastSeen = 0;
    CharacterState state = CharacterState::Learning;
};

struct DayUse {
    std::int64_t start = 0; // local midnight
    double minutes = 0;
    int characters = 0; // different characters met that day
};

struct Overview {
    int daysUsed = 0;
    int daysThisWeek = 0;
    double minutesThisWeek = 0; // since Monday, local time
    double minutesTotal = 0;
    int charactersMet = 0;
    int clicks = 0;
    int testsPlayed = 0;
    int testsWon = 0;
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

// The state by the rules above, from the last two rounds (newest first, 1 = found at the
// first card, 0 = not; fewer when there were fewer), the last meeting and now.
CharacterState StateOf(const std::vector<bool>& lastRoundsNewestFirst, std::int64_t lastSeen,
                       std::int64_t now);

// Local midnight at or before the moment t.
std::int64_t LocalDayStart(std::int64_t t);
// Local "YYYY-MM-DD HH:MM" of a moment; empty for 0.
std::string LocalTimeText(std::int64_t t);
// The state's name: 认识了, 在学, 要复习.
const char* StateName(CharacterState state);

// The character table as CSV (UTF-8 with a byte-order mark, CRLF lines, a header row).
std::string CharactersCsv(const std::vector<CharacterRow>& rows);

} // namespace kivola::parents
