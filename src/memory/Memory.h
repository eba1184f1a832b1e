#pragma once
// What the child can read: a memory state for every character the child has met, computed
// from the learning record with FSRS-6, and the judgements both programs make from it (the
// state a parent sees, the next target of a round by ear, the characters due today). No Qt.
// Texts are UTF-8; times are milliseconds since 1970 (UTC); days are the local calendar's.
//
// A review is a round by ear: its target found at the first pick within the time limit is
// Good, found later or not at all is Again. Card rounds, clicks and abandoned rounds are only
// exposure. A character's first review of a local day moves its long-term state; later ones
// the same day take FSRS-6's same-day stability rule. Recall is counted in whole local days:
// a character reviewed today is at full recall until midnight.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace kivola::memory {

// 新字: heard, never reviewed. 在学: reviewed, not yet known. 要复习: due, its recall now below
// the desired retention (or its interval, at most 60 days, has passed). 认识了: not due, two or
// more reviews, the last of them Good.
enum class MemoryState { New, Learning, Review, Known };

// The state's name: 新字, 在学, 要复习, 认识了.
const char* StateName(MemoryState state);

inline constexpr double kDesiredRetention = 0.9;
inline constexpr int kMaximumInterval = 60; // days

// The scheduler itself, FSRS-6 with its published default weights.
namespace fsrs {

enum Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct State {
    double difficulty = 0; // 1..10; 0 before the first review
    double stability = 0;  // days; 0 before the first review
};

// The chance of recall after elapsedDays at this stability.
double Retrievability(double elapsedDays, double stability);
// The state after a review graded grade, elapsedDays after the last one (0: the same day). A
// state of zeros is a first review.
State Next(State state, double elapsedDays, Grade grade);
// Days to the next review: the desired retention's interval, rounded, 1..kMaximumInterval.
int NextInterval(double stability);

} // namespace fsrs

struct Review {
    std::int64_t at = 0;
    bool good = false;
};

// A character met and its reviews, oldest first (none for a character only heard or carded).
struct History {
    std::string character;
    std::vector<Review> reviews;
    std::vector<std::string> wrongPicks; // characters picked in its place, in any order
};

struct CharacterMemory {
    std::string character;
    double difficulty = 0;       // FSRS difficulty, 1..10; 0 before the first review
    double stability = 0;        // days; 0 before the first review
    std::int64_t lastReview = 0; // 0: never reviewed
    int reviews = 0;             // reviews that counted (by-ear rounds)
    bool lastGood = false;       // the last review was Good
};

class Memory {
public:
    // Every character met, in the order of the characters' bytes.
    const std::vector<CharacterMemory>& Characters() const { return m_characters; }
    // The character's memory, or null when the child never met it.
    const CharacterMemory* Find(std::string_view character) const;

    // The predicted chance (0..1) that the child reads the character at now; 0 when it was
    // never reviewed.
    double Recall(std::string_view character, std::int64_t now) const;
    MemoryState StateOf(std::string_view character, std::int64_t now) const;

    // Reviewed characters whose recall at now is below the desired retention, lowest recall
    // first, at most `most` of them.
    std::vector<std::string> Due(std::int64_t now, std::size_t most) const;

    // About how many characters the child reads at now: the sum of their recall.
    double Estimate(std::int64_t now) const;

    std::vector<CharacterMemory> m_characters; // sorted by character
};

// Local days since 1970 of the moment t (the local calendar's, across summer time).
std::int64_t LocalDay(std::int64_t t);

// The memory of the characters in histories (any order) from their reviews up to now.
Memory FromHistories(const std::vector<History>& histories, std::int64_t now);

// As ReadHistories, from a record open on db (in the caller's transaction).
std::vector<History> ReadHistoriesFrom(sqlite3* db);

// Reads every character met, its reviews and wrong picks from the record at recordPath,
// read-only. A missing or unreadable record gives none; a record of an older schema gives the
// characters met without reviews.
std::vector<History> ReadHistories(const std::string& recordPath);

// Reads the record at recordPath read-only and computes every character's memory at now. A
// missing or unreadable record gives an empty memory.
Memory ReadMemory(const std::string& recordPath, std::int64_t now);

// The target of the next round by ear among the board's characters (empty entries are cells
// without a character and are never chosen): drawn at random, weighted towards the lowest
// recall (new and due characters first), never the entry `previous` (an index, -1: none) when
// another can be chosen. Returns an index into board, or -1 when it has no character.
int ChooseTarget(const Memory& memory, const std::vector<std::string>& board, std::int64_t now,
                 int previous, std::mt19937& random);

// 今日复习: up to ten characters due at now, lowest recall first.
std::vector<std::string> TodaysReview(const Memory& memory, std::int64_t now);

// The order of a review lesson's characters among those met: the due and the missed (their
// last review Again) first, then those never reviewed, then the others; within each, the
// lowest recall first. Never puts an untested character ahead of a missed one.
std::vector<std::string> ReviewOrder(const Memory& memory, std::int64_t now);

} // namespace kivola::memory
