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
using kivola::test::WriteBytes;

namespace {

using Strings = std::vector<std::string>;

// Events written before the record closes are checked while it is still open; the rest are checked
// after its destructor has run.
TEST(LearningRecord, ClicksAndRoundsLandAsRowsWithTheirFields) {
    TestDir dir;
    // The folder does not exist yet: it is made, for the user alone.
    const std::string path = dir.File("data/kivola/学习记录.db");
    // Together with `after`, this brackets every time the record can stamp, since the exact time
    // of each event is not known.
    const std::int64_t before = RecordNow();
    {
        LearningRecord record(path);
        record.Heard("学", "xué");
        record.Heard("一", "");
        // The fields go in as target, reading, wrong cards, seconds, won, time limit, which is the
        // column order of the query below.
        record.Round({"水", "shuǐ", 3, 4.25, true, 0});
        record.Round({"山", "shān", 9, 10, false, 10});
        record.Flush();
        EXPECT_EQ(record.State(), RecordState::Writing);
        // Written before the record closes: another program sees them now.
        EXPECT_EQ(Rows(path, "SELECT character, reading FROM heard ORDER BY id"),
                  (Strings{"学|xué", "一|"}));
    }
    const std::int64_t after = RecordNow();
    // The integer 10 for seconds reads back as "10.0", so that column holds a real; won true reads
    // back as 1.
    EXPECT_EQ(Rows(path, "SELECT target, reading, wrong_cards, seconds, won, time_limit "
                         "FROM rounds ORDER BY id"),
              (Strings{"水|shuǐ|3|4.25|1|0", "山|shān|9|10.0|0|10"}));
    for (const char* table : {"heard", "rounds"}) {
        // Counts the rows stamped outside the bracket; any such row would make the count non-zero.
        EXPECT_EQ(One(path, std::string("SELECT count(*) FROM ") + table + " WHERE at < " +
                                std::to_string(before) + " OR at > " + std::to_string(after)),
                  "0")
            << table;
    }
    EXPECT_EQ(One(path, "SELECT count(*) FROM sessions"), "1");
    const std::string times = One(path, "SELECT started, ended FROM sessions");
    // One returns the columns joined by '|', so "started|ended" is split at the bar.
    const std::int64_t started = std::stoll(times.substr(0, times.find('|')));
    const std::int64_t ended = std::stoll(times.substr(times.find('|') + 1));
    EXPECT_GE(started, before);
    // The session's end has moved up to at least the last round's time by the time the record
    // closes.
    EXPECT_GE(ended, std::stoll(One(path, "SELECT max(at) FROM rounds")));
    EXPECT_LE(ended, after);
    // The file is left in WAL mode and stamped with the schema version this program writes.
    EXPECT_EQ(One(path, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(One(path, "PRAGMA user_version"), std::to_string(kRecordSchemaVersion));

    // Only the permission bits are compared, masked with 0777, for both folders the record made:
    // 0700 means nobody but the owner can enter them.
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
    // A 30 ms beat, against the 300 ms sleep below, gives the open session's end about ten chances
    // to move forward.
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
    // The second run adds a second session; a click after Close is not written, so heard holds
    // only 学.
    LearningRecord second(path, options);
    second.Heard("学", "xué");
    second.Close();
    second.Heard("晚", "wǎn"); // after Close: dropped
    // min(started <= ended) is 1 only if every session ends no earlier than it starts.
    EXPECT_EQ(Rows(path, "SELECT count(*), min(started <= ended) FROM sessions"), (Strings{"2|1"}));
    EXPECT_EQ(One(path, "SELECT group_concat(character) FROM heard"), "学");
}

TEST(LearningRecord, TextsAreStoredAsTheyCame) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    LearningRecord record(path);
    // A quote, a reading with ɡ as the lessons write it, an empty character.
    record.Heard("'", "dōnɡ");
    // hex(character) shows the quote as 27 and the empty character as an empty string, so neither
    // was escaped or dropped.
    record.Heard("", "");
    record.Flush();
    EXPECT_EQ(Rows(path, "SELECT hex(character), reading FROM heard ORDER BY id"),
              (Strings{"27|dōnɡ", "|"}));
}

// ---- The schema's steps ----------------------------------------------------------------------

// A made-up third version: the steps a later program would add.
const MigrationStep kToV3 = {2, "ALTER TABLE heard ADD COLUMN lesson INTEGER NOT NULL DEFAULT 0;"
                                "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT);"};
// The second statement creates a table that already exists, so the step fails after its first
// statement has run; the case expects heard without the added column, so nothing of the failed
// step stays.
const MigrationStep kBrokenToV3 = {2, "ALTER TABLE heard ADD COLUMN lesson INTEGER;"
                                      "CREATE TABLE heard(x);"};

// Appends one step after the program's own list; a step's first field is the version it starts
// from, so {2, ...} leads from 2 to 3.
std::vector<MigrationStep> With(MigrationStep step) {
    std::vector<MigrationStep> steps = RecordMigrations();
    steps.push_back(step);
    return steps;
}

// One migration case: the file's version before, the steps offered, and the result, version and
// heard columns expected after.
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
    // For a version of 1 or more, the file gets the schemas up to that version, one heard row and
    // the version stamp; with -1 no file exists and sqlite3_open makes an empty one.
    if (c.versionBefore >= 1) {
        ASSERT_EQ(RunSql(path, std::string(kRecordSchemaV1) +
                                   (c.versionBefore >= 2 ? kRecordSchemaV2 : "") +
                                   "INSERT INTO heard(at, character, reading) VALUES(5, '学', "
                                   "'xué'); PRAGMA user_version = " +
                                   std::to_string(c.versionBefore)),
                  SQLITE_OK);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string error;
    // The error text is printed only when the result differs from the expected one.
    EXPECT_EQ(MigrateRecord(db, c.steps, &error), c.result) << error;
    sqlite3_close(db);
    // Read back on a fresh connection after close, so the version is what reached the file.
    EXPECT_EQ(One(path, "PRAGMA user_version"), std::to_string(c.versionAfter));
    Strings headings;
    for (const std::string& row : Rows(path, "SELECT name FROM pragma_table_info('heard')")) {
        headings.push_back(row);
    }
    EXPECT_EQ(headings, c.headings);
    // The seeded row survives every case, failed steps and newer files included.
    if (c.versionBefore >= 1) {
        EXPECT_EQ(One(path, "SELECT at, character, reading FROM heard"), "5|学|xué");
    }
}

const Strings kV1Headings = {"id", "at", "character", "reading"};
const Strings kV3Headings = {"id", "at", "character", "reading", "lesson"};

// Traces: newFile (-1) runs both steps to 2; currentFile (2) runs none and reports Current;
// missingStep offers a step from 3 but none from 2, so it fails at 2; laterProgramsFile (3) is
// past the last step and stays at 3.
INSTANTIATE_TEST_SUITE_P(
    Steps, RecordMigration,
    testing::Values(
        StepCase{"newFile", -1, RecordMigrations(), MigrationResult::Migrated, 2, kV1Headings},
        StepCase{"version1File", 1, RecordMigrations(), MigrationResult::Migrated, 2, kV1Headings},
        StepCase{"currentFile", 2, RecordMigrations(), MigrationResult::Current, 2, kV1Headings},
        StepCase{"newFileThroughThreeSteps", -1, With(kToV3), MigrationResult::Migrated, 3,
                 kV3Headings},
        StepCase{"olderFileOneStep", 2, With(kToV3), MigrationResult::Migrated, 3, kV3Headings},
        StepCase{"failedStepKeepsVersionAndTables", 2, With(kBrokenToV3), MigrationResult::Failed,
                 2, kV1Headings},
        StepCase{"missingStep", 2, With({3, "SELECT 1"}), MigrationResult::Failed, 2, kV1Headings},
        StepCase{"laterProgramsFile", 3, RecordMigrations(), MigrationResult::Newer, 3,
                 kV1Headings}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// A file the version-1 writer made: every row stays as it was, its rounds are card rounds, and
// the writer goes on with rounds by ear in it.
TEST(LearningRecord, AVersionOneFileKeepsEveryRow) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    // Works on a copy of the version-1 fixture, so the fixture itself is never changed.
    WriteBytes(path, ReadBytes(KIVOLA_RECORD_V1));
    ASSERT_EQ(One(path, "PRAGMA user_version"), "1");
    const std::string heard = "SELECT id, at, character, reading FROM heard ORDER BY id";
    const std::string rounds = "SELECT id, at, target, reading, wrong_cards, seconds, won, "
                               "time_limit FROM rounds ORDER BY id";
    const std::string sessions = "SELECT id, started, ended FROM sessions ORDER BY id";
    const Strings heardBefore = Rows(path, heard);
    const Strings roundsBefore = Rows(path, rounds);
    const Strings sessionsBefore = Rows(path, sessions);
    ASSERT_EQ(heardBefore.size(), 3u);
    ASSERT_EQ(roundsBefore.size(), 3u);
    ASSERT_EQ(sessionsBefore.size(), 1u);
    {
        LearningRecord record(path);
        RoundEvent byEar{"大", "dà", 1, 5, true, 10};
        // Kind and wrong picks are set after construction; the braces fill only the first six
        // fields.
        byEar.kind = RoundKind::ByEar;
        byEar.wrongPicks = {"太"};
        record.Round(byEar);
        record.Flush();
        EXPECT_EQ(record.State(), RecordState::Writing);
    }
    EXPECT_EQ(One(path, "PRAGMA user_version"), "2");
    EXPECT_EQ(Rows(path, heard), heardBefore);
    Strings roundsAfter = Rows(path, rounds);
    ASSERT_EQ(roundsAfter.size(), 4u);
    // The round just written is last by id; without it, the old rounds must match their earlier
    // form exactly.
    roundsAfter.pop_back();
    EXPECT_EQ(roundsAfter, roundsBefore);
    // Opening adds a session, so only the first row is compared with the one the file had.
    EXPECT_EQ(Rows(path, sessions + " LIMIT 1"), sessionsBefore);
    // The migration marks every older round as a card round and not abandoned.
    EXPECT_EQ(Rows(path, "SELECT target, kind, abandoned FROM rounds ORDER BY id"),
              (Strings{"水|cards|0", "山|cards|0", "学|cards|0", "大|ear|0"}));
    EXPECT_EQ(Rows(path, "SELECT r.target, w.picked FROM wrong_picks w JOIN rounds r "
                         "ON r.id = w.round"),
              (Strings{"大|太"}));
}

TEST(LearningRecord, RoundsKeepTheirKindWrongPicksAndAbandonment) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    RoundEvent found{"水", "shuǐ", 2, 7.5, true, 10};
    found.kind = RoundKind::ByEar;
    // The repeated pick is stored twice; the quote checks text is kept as given.
    found.wrongPicks = {"木", "木", "'"};
    RoundEvent outOfTime{"山", "shān", 0, 10, false, 10};
    outOfTime.kind = RoundKind::ByEar;
    RoundEvent left{"火", "huǒ", 1, 3, false, 10};
    left.kind = RoundKind::ByEar;
    left.wrongPicks = {"大"};
    left.abandoned = true;
    RoundEvent cards{"日", "rì", 4, 6, true, 10};
    {
        LearningRecord record(path);
        // No Flush: the record's destructor writes all four rounds before they are read.
        for (const RoundEvent& round : {found, outOfTime, left, cards}) {
            record.Round(round);
        }
    }
    EXPECT_EQ(Rows(path, "SELECT target, wrong_cards, won, kind, abandoned FROM rounds "
                         "ORDER BY id"),
              (Strings{"水|2|1|ear|0", "山|0|0|ear|0", "火|1|0|ear|1", "日|4|1|cards|0"}));
    // In the order picked, each with its round.
    EXPECT_EQ(Rows(path, "SELECT r.target, w.picked FROM wrong_picks w JOIN rounds r "
                         "ON r.id = w.round ORDER BY w.id"),
              (Strings{"水|木", "水|木", "水|'", "火|大"}));
}

// ---- Active time -----------------------------------------------------------------------------

constexpr std::int64_t kT0 = 1'796'817'600'000; // a moment; the others are seconds after it

struct ActiveCase {
    const char* name;
    std::vector<int> inputs; // seconds after kT0
    Strings spans;           // started|ended, seconds after kT0
    int from, to;            // a window, seconds after kT0
    double minutes;          // active in the window
};

class ActiveTime : public testing::TestWithParam<ActiveCase> {};

TEST_P(ActiveTime, SpansJoinWithinAMinuteAndCountInsideTheWindow) {
    const ActiveCase& c = GetParam();
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    {
        LearningRecord record(path);
        // Written in two batches: a span goes on across writes.
        for (std::size_t i = 0; i < c.inputs.size(); ++i) {
            // Seconds become milliseconds after kT0; the Flush after the middle input (index 2 of
            // 5) splits the inputs into two writes, so a span must continue across them.
            record.ActiveAt(kT0 + c.inputs[i] * 1000LL);
            if (i == c.inputs.size() / 2) {
                record.Flush();
            }
        }
    }
    // Spans come back as whole seconds after kT0.
    EXPECT_EQ(Rows(path, "SELECT (started - " + std::to_string(kT0) + ") / 1000, (ended - " +
                             std::to_string(kT0) + ") / 1000 FROM active ORDER BY id"),
              c.spans);
    EXPECT_NEAR(ActiveMinutesBetween(path, kT0 + c.from * 1000LL, kT0 + c.to * 1000LL), c.minutes,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ActiveTime,
    testing::Values(
        // Two minutes of input every thirty seconds: one span.
        ActiveCase{"steady", {0, 30, 60, 90, 120}, {"0|120"}, 0, 1000, 2.0},
        // A minute exactly still joins; a second more does not.
        ActiveCase{"minuteApart", {0, 60, 120}, {"0|120"}, 0, 1000, 2.0},
        ActiveCase{"idleOverAMinute", {0, 30, 91, 100}, {"0|30", "91|100"}, 0, 1000, 39.0 / 60},
        // The window cuts the spans.
        ActiveCase{"windowCuts", {0, 60, 120, 300, 360}, {"0|120", "300|360"}, 90, 330, 1.0},
        ActiveCase{"windowBefore", {600, 630}, {"600|630"}, 0, 600, 0.0},
        // The same moment twice, and a single moment: no time.
        ActiveCase{"oneMoment", {5, 5}, {"5|5"}, 0, 1000, 0.0}),
    [](const testing::TestParamInfo<ActiveCase>& info) { return info.param.name; });

TEST(ActiveTime, AMissingOrOlderFileHasNone) {
    TestDir dir;
    // A missing file gives no time and is not created by the query.
    EXPECT_EQ(ActiveMinutesBetween(dir.File("none.db"), 0, kT0), 0.0);
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.db")));
    // A version-1 file has no active spans to count.
    EXPECT_EQ(ActiveMinutesBetween(KIVOLA_RECORD_V1, 0, kT0 * 2), 0.0);
}

// A burst of input is coalesced to a moment a second, and counts once the record has it.
TEST(ActiveTime, ActiveNowLandsInTheRecord) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    LearningRecord record(path);
    const std::int64_t before = RecordNow();
    // A thousand calls in one burst, then one more over a second later: all land in a single span
    // lasting between one and ten seconds.
    for (int i = 0; i < 1000; ++i) {
        record.Active();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    record.Active();
    record.Flush();
    EXPECT_EQ(One(path, "SELECT count(*) FROM active"), "1");
    // The window ends one millisecond past now, so the last moment is inside it.
    const double minutes = ActiveMinutesBetween(path, before, RecordNow() + 1);
    EXPECT_GT(minutes, 1.0 / 60);
    EXPECT_LT(minutes, 10.0 / 60);
}

// A later program's file is only read: the writer changes no byte of it and the calls go on.
TEST(LearningRecord, LeavesALaterProgramsFileAlone) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    // Version 9 is past every step this program knows, so the record must treat the file as a
    // later program's.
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
    // No WAL file beside it: the file was never opened for writing.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

TEST(RecordFile, DamagedNameKeepsTheExtensionAndTheDate) {
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0; tm_isdst -1 lets mktime work out daylight saving
    // for local time.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 3;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    // The dot in the folder "b.c" is not taken for an extension; the mark and the time go before
    // ".db", and a name with no extension gets them at its end.
    EXPECT_EQ(DamagedName("/a/b.c/学习记录.db", t), "/a/b.c/学习记录-损坏-2026-12-03-090507.db");
    EXPECT_EQ(DamagedName("/a/b.c/record", t), "/a/b.c/record-损坏-2026-12-03-090507");
}

} // namespace
