// Reading the learning record: each character's state from made-up histories, the overview's
// figures and chart, the record's faults, and the CSV table.
#include "parents/Record.h"
#include "memory/Memory.h"
#include "parents/RecordFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

namespace kivola::test {
namespace {

using parents::CharacterState;
using parents::ReadRecord;
using parents::RecordStatus;

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override { UseUtc(); }
    std::string Path() const { return m_dir.File("学习记录.db"); }

    TestDir m_dir;
};

// One event of a made-up history: 'h' a click, 'r' a round by ear (wrong picks, won), 'c' a
// round of cards, 'a' a round by ear left unfinished.
struct Event {
    char kind;
    double daysAgo;
    int wrongCards = 0;
    bool won = true;
};

struct StateCase {
    const char* what;
    std::vector<Event> events;
    CharacterState state;
};

// The states come from the memory: only rounds by ear played to the end are reviews.
TEST_F(RecordTest, EachHistoryGivesItsState) {
    const std::vector<StateCase> cases = {
        {"heard only", {{'h', 1}}, CharacterState::New},
        {"card rounds only", {{'c', 3}, {'c', 1}}, CharacterState::New},
        {"a round left unfinished", {{'a', 1}}, CharacterState::New},
        {"found at the first pick yesterday", {{'r', 1}}, CharacterState::Learning},
        {"found at the first pick twice", {{'r', 3}, {'r', 1}}, CharacterState::Known},
        {"found twice today", {{'r', 0.2}, {'r', 0.1}}, CharacterState::Known},
        {"twice found, then a wrong pick today",
         {{'r', 3}, {'r', 2}, {'r', 0.1, 1, true}},
         CharacterState::Learning},
        {"last round lost to the time yesterday",
         {{'r', 3}, {'r', 2}, {'r', 1, 0, false}},
         CharacterState::Review},
        {"missed, then twice found", {{'r', 3, 2}, {'r', 2}, {'r', 1}}, CharacterState::Known},
        {"known long ago", {{'r', 40}, {'r', 30}}, CharacterState::Review},
        {"known long ago, heard yesterday",
         {{'r', 30}, {'r', 29}, {'h', 1}},
         CharacterState::Review},
        {"found after wrong picks in both last rounds",
         {{'r', 2, 1}, {'r', 1, 1}},
         CharacterState::Review},
    };
    // Each case on its own character, all in one record, as a real record mixes them.
    const std::vector<std::string> characters = {"一", "二", "三", "四", "五", "六",
                                                 "七", "八", "九", "十", "人", "口"};
    ASSERT_EQ(characters.size(), cases.size());
    {
        RecordFile file(Path());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            for (const Event& e : cases[i].events) {
                const auto at = kNow - static_cast<std::int64_t>(e.daysAgo * kDay);
                if (e.kind == 'h') {
                    file.Heard(at, characters[i]);
                } else {
                    file.Round(at, characters[i], e.wrongCards, e.won, "",
                               e.kind == 'c' ? "cards" : "ear", e.kind == 'a');
                }
            }
        }
    }
    const parents::Record record = ReadRecord(Path(), kNow);
    ASSERT_EQ(record.status, RecordStatus::Read);
    std::map<std::string, CharacterState> states;
    for (const parents::CharacterRow& row : record.characters) {
        states[row.character] = row.state;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_TRUE(states.count(characters[i])) << cases[i].what;
        EXPECT_EQ(parents::StateName(states[characters[i]]), parents::StateName(cases[i].state))
            << cases[i].what;
    }
}

TEST_F(RecordTest, RoundsAtTheSameMomentCountInTheOrderTheyWereWritten) {
    {
        RecordFile file(Path());
        file.Round(kNow - kHour, "水", 0, true);
        file.Round(kNow - kHour, "水", 0, true);
        file.Round(kNow - kHour, "水", 2, true);
    }
    const parents::Record record = ReadRecord(Path(), kNow);
    ASSERT_EQ(record.characters.size(), 1u);
    // Missed last: not known, though found twice before.
    EXPECT_EQ(record.characters[0].state, CharacterState::Learning);
}

