// The memory of every character: FSRS-6's numbers at points worked by hand, the states a parent
// sees after chosen histories, the local day, what a real record counts as a review, and the
// draw of a round's target.
#include "memory/Memory.h"

#include "progress/LearningRecord.h"
#include "progress/RecordQuery.h"
#include "progress/RecordSchema.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

using namespace kivola;
using namespace kivola::memory;
using kivola::test::TestDir;

namespace {

using Strings = std::vector<std::string>;

constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kDay = 24 * kHour;
// Wednesday 9 December 2026, 12:00 UTC.
constexpr std::int64_t kNow = 1'796'817'600'000;

class MemoryTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

// ---- FSRS-6 by hand ------------------------------------------------------------------------

TEST_F(MemoryTest, FirstReviewsTakeTheInitialWeights) {
    const fsrs::State good = fsrs::Next({}, 0, fsrs::Good);
    EXPECT_DOUBLE_EQ(good.stability, 2.3065);
    EXPECT_NEAR(good.difficulty, 6.4133 - std::exp(2 * 0.8334) + 1, 1e-12);
    const fsrs::State again = fsrs::Next({}, 0, fsrs::Again);
    EXPECT_DOUBLE_EQ(again.stability, 0.212);
    EXPECT_DOUBLE_EQ(again.difficulty, 6.4133);
    // After `stability` days the recall is the desired retention, whatever the stability.
    for (double s : {0.2, 2.3065, 37.5}) {
        EXPECT_NEAR(fsrs::Retrievability(s, s), 0.9, 1e-12) << s;
    }
    EXPECT_DOUBLE_EQ(fsrs::Retrievability(0, 2.3), 1.0);
}

TEST_F(MemoryTest, IntervalsAreRoundedDaysFromOneToSixty) {
    const std::pair<double, int> cases[] = {{0.212, 1}, {1.49, 1},  {2.3065, 2}, {2.5, 3},
                                            {59.4, 59}, {60.6, 60}, {400, 60}};
    for (const auto& [stability, days] : cases) {
        EXPECT_EQ(fsrs::NextInterval(stability), days) << stability;
    }
}

// A success raises the stability, a lapse lowers it; later the same day the same-day rule
// applies, which changes far less than a review on another day.
TEST_F(MemoryTest, ReviewsOnLaterDaysMoveTheStateMoreThanTheSameDay) {
    const fsrs::State first = fsrs::Next({}, 0, fsrs::Good);
    const fsrs::State nextDay = fsrs::Next(first, 2, fsrs::Good);
    const fsrs::State sameDay = fsrs::Next(first, 0, fsrs::Good);
    EXPECT_GT(nextDay.stability, 3 * first.stability);
    EXPECT_GE(sameDay.stability, first.stability);
    EXPECT_LT(sameDay.stability, 1.5 * first.stability);
    const fsrs::State lapse = fsrs::Next(nextDay, 10, fsrs::Again);
    EXPECT_LT(lapse.stability, first.stability);
    EXPECT_GT(lapse.difficulty, nextDay.difficulty);
}

// ---- States from histories ------------------------------------------------------------------

struct At {
    int daysAgo;
    int hour; // UTC
    bool good;
};

History Of(const std::string& character, std::vector<At> reviews) {
    History history{character, {}, {}};
    for (const At& at : reviews) {
        history.reviews.push_back(
            {kNow - (kNow % kDay) - at.daysAgo * kDay + at.hour * kHour, at.good});
    }
    return history;
}

struct StateCase {
    const char* name;
    std::vector<At> reviews;
    MemoryState state;
    int reviewsCounted;
};

class States : public MemoryTest, public testing::WithParamInterface<StateCase> {};

TEST_P(States, FollowTheReviews) {
    const StateCase& c = GetParam();
    const Memory memory = FromHistories({Of("字", c.reviews)}, kNow);
    EXPECT_EQ(memory.StateOf("字", kNow), c.state) << StateName(memory.StateOf("字", kNow));
    ASSERT_NE(memory.Find("字"), nullptr);
    EXPECT_EQ(memory.Find("字")->reviews, c.reviewsCounted);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, States,
    testing::Values(
        StateCase{"heardOnly", {}, MemoryState::New, 0},
        StateCase{"foundToday", {{0, 9, true}}, MemoryState::Learning, 1},
        StateCase{"missedToday", {{0, 9, false}}, MemoryState::Learning, 1},
        // Stability 2.3 days: due after two.
        StateCase{"foundYesterday", {{1, 9, true}}, MemoryState::Learning, 1},
        StateCase{"foundThreeDaysAgo", {{3, 9, true}}, MemoryState::Review, 1},
        StateCase{"missedYesterday", {{1, 9, false}}, MemoryState::Review, 1},
        StateCase{"foundTwiceDaysApart", {{3, 9, true}, {1, 9, true}}, MemoryState::Known, 2},
        // Twice the same day: the second takes the same-day rule, still known tomorrow.
        StateCase{"foundTwiceToday", {{0, 9, true}, {0, 10, true}}, MemoryState::Known, 2},
        StateCase{
            "lastOneMissed", {{3, 9, true}, {1, 9, true}, {0, 8, false}}, MemoryState::Learning, 3},
        StateCase{"knownLongAgo", {{40, 9, true}, {30, 9, true}}, MemoryState::Review, 2},
        // Reviews after now do not count yet.
        StateCase{"inTheFuture", {{-1, 9, true}}, MemoryState::New, 0}),
    [](const testing::TestParamInfo<StateCase>& info) { return info.param.name; });

TEST_F(MemoryTest, OnlyTheFirstReviewOfADayTakesTheLongTermRule) {
    // Found two days ago, then found, missed and found again today.
    const Memory memory =
        FromHistories({Of("字", {{2, 9, true}, {0, 8, true}, {0, 9, false}, {0, 11, true}})}, kNow);
    fsrs::State expected = fsrs::Next({}, 0, fsrs::Good);
    expected = fsrs::Next(expected, 2, fsrs::Good);
    expected = fsrs::Next(expected, 0, fsrs::Again);
    expected = fsrs::Next(expected, 0, fsrs::Good);
    EXPECT_DOUBLE_EQ(memory.Find("字")->stability, expected.stability);
    EXPECT_DOUBLE_EQ(memory.Find("字")->difficulty, expected.difficulty);
}

// Days are the local calendar's: 23:30 and 00:30 are two days apart by one, 00:30 and 23:30 of
// the same day are one day.
TEST_F(MemoryTest, DaysAreLocalCalendarDays) {
    setenv("TZ", "CST-8", 1); // UTC+8, no summer time
    tzset();
    const std::int64_t localMidnight = kNow - (kNow % kDay) - 8 * kHour; // 00:00 in UTC+8
    EXPECT_EQ(LocalDay(localMidnight), LocalDay(localMidnight + 23 * kHour));
    EXPECT_EQ(LocalDay(localMidnight - 1), LocalDay(localMidnight) - 1);
    EXPECT_EQ(LocalDay(localMidnight + kDay), LocalDay(localMidnight) + 1);
    // Found at 23:30 and again at 00:30 local: two reviews on two days.
    const Memory memory = FromHistories(
        {History{"字", {{localMidnight - kHour / 2, true}, {localMidnight + kHour / 2, true}}, {}}},
        localMidnight + kHour);
    fsrs::State expected = fsrs::Next(fsrs::Next({}, 0, fsrs::Good), 1, fsrs::Good);
    EXPECT_DOUBLE_EQ(memory.Find("字")->stability, expected.stability);
}

// ---- What a record counts -------------------------------------------------------------------

TEST_F(MemoryTest, ARecordsRoundsByEarAreTheReviews) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    {
        LearningRecord record(path);
        record.Heard("口", "kǒu");
        auto byEar = [](const char* target, int wrong, bool won, Strings picks = {},
                        bool abandoned = false) {
            RoundEvent round{target, "", wrong, 3, won, 10};
            round.kind = RoundKind::ByEar;
            round.wrongPicks = std::move(picks);
            round.abandoned = abandoned;
            return round;
        };
        record.Round(byEar("水", 0, true));               // Good
        record.Round(byEar("火", 1, true, {"大"}));       // found later: Again
        record.Round(byEar("山", 0, false));              // out of time: Again
        record.Round(byEar("木", 0, false, {}, true));    // left: exposure
        record.Round(byEar("火", 2, true, {"大", "人"})); // Again
        record.Round({"日", "", 0, 2, true, 10});         // cards: exposure
    }
    const std::vector<History> histories = ReadHistories(path);
    std::map<std::string, std::string> seen; // character: G/A per review, then picks
    for (const History& h : histories) {
        std::string text;
        for (const Review& review : h.reviews) {
            text += review.good ? "G" : "A";
        }
        text += "|";
        for (const std::string& pick : h.wrongPicks) {
            text += pick;
        }
        seen[h.character] = text;
    }
    const std::map<std::string, std::string> expected = {
        {"口", "|"}, {"水", "G|"}, {"火", "AA|大大人"}, {"山", "A|"}, {"木", "|"}, {"日", "|"}};
    EXPECT_EQ(seen, expected);
    const Memory memory = ReadMemory(path, RecordNow());
    EXPECT_EQ(memory.Characters().size(), 6u);
    EXPECT_EQ(memory.StateOf("日", RecordNow()), MemoryState::New);
    EXPECT_EQ(memory.StateOf("水", RecordNow()), MemoryState::Learning);
}

