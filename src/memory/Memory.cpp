/*
 * Estimates how well the child remembers each character with the FSRS model, and uses that to
 * order reviews and to weight which board character is asked next. ReadHistories reads heard
 * characters, rounds and wrong picks from the child's SQLite record. FromHistories replays each
 * character's reviews through fsrs::Next into a Memory whose characters are sorted, which Find's
 * binary search requires. Elapsed time is counted in local calendar days through LocalDay, so
 * recall, due dates and states depend on the date of now, not its hour.
 */
#include "memory/Memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

namespace kivola::memory {
namespace fsrs {
namespace {

// FSRS-6's published default weights w0..w20.
constexpr double kW[21] = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                           0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                           1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
// Every stability the model produces is clamped into this range.
constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;

double Decay() {
    return -kW[20];
}

// Chosen so that the recall after `stability` days is 0.9.
double Factor() {
    // Solves (1 + Factor)^Decay = 0.9, the recall Retrievability gives when the elapsed days equal
    // the stability.
    return std::pow(0.9, 1 / Decay()) - 1;
}

double InitialDifficulty(int grade) {
    // Grade 1 gives exp(0) = 1 and so exactly kW[4], 6.4133; higher grades subtract more and so
    // start easier.
    return kW[4] - std::exp((grade - 1) * kW[5]) + 1;
}

double NextDifficulty(double d, int grade) {
    const double delta = -kW[6] * (grade - 3);
    // The change shrinks as d nears 10, through (10 - d) / 9. A kW[7] share of the easiest first
    // difficulty then pulls the result toward that value.
    const double damped = d + delta * (10 - d) / 9;
    const double reverted = kW[7] * InitialDifficulty(Easy) + (1 - kW[7]) * damped;
    return std::clamp(reverted, 1.0, 10.0);
}

double RecallStability(double d, double s, double r, int grade) {
    const double hard = grade == Hard ? kW[15] : 1;
    const double easy = grade == Easy ? kW[16] : 1;
    // Growth is larger for lower difficulty (11 - d), smaller for an already high stability, and
    // larger the further recall had fallen. At r = 1 the last factor is 0, so the stability stays
    // as it was.
    return std::clamp(s * (1 + std::exp(kW[8]) * (11 - d) * std::pow(s, -kW[9]) *
                                   (std::exp((1 - r) * kW[10]) - 1) * hard * easy),
                      kMinStability, kMaxStability);
}

double ForgetStability(double d, double s, double r) {
    const double forgot = std::clamp(kW[11] * std::pow(d, -kW[12]) * (std::pow(s + 1, kW[13]) - 1) *
                                         std::exp((1 - r) * kW[14]),
                                     kMinStability, kMaxStability);
    // Never above the stability a same-day lapse would leave.
    return std::clamp(s / std::exp(kW[17] * kW[18]), kMinStability, forgot);
}

double SameDayStability(double s, int grade) {
    double increase = std::pow(s, -kW[19]) * std::exp(kW[17] * (grade - 3 + kW[18]));
    if (grade >= Good) {
        increase = std::max(increase, 1.0);
    }
    return std::clamp(s * increase, kMinStability, kMaxStability);
}

} // namespace

double Retrievability(double elapsedDays, double stability) {
    // Zero stability is the state before any review, and its recall is 0.
    if (stability <= 0) {
        return 0;
    }
    // Negative elapsed days count as 0. At elapsed = stability, Factor makes this 0.9.
    return std::pow(1 + Factor() * std::max(0.0, elapsedDays) / stability, Decay());
}

State Next(State state, double elapsedDays, Grade grade) {
    // An all-zero state means the first review: difficulty comes from the grade alone, and
    // stability is kW[grade - 1], at least 0.1.
    if (state.difficulty == 0 && state.stability == 0) {
        return {std::clamp(InitialDifficulty(grade), 1.0, 10.0), std::max(kW[grade - 1], 0.1)};
    }
    State next;
    next.difficulty = NextDifficulty(state.difficulty, grade);
    if (elapsedDays <= 0) {
        next.stability = SameDayStability(state.stability, grade);
    } else {
        const double r = Retrievability(elapsedDays, state.stability);
        next.stability = grade == Again
                             ? ForgetStability(state.difficulty, state.stability, r)
                             : RecallStability(state.difficulty, state.stability, r, grade);
    }
    return next;
}

int NextInterval(double stability) {
    // Solves Retrievability = kDesiredRetention for the days, t = S * (R^(1/Decay) - 1) / Factor,
    // then rounds it and keeps it within 1..kMaximumInterval.
    const double modifier = (std::pow(kDesiredRetention, 1 / Decay()) - 1) / Factor();
    const double days = std::round(stability * modifier);
    return static_cast<int>(std::clamp(days, 1.0, static_cast<double>(kMaximumInterval)));
}

} // namespace fsrs

namespace {

bool NeverReviewed(const CharacterMemory* m) {
    return m == nullptr || m->reviews == 0;
}

std::int64_t DaysBetween(std::int64_t from, std::int64_t to) {
    // Counts calendar-day boundaries, not 24-hour spans: 23:59 to 00:01 the next day is one day. A
    // `to` before `from` gives 0.
    return std::max<std::int64_t>(0, LocalDay(to) - LocalDay(from));
}

bool IsDue(const CharacterMemory& m, std::int64_t now) {
    if (m.reviews == 0) {
        return false;
    }
    const std::int64_t days = DaysBetween(m.lastReview, now);
    // A reviewed character is due once its planned interval has passed or its recall has already
    // dropped below the desired retention.
    return days >= fsrs::NextInterval(m.stability) ||
           fsrs::Retrievability(static_cast<double>(days), m.stability) < kDesiredRetention;
}

// Lowest recall first; at equal recall, the longest unreviewed first, then by the bytes.
void SortByRecall(std::vector<const CharacterMemory*>& list, const Memory& memory,
                  std::int64_t now) {
    // stable_sort keeps the incoming order for ties in both recall and lastReview, and that order
    // follows the sorted characters. Recall does a binary search at each comparison.
    std::stable_sort(list.begin(), list.end(),
                     [&](const CharacterMemory* a, const CharacterMemory* b) {
                         const double ra = memory.Recall(a->character, now);
                         const double rb = memory.Recall(b->character, now);
                         if (ra != rb) {
                             return ra < rb;
                         }
                         return a->lastReview < b->lastReview;
                     });
}

// One statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
            // A failed prepare leaves a null statement whose Step returns false, so a missing
            // table reads as having no rows.
            m_statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return m_statement != nullptr; }
    bool Step() { return m_statement != nullptr && sqlite3_step(m_statement) == SQLITE_ROW; }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(m_statement, column);
        // The length comes from sqlite3_column_bytes, so bytes after an embedded NUL are kept. A
        // NULL value gives an empty string.
        return text ? std::string(
                          reinterpret_cast<const char*>(text),
                          static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace

const char* StateName(MemoryState state) {
    switch (state) {
    case MemoryState::New:
        return "新字";
    case MemoryState::Learning:
        return "在学";
    case MemoryState::Review:
        return "要复习";
    case MemoryState::Known:
        return "认识了";
    }
    return "";
}

std::int64_t LocalDay(std::int64_t t) {
    // Floors to whole seconds: t = -1 gives 0 - 1 = -1 second, not 0.
    const std::time_t seconds = static_cast<std::time_t>(t / 1000 - (t % 1000 < 0 ? 1 : 0));
    std::tm tm{};
    localtime_r(&seconds, &tm);
    // Days from the civil date (proleptic Gregorian), independent of the hours.
    std::int64_t y = tm.tm_year + 1900;
    const int m = tm.tm_mon + 1;
    const int d = tm.tm_mday;
    // Numbers days from the civil date, with March counted as the first month so that the leap day
    // ends each year. Callers here use only differences of two results.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

const CharacterMemory* Memory::Find(std::string_view character) const {
    // Requires m_characters to be sorted by character, as FromHistories leaves it.
    auto it = std::lower_bound(
        m_characters.begin(), m_characters.end(), character,
        [](const CharacterMemory& m, std::string_view c) { return m.character < c; });
    return it != m_characters.end() && it->character == character ? &*it : nullptr;
}

double Memory::Recall(std::string_view character, std::int64_t now) const {
    const CharacterMemory* m = Find(character);
    if (NeverReviewed(m)) {
        return 0;
    }
    return fsrs::Retrievability(static_cast<double>(DaysBetween(m->lastReview, now)), m->stability);
}

MemoryState Memory::StateOf(std::string_view character, std::int64_t now) const {
    const CharacterMemory* m = Find(character);
    if (NeverReviewed(m)) {
        return MemoryState::New;
    }
    if (IsDue(*m, now)) {
        return MemoryState::Review;
    }
    // Known needs at least two reviews, the last one good, and the character not being due.
    return m->reviews >= 2 && m->lastGood ? MemoryState::Known : MemoryState::Learning;
}

std::vector<std::string> Memory::Due(std::int64_t now, std::size_t most) const {
    std::vector<const CharacterMemory*> due;
    for (const CharacterMemory& m : m_characters) {
        if (IsDue(m, now)) {
            due.push_back(&m);
        }
    }
    SortByRecall(due, *this, now);
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < due.size() && i < most; ++i) {
        characters.push_back(due[i]->character);
    }
    return characters;
}

double Memory::Estimate(std::int64_t now) const {
    double sum = 0;
    for (const CharacterMemory& m : m_characters) {
        // The sum of recall chances is the expected number of characters recalled now; characters
        // never reviewed add 0.
        sum += Recall(m.character, now);
    }
    return sum;
}

Memory FromHistories(const std::vector<History>& histories, std::int64_t now) {
    Memory memory;
    for (const History& history : histories) {
        CharacterMemory m;
        m.character = history.character;
        fsrs::State state;
        for (const Review& review : history.reviews) {
            // Reviews arrive in time order, so the first one after now ends the replay.
            if (review.at > now) {
                break;
            }
            const double days =
                m.reviews == 0 ? 0 : static_cast<double>(DaysBetween(m.lastReview, review.at));
            // Only two grades occur: Good for a good round, Again otherwise.
            state = fsrs::Next(state, days, review.good ? fsrs::Good : fsrs::Again);
            m.lastReview = review.at;
            m.lastGood = review.good;
            ++m.reviews;
        }
        m.difficulty = state.difficulty;
        m.stability = state.stability;
        // A character without reviews is kept with zero state and reviews 0, so it reads as New.
        memory.m_characters.push_back(std::move(m));
    }
    std::sort(memory.m_characters.begin(), memory.m_characters.end(),
              [](const CharacterMemory& a, const CharacterMemory& b) {
                  return a.character < b.character;
              });
    return memory;
}

std::vector<History> ReadHistories(const std::string& recordPath) {
    sqlite3* db = nullptr;
    // Closes even on failure, since the open can hand back a handle then too.
    if (sqlite3_open_v2(recordPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    // The child's program commits in short transactions: a moment's wait gets past them.
    sqlite3_busy_timeout(db, 700);
    // One read transaction gives all the queries in ReadHistoriesFrom the same snapshot of the
    // record.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::vector<History> histories = ReadHistoriesFrom(db);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return histories;
}

std::vector<History> ReadHistoriesFrom(sqlite3* db) {
    // The map holds each character once, in byte order. Every heard character gets a history, even
    // one without rounds.
    std::map<std::string, History> met;
    {
        Statement heard(db, "SELECT DISTINCT character FROM heard");
        while (heard.Step()) {
            met[heard.Text(0)];
        }
    }
    // A record of version 2 or later knows rounds by ear; before, every round was by cards.
    bool byEar = false;
    {
        Statement columns(db, "SELECT count(*) FROM pragma_table_info('rounds') WHERE name IN "
                              "('kind', 'abandoned')");
        byEar = columns.Step() && columns.Int(0) == 2;
    }
    {
        Statement rounds(db, byEar ? "SELECT target, at, won AND wrong_cards = 0, kind = 'ear' "
                                     "AND abandoned = 0 FROM rounds ORDER BY at, id"
                                   : "SELECT target, at, 0, 0 FROM rounds ORDER BY at, id");
        while (rounds.Step()) {
            History& history = met[rounds.Text(0)];
            // Column 3 is nonzero only for ear rounds that were not abandoned, and it is always 0
            // in older records, where a round adds only its target's history. Column 2 is a win
            // with no wrong cards.
            if (rounds.Int(3) != 0) {
                history.reviews.push_back(Review{rounds.Int(1), rounds.Int(2) != 0});
            }
        }
    }
    if (byEar) {
        Statement picks(db, "SELECT r.target, w.picked FROM wrong_picks w JOIN rounds r "
                            "ON r.id = w.round ORDER BY w.id");
        while (picks.Step()) {
            met[picks.Text(0)].wrongPicks.push_back(picks.Text(1));
        }
    }
    std::vector<History> histories;
    histories.reserve(met.size());
    for (auto& [character, history] : met) {
        history.character = character;
        histories.push_back(std::move(history));
    }
    return histories;
}

Memory ReadMemory(const std::string& recordPath, std::int64_t now) {
    return FromHistories(ReadHistories(recordPath), now);
}

int ChooseTarget(const Memory& memory, const std::vector<std::string>& board, std::int64_t now,
                 int previous, std::mt19937& random) {
    std::vector<int> choices;
    std::vector<double> weights;
    for (int i = 0; i < static_cast<int>(board.size()); ++i) {
        const std::string& character = board[static_cast<std::size_t>(i)];
        if (character.empty() || i == previous) {
            continue;
        }
        // Every character keeps a chance, so the child cannot tell which comes; a new or
        // missed character is as likely as ten just found, a due one more likely still.
        const CharacterMemory* m = memory.Find(character);
        // A just-found character that is not due, with recall near 1, weighs about 0.1, so a new
        // one at 1.0 equals ten of them. A missed one with recall 0.4 weighs 0.1 + 0.9 + 1 = 2.0.
        // No weight falls below 0.1, so the distribution always has a positive total.
        double weight = 1.0;
        if (!NeverReviewed(m)) {
            weight = 0.1 + 1.5 * (1 - memory.Recall(character, now));
            weight += m->lastGood ? 0 : 1.0;
            weight += IsDue(*m, now) ? 1.5 : 0;
        }
        choices.push_back(i);
        weights.push_back(weight);
    }
    if (choices.empty()) {
        // When only the previous slot is filled, it is asked again; an empty board gives -1.
        return previous >= 0 && previous < static_cast<int>(board.size()) &&
                       !board[static_cast<std::size_t>(previous)].empty()
                   ? previous
                   : -1;
    }
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    return choices[pick(random)];
}

std::vector<std::string> TodaysReview(const Memory& memory, std::int64_t now) {
    return memory.Due(now, 10);
}

std::vector<std::string> ReviewOrder(const Memory& memory, std::int64_t now) {
    std::vector<const CharacterMemory*> missed, untested, others;
    for (const CharacterMemory& m : memory.Characters()) {
        if (m.reviews == 0) {
            untested.push_back(&m);
        } else if (!m.lastGood || IsDue(m, now)) {
            missed.push_back(&m);
        } else {
            others.push_back(&m);
        }
    }
    SortByRecall(missed, memory, now);
    SortByRecall(others, memory, now);
    std::vector<std::string> order;
    for (const auto* list : {&missed, &untested, &others}) {
        for (const CharacterMemory* m : *list) {
            order.push_back(m->character);
        }
    }
    return order;
}

} // namespace kivola::memory