// Active time, abandoned rounds, the estimate and its curve, the confusions and the review
// order of a record of version 2.
TEST_F(RecordTest, VersionTwoCountsActiveTimeAbandonmentTheEstimateAndConfusions) {
    {
        RecordFile file(Path());
        // A run before the record kept active time counts whole; a later run only by its
        // spans of input.
        file.Session(kNow - 3 * kDay, kNow - 3 * kDay + 30 * kMinute);
        file.Session(kNow - 2 * kHour, kNow - kHour);
        file.Active(kNow - 2 * kHour + 5 * kMinute, kNow - 2 * kHour + 15 * kMinute);
        file.Active(kNow - kHour - 10 * kMinute, kNow - kHour - 5 * kMinute);
        // 水 found three days ago; 火 found today after picks of 大, 大 and 人 in earlier
        // rounds; 山 missed today; 口 only heard; a round left unfinished.
        file.Round(kNow - 3 * kDay, "水", 0, true);
        file.Round(kNow - 5 * kHour, "火", 1, true);
        file.WrongPick("大");
        file.Round(kNow - 4 * kHour, "火", 2, true);
        file.WrongPick("人");
        file.WrongPick("大");
        file.Round(kNow - 3 * kHour, "火", 0, true);
        file.Round(kNow - 2 * kHour, "山", 0, false);
        file.Heard(kNow - kHour, "口");
        file.Round(kNow - kHour, "木", 1, false, "", "ear", true);
        file.WrongPick("本");
    }
    const parents::Record record = ReadRecord(Path(), kNow);
    ASSERT_EQ(record.status, RecordStatus::Read);
    const parents::Overview& o = record.overview;
    EXPECT_DOUBLE_EQ(o.minutesTotal, 45);
    EXPECT_DOUBLE_EQ(o.lastDays.back().minutes, 15);
    EXPECT_EQ(o.testsPlayed, 5);
    EXPECT_EQ(o.testsWon, 4);
    EXPECT_EQ(o.testsAbandoned, 1);
    // Today: 火 and 山 reviewed today (recall 1 until midnight), 水 three days on.
    const double water = memory::fsrs::Retrievability(3, 2.3065);
    EXPECT_NEAR(o.estimate, 2 + water, 1e-9);
    EXPECT_NEAR(o.lastDays[parents::kChartDays - 4].estimate, 1, 1e-9); // 水's day
    EXPECT_NEAR(o.lastDays[parents::kChartDays - 5].estimate, 0, 1e-9);
    EXPECT_NEAR(o.lastDays[parents::kChartDays - 2].estimate,
                memory::fsrs::Retrievability(2, 2.3065), 1e-9);

    std::map<std::string, parents::CharacterRow> rows;
    for (const parents::CharacterRow& row : record.characters) {
        rows[row.character] = row;
    }
    using Confusions = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(rows["火"].confusedWith, (Confusions{{"大", 2}, {"人", 1}}));
    EXPECT_EQ(rows["木"].confusedWith, (Confusions{{"本", 1}}));
    EXPECT_TRUE(rows["水"].confusedWith.empty());
    EXPECT_EQ(rows["火"].reviews, 3);
    EXPECT_EQ(rows["木"].reviews, 0);
    EXPECT_NEAR(rows["水"].recall, water, 1e-9);
    // A review lesson: the missed 山 before the untested 口 and 木, the known 火 last.
    EXPECT_LT(rows["山"].reviewRank, rows["口"].reviewRank);
    EXPECT_LT(rows["山"].reviewRank, rows["木"].reviewRank);
    EXPECT_LT(rows["口"].reviewRank, rows["火"].reviewRank);
    EXPECT_EQ(parents::StateName(rows["山"].state), std::string("在学"));
    EXPECT_EQ(parents::StateName(rows["口"].state), std::string("新字"));
}