TEST_F(MemoryTest, MissingBrokenAndOlderRecordsGiveWhatTheyCan) {
    TestDir dir;
    EXPECT_TRUE(ReadHistories(dir.File("none.db")).empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.db")));
    test::WriteBytes(dir.File("broken.db"), std::string(3000, 'x'));
    EXPECT_TRUE(ReadHistories(dir.File("broken.db")).empty());
    // Version 1: every round was by cards, so characters are met but none reviewed.
    const std::string old = dir.File("old.db");
    ASSERT_EQ(test::RunSql(old, std::string(kRecordSchemaV1) +
                                    "INSERT INTO rounds(at, target, reading, wrong_cards, "
                                    "seconds, won, time_limit) VALUES(1, '水', '', 0, 2, 1, 10);"
                                    "PRAGMA user_version = 1"),
              0);
    const std::vector<History> histories = ReadHistories(old);
    ASSERT_EQ(histories.size(), 1u);
    EXPECT_EQ(histories[0].character, "水");
    EXPECT_TRUE(histories[0].reviews.empty());
}

// ---- What comes next -------------------------------------------------------------------------

// A board of ten: a new character, a missed one, a due one, seven known ones.
Memory BoardMemory() {
    return FromHistories(
        {Of("missed", {{5, 9, true}, {0, 9, false}}), Of("due", {{8, 9, true}}),
         Of("k1", {{6, 9, true}, {2, 9, true}}), Of("k2", {{6, 9, true}, {2, 9, true}}),
         Of("k3", {{6, 9, true}, {2, 9, true}}), Of("k4", {{6, 9, true}, {2, 9, true}}),
         Of("k5", {{6, 9, true}, {2, 9, true}}), Of("k6", {{6, 9, true}, {2, 9, true}}),
         Of("k7", {{6, 9, true}, {2, 9, true}})},
        kNow);
}

TEST_F(MemoryTest, TargetsLeanToTheWeakestButAnyCanCome) {
    const Memory memory = BoardMemory();
    const Strings board = {"new", "missed", "due", "k1", "k2", "k3", "k4", "k5", "k6", "k7"};
    std::mt19937 random(7);
    std::map<std::string, int> drawn;
    int previous = -1;
    for (int i = 0; i < 4000; ++i) {
        const int target = ChooseTarget(memory, board, kNow, previous, random);
        ASSERT_GE(target, 0);
        ASSERT_NE(target, previous);
        ++drawn[board[static_cast<std::size_t>(target)]];
        previous = target;
    }
    EXPECT_EQ(drawn.size(), board.size()); // every one came
    for (const char* weak : {"new", "missed", "due"}) {
        for (const char* known : {"k1", "k4", "k7"}) {
            EXPECT_GT(drawn[weak], 3 * drawn[known]) << weak << " " << known;
        }
    }
}

TEST_F(MemoryTest, TargetsSkipEmptyCellsAndThePreviousOne) {
    const Memory memory;
    std::mt19937 random(1);
    struct Case {
        Strings board;
        int previous;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {{"a", "", "b", ""}, 0, {2}}, {{"a", "", "b", ""}, -1, {0, 2}},
        {{"", "a", ""}, 1, {1}}, // the only one comes again
        {{"", ""}, -1, {-1}},         {{}, -1, {-1}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 50; ++i) {
            const int target = ChooseTarget(memory, c.board, kNow, c.previous, random);
            EXPECT_TRUE(c.allowed.count(target)) << target;
        }
    }
}

TEST_F(MemoryTest, TodaysReviewIsTheDueLowestRecallFirstAtMostTen) {
    std::vector<History> histories = {Of("new", {}), Of("today", {{0, 9, true}})};
    // Twelve characters found once, 3..14 days ago: all due, the oldest the weakest.
    for (int days = 3; days <= 14; ++days) {
        histories.push_back(Of("d" + std::to_string(days), {{days, 9, true}}));
    }
    const Memory memory = FromHistories(histories, kNow);
    EXPECT_EQ(TodaysReview(memory, kNow),
              (Strings{"d14", "d13", "d12", "d11", "d10", "d9", "d8", "d7", "d6", "d5"}));
    EXPECT_TRUE(TodaysReview(FromHistories({Of("today", {{0, 9, true}})}, kNow), kNow).empty());
}

TEST_F(MemoryTest, AReviewLessonPutsTheMissedBeforeTheUntested) {
    // Missed today (recall still 1 until midnight), never tested, due, known.
    const Memory memory =
        FromHistories({Of("known", {{6, 9, true}, {2, 9, true}}), Of("untested", {}),
                       Of("due", {{9, 9, true}}), Of("missed", {{0, 9, false}})},
                      kNow);
    EXPECT_EQ(ReviewOrder(memory, kNow), (Strings{"due", "missed", "untested", "known"}));
    EXPECT_NEAR(memory.Estimate(kNow),
                memory.Recall("known", kNow) + memory.Recall("due", kNow) + 1.0, 1e-12);
}

} // namespace
