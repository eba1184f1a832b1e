// The learning record on real SQLite files: what a click and a round of the test leave as
// rows, the session's times, where the file goes, and the schema's steps forward.
#include "progress/LearningRecord.h"
#include "progress/RecordFile.h"
#include "progress/RecordSchema.h"

#include "progress/RecordQuery.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <thread>

using namespace kivola;
using kivola::test::One;
using kivola::test::ReadBytes;
using kivola::test::Rows;
using kivola::test::RunSql;
using kivola::test::TestDir;

namespace {

using Strings = std::vector<std::string>;

TEST(LearningRecord, ClicksAndRoundsLandAsRowsWithTheirFields) {
    TestDir dir;
    // The folder does not exist yet: it is made, for the user alone.
    const std::string path = dir.File("data/kivola/学习记录.db");
    const std::int64_t before = RecordNow();
    {
        LearningRecord record(path);
        record.Heard("学", "xué");
        record.Heard("一", "");
        record.Round({"水", "shuǐ", 3, 4.25, true, 0, RoundKind::Cards, {}, false});
        record.Round({"山", "shān", 9, 10, false, 10, RoundKind::Cards, {}, false});
        record.Flush();
        EXPECT_EQ(record.State(), RecordState::Writing);
        // Written before the record closes: another program sees them now.
        EXPECT_EQ(Rows(path, "SELECT character, reading FROM heard ORDER BY id"),
                  (Strings{"学|xué", "一|"}));
    }
    const std::int64_t after = RecordNow();
    EXPECT_EQ(Rows(path, "SELECT target, reading, wrong_cards, seconds, won, time_limit "
                         "FROM rounds ORDER BY id"),
              (Strings{"水|shuǐ|3|4.25|1|0", "山|shān|9|10.0|0|10"}));
    for (const char* table : {"heard", "rounds"}) {
        EXPECT_EQ(One(path, std::string("SELECT count(*) FROM ") + table + " WHERE at < " +
                                std::to_string(before) + " OR at > " + std::to_string(after)),
                  "0")
            << table;
    }
    EXPECT_EQ(One(path, "SELECT count(*) FROM sessions"), "1");
    const std::string times = One(path, "SELECT started, ended FROM sessions");
    const std::int64_t started = std::stoll(times.substr(0, times.find('|')));
    const std::int64_t ended = std::stoll(times.substr(times.find('|') + 1));
    EXPECT_GE(started, before);
    EXPECT_GE(ended, std::stoll(One(path, "SELECT max(at) FROM rounds")));
    EXPECT_LE(ended, after);
    EXPECT_EQ(One(path, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(One(path, "PRAGMA user_version"), std::to_string(kRecordSchemaVersion));

    struct stat st {};
    ASSERT_EQ(stat(dir.File("data/kivola").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(dir.File("data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(LearningRecord, EachRunIsASessionWhoseEndMovesForward) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    RecordOptions options;
    options.beat = std::chrono::milliseconds(30);
    {
        LearningRecord first(path, options);
        first.Flush();
        // The session's row is there before anything is heard.
        EXPECT_EQ(One(path, "SELECT count(*) FROM sessions"), "1");
        const std::string begun = One(path, "SELECT ended FROM sessions");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_GT(std::stoll(One(path, "SELECT ended FROM sessions")), std::stoll(begun));
    }
    LearningRecord second(path, options);
    second.Heard("学", "xué");
    second.Close();
    second.Heard("晚", "wǎn"); // after Close: dropped
    EXPECT_EQ(Rows(path, "SELECT count(*), min(started <= ended) FROM sessions"), (Strings{"2|1"}));
    EXPECT_EQ(One(path, "SELECT group_concat(character) FROM heard"), "学");
}

TEST(LearningRecord, TextsAreStoredAsTheyCame) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    LearningRecord record(path);
    // A quote, a reading with ɡ as the lessons write it, an empty character.
    record.Heard("'", "dōnɡ");
    record.Heard("", "");
    record.Flush();
    EXPECT_EQ(Rows(path, "SELECT hex(character), reading FROM heard ORDER BY id"),
              (Strings{"27|dōnɡ", "|"}));
}

// ---- The schema's steps ----------------------------------------------------------------------

// A made-up second version: the steps a later program would add.
const MigrationStep kToV2 = {1, "ALTER TABLE heard ADD COLUMN lesson INTEGER NOT NULL DEFAULT 0;"
                                "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT);"};
const MigrationStep kBrokenToV2 = {1, "ALTER TABLE heard ADD COLUMN lesson INTEGER;"
                                      "CREATE TABLE heard(x);"};

struct StepCase {
    const char* name;
    int versionBefore; // -1: no file
    std::vector<MigrationStep> steps;
    MigrationResult result;
    int versionAfter;
    Strings headings; // the columns of heard afterwards
};

class RecordMigration : public testing::TestWithParam<StepCase> {};

TEST_P(RecordMigration, BringsTheFileForwardOrLeavesItAsItWas) {
    const StepCase& c = GetParam();
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    if (c.versionBefore >= 1) {
        ASSERT_EQ(RunSql(path, std::string(kRecordSchemaV1) +
                                   "INSERT INTO heard(at, character, reading) VALUES(5, '学', "
                                   "'xué'); PRAGMA user_version = " +
                                   std::to_string(c.versionBefore)),
                  SQLITE_OK);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string error;
    EXPECT_EQ(MigrateRecord(db, c.steps, &error), c.result) << error;
    sqlite3_close(db);
    EXPECT_EQ(One(path, "PRAGMA user_version"), std::to_string(c.versionAfter));
    Strings headings;
    for (const std::string& row : Rows(path, "SELECT name FROM pragma_table_info('heard')")) {
        headings.push_back(row);
    }
    EXPECT_EQ(headings, c.headings);
    if (c.versionBefore >= 1) {
        EXPECT_EQ(One(path, "SELECT at, character, reading FROM heard"), "5|学|xué");
    }
}

const Strings kV1Headings = {"id", "at", "character", "reading"};
const Strings kV2Headings = {"id", "at", "character", "reading", "lesson"};

INSTANTIATE_TEST_SUITE_P(Steps, RecordMigration,
                         testing::Values(StepCase{"newFile", -1, RecordMigrations(),
                                                  MigrationResult::Migrated, 1, kV1Headings},
                                         StepCase{"currentFile", 1, RecordMigrations(),
                                                  MigrationResult::Current, 1, kV1Headings},
                                         StepCase{"newFileThroughTwoSteps",
                                                  -1,
                                                  {RecordMigrations()[0], kToV2},
                                                  MigrationResult::Migrated,
                                                  2,
                                                  kV2Headings},
                                         StepCase{"olderFileOneStep",
                                                  1,
                                                  {RecordMigrations()[0], kToV2},
                                                  MigrationResult::Migrated,
                                                  2,
                                                  kV2Headings},
                                         StepCase{"failedStepKeepsVersionAndTables",
                                                  1,
                                                  {RecordMigrations()[0], kBrokenToV2},
                                                  MigrationResult::Failed,
                                                  1,
                                                  kV1Headings},
                                         StepCase{"missingStep",
                                                  1,
                                                  {RecordMigrations()[0], {2, "SELECT 1"}},
                                                  MigrationResult::Failed,
                                                  1,
                                                  kV1Headings},
                                         StepCase{"laterProgramsFile", 2, RecordMigrations(),
                                                  MigrationResult::Newer, 2, kV1Headings}),
                         [](const testing::TestParamInfo<StepCase>& info) {
                             return info.param.name;
                         });

// A later program's file is only read: the writer changes no byte of it and the calls go on.
TEST(LearningRecord, LeavesALaterProgramsFileAlone) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    ASSERT_EQ(RunSql(path, std::string(kRecordSchemaV1) + "PRAGMA user_version = 9"), SQLITE_OK);
    const std::string bytes = ReadBytes(path);
    {
        LearningRecord record(path);
        record.Heard("学", "xué");
        record.Flush();
        EXPECT_EQ(record.State(), RecordState::Newer);
        record.Heard("习", "xí");
        record.Flush();
    }
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

TEST(RecordFile, DamagedNameKeepsTheExtensionAndTheDate) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 3;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    EXPECT_EQ(DamagedName("/a/b.c/学习记录.db", t), "/a/b.c/学习记录-损坏-2026-12-03-090507.db");
    EXPECT_EQ(DamagedName("/a/b.c/record", t), "/a/b.c/record-损坏-2026-12-03-090507");
}

} // namespace