// A record the version-1 program wrote: its rounds were all by cards, so every character met
// is new, and the runs' time is the time used.
TEST_F(RecordTest, AVersionOneRecordIsRead) {
    {
        RecordFile file(Path());
        file.Exec("DROP TABLE active; DROP TABLE wrong_picks; ALTER TABLE rounds DROP COLUMN "
                  "kind; ALTER TABLE rounds DROP COLUMN abandoned; PRAGMA user_version = 1");
        file.Session(kNow - kHour, kNow - kHour + 20 * kMinute);
        file.Exec("INSERT INTO rounds (at, target, reading, wrong_cards, seconds, won, "
                  "time_limit) VALUES (" +
                  std::to_string(kNow - kHour) + ", '水', '', 0, 3, 1, 10)");
    }
    const parents::Record record = ReadRecord(Path(), kNow);
    ASSERT_EQ(record.status, RecordStatus::Read);
    EXPECT_DOUBLE_EQ(record.overview.minutesTotal, 20);
    EXPECT_EQ(record.overview.testsPlayed, 1);
    ASSERT_EQ(record.characters.size(), 1u);
    EXPECT_EQ(record.characters[0].state, CharacterState::New);
    EXPECT_EQ(record.characters[0].firstCard, 1);
}

TEST_F(RecordTest, RowsCountClicksRoundsAndTheLatestReading) {
    {
        RecordFile file(Path());
        file.Heard(kNow - 3 * kDay, "长", "cháng");
        file.Heard(kNow - 2 * kDay, "长", "zhǎng");
        file.Round(kNow - kDay, "长", 0, true, "cháng");
        file.Round(kNow - 5 * kDay, "长", 1, false, "");
        file.Heard(kNow - 4 * kDay, "大", "");
    }
    const parents::Record record = ReadRecord(Path(), kNow);
    ASSERT_EQ(record.characters.size(), 2u);
    const parents::CharacterRow& big =
        record.characters[0].character == "大" ? record.characters[0] : record.characters[1];
    const parents::CharacterRow& longer =
        &big == &record.characters[0] ? record.characters[1] : record.characters[0];
    EXPECT_EQ(longer.character, "长");
    EXPECT_EQ(longer.heard, 2);
    EXPECT_EQ(longer.rounds, 2);
    EXPECT_EQ(longer.firstCard, 1);
    EXPECT_EQ(longer.lastSeen, kNow - kDay);
    EXPECT_EQ(longer.reading, "cháng"); // the round a day ago is the latest reading
    EXPECT_EQ(big.heard, 1);
    EXPECT_EQ(big.reading, "");
    EXPECT_EQ(big.lastSeen, kNow - 4 * kDay);
}

TEST_F(RecordTest, OverviewCountsDaysMinutesAndTheChart) {
    {
        RecordFile file(Path());
        // Today (Wednesday) 20 minutes, Monday 10, last Sunday 30, 40 days ago 15; a run
        // whose end lies before its start counts nothing.
        file.Session(kNow - 2 * kHour, kNow - 2 * kHour + 20 * kMinute);
        file.Session(kNow - 2 * kDay, kNow - 2 * kDay + 10 * kMinute);
        file.Session(kNow - 3 * kDay, kNow - 3 * kDay + 30 * kMinute);
        file.Session(kNow - 40 * kDay, kNow - 40 * kDay + 15 * kMinute);
        file.Session(kNow - 40 * kDay, kNow - 41 * kDay);
        // Clicks today on two characters (one twice), one on Monday, and one ten days ago on
        // a day without a run's row.
        file.Heard(kNow - kHour, "日");
        file.Heard(kNow - kHour + 1, "日");
        file.Heard(kNow - kHour + 2, "月");
        file.Heard(kNow - 2 * kDay, "日");
        file.Heard(kNow - 10 * kDay, "木");
        file.Round(kNow - 30 * kMinute, "火", 0, true);
        file.Round(kNow - 29 * kMinute, "日", 3, false);
    }
    const parents::Record record = ReadRecord(Path(), kNow);
    ASSERT_EQ(record.status, RecordStatus::Read);
    const parents::Overview& o = record.overview;
    EXPECT_EQ(o.daysUsed, 5); // today, Monday, Sunday, 10 and 40 days ago
    EXPECT_EQ(o.daysThisWeek, 2);
    EXPECT_DOUBLE_EQ(o.minutesThisWeek, 30);
    EXPECT_DOUBLE_EQ(o.minutesTotal, 75);
    EXPECT_EQ(o.charactersMet, 4);
    EXPECT_EQ(o.clicks, 5);
    EXPECT_EQ(o.testsPlayed, 2);
    EXPECT_EQ(o.testsWon, 1);
    ASSERT_EQ(o.lastDays.size(), static_cast<std::size_t>(parents::kChartDays));
    const parents::DayUse& today = o.lastDays.back();
    EXPECT_EQ(today.start, kNow - 12 * kHour);
    EXPECT_DOUBLE_EQ(today.minutes, 20);
    EXPECT_EQ(today.characters, 3); // 日, 月, 火
    EXPECT_DOUBLE_EQ(o.lastDays[parents::kChartDays - 3].minutes, 10);
    EXPECT_EQ(o.lastDays[parents::kChartDays - 3].characters, 1);
    EXPECT_DOUBLE_EQ(o.lastDays[parents::kChartDays - 4].minutes, 30);
    EXPECT_EQ(o.lastDays[parents::kChartDays - 11].characters, 1);
    EXPECT_EQ(o.lastDays.front().start, kNow - 12 * kHour - 29 * kDay);
}

TEST_F(RecordTest, NoRecordYetIsMissingAndStaysSo) {
    const parents::Record record = ReadRecord(Path(), kNow);
    EXPECT_EQ(record.status, RecordStatus::Missing);
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(RecordTest, FilesThatAreNoRecordAreUnreadable) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        RecordStatus status;
        bool empty;
    };
    const std::vector<Case> cases = {
        {"text", [](const std::string& p) { WriteBytes(p, "not a database at all\n"); },
         RecordStatus::Unreadable, true},
        {"an empty file: begun, not yet written", [](const std::string& p) { WriteBytes(p, ""); },
         RecordStatus::Read, true},
        {"another program's database",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE heard (x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         RecordStatus::Unreadable, true},
        {"a damaged page",
         [](const std::string& p) {
             {
                 RecordFile file(p);
                 for (int i = 0; i < 200; ++i) {
                     file.Heard(kNow - i, "字");
                 }
             }
             std::string bytes = ReadBytes(p);
             for (std::size_t i = 4096; i < bytes.size(); ++i) {
                 bytes[i] = static_cast<char>(0xA5);
             }
             WriteBytes(p, bytes);
         },
         RecordStatus::Unreadable, true},
        {"a later version with more columns",
         [](const std::string& p) {
             RecordFile file(p);
             file.Exec("ALTER TABLE heard ADD COLUMN lesson TEXT");
             file.Exec("PRAGMA user_version = 2");
             file.Heard(kNow, "字");
         },
         RecordStatus::Read, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Path());
        c.make(Path());
        const parents::Record record = ReadRecord(Path(), kNow);
        EXPECT_EQ(record.status, c.status) << c.what;
        EXPECT_EQ(record.characters.empty(), c.empty) << c.what;
    }
}

TEST_F(RecordTest, ALockedRecordIsBusyAndAWriteAheadLogIsRead) {
    {
        RecordFile writer(Path());
        writer.Heard(kNow, "甲");
        writer.Exec("BEGIN EXCLUSIVE");
        EXPECT_EQ(ReadRecord(Path(), kNow).status, RecordStatus::Busy);
        writer.Exec("ROLLBACK");
    }
    std::filesystem::remove(Path());
    // The child's program in WAL mode, its last rows still in the log, one transaction open.
    RecordFile writer(Path());
    writer.Exec("PRAGMA journal_mode = WAL");
    writer.Exec("PRAGMA wal_autocheckpoint = 0");
    writer.Heard(kNow, "乙");
    writer.Exec("BEGIN IMMEDIATE");
    writer.Heard(kNow, "丙");
    ASSERT_TRUE(std::filesystem::exists(Path() + "-wal"));
    const parents::Record record = ReadRecord(Path(), kNow);
    ASSERT_EQ(record.status, RecordStatus::Read);
    ASSERT_EQ(record.characters.size(), 1u);
    EXPECT_EQ(record.characters[0].character, "乙");
    writer.Exec("COMMIT");
    EXPECT_EQ(ReadRecord(Path(), kNow).characters.size(), 2u);
}

// Something else than a regular file in the record's place is never opened: SQLite's open of a
// FIFO would wait for a writer, and the parents' centre would never show its window.
TEST_F(RecordTest, AFifoOrAFolderIsNotAFileAndNotOpened) {
    for (const char* kind : {"fifo", "folder"}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(Path());
        ASSERT_EQ(std::string(kind) == "fifo" ? mkfifo(Path().c_str(), 0600)
                                              : mkdir(Path().c_str(), 0700),
                  0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20); // a blocked open ends the child, and the test fails
            _exit(ReadRecord(Path(), kNow).status == RecordStatus::NotAFile ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "reading blocked on the " << kind;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// An intact record in a folder the reader cannot write, its last rows still in the WAL: read
// whole, without a file made beside it. As root the reader first becomes "nobody".
TEST_F(RecordTest, AnIntactRecordInAReadOnlyFolderIsRead) {
    const std::string folder = m_dir.File("ro");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/学习记录.db";
    {
        RecordFile writer(path);
        writer.Exec("PRAGMA journal_mode = WAL");
        writer.Exec("PRAGMA wal_autocheckpoint = 0");
        writer.Heard(kNow, "甲");
        writer.Heard(kNow, "乙");
        // Copied away while the writer still holds it, as a killed program leaves it.
        ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
        std::filesystem::copy_file(path, path + ".kept");
        std::filesystem::copy_file(path + "-wal", path + ".kept-wal");
    }
    std::filesystem::rename(path + ".kept", path);
    std::filesystem::rename(path + ".kept-wal", path + "-wal");
    std::filesystem::remove(path + "-shm");
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(chmod((path + "-wal").c_str(), 0644), 0);
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        const parents::Record record = ReadRecord(path, kNow);
        _exit(record.status == RecordStatus::Read ? static_cast<int>(record.characters.size())
                                                  : 50 + static_cast<int>(record.status));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(folder.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot drop root privileges here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 2) << "50 + status: not read";
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
}

TEST_F(RecordTest, CsvHasAHeaderAndQuotesWhatNeedsIt) {
    std::vector<parents::CharacterRow> rows(3);
    rows[0] = {"好", "hǎo", 3, 2, 2, kNow, CharacterState::Known};
    rows[1] = {"a,\"b\"", "x\ny", 1, 0, 0, kNow - kDay, CharacterState::Learning};
    rows[2] = {"=1+1", "", 0, 1, 0, 0, CharacterState::Review};
    EXPECT_EQ(parents::CharactersCsv(rows),
              "\xEF\xBB\xBF字,拼音,状态,听过,测试,第一张就找到,最近一次\r\n"
              "好,hǎo,认识了,3,2,2,2026-12-09 12:00\r\n"
              "\"a,\"\"b\"\"\",\"x\ny\",在学,1,0,0,2026-12-08 12:00\r\n"
              "'=1+1,,要复习,0,1,0,\r\n");
}

} // namespace
} // namespace kivola::test
