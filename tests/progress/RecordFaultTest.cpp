// The learning record when the file is in trouble: locked by another program, read-only,
// damaged, on a full disk, or its writer killed at any moment. The calls never fail or wait;
// nothing is lost that the file could take again, and a damaged file is kept aside.
#include "progress/LearningRecord.h"
#include "progress/RecordFile.h"
#include "progress/RecordSchema.h"

#include "progress/RecordQuery.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kivola;
using kivola::test::One;
using kivola::test::ReadBytes;
using kivola::test::Rows;
using kivola::test::RunSql;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

namespace {

using Strings = std::vector<std::string>;

// The user's data folder, where a record goes whose own place cannot take it: a folder of the
// test's, writable by the user a child process becomes, never the real one.
class UserDataFolder : public testing::Environment {
public:
    void SetUp() override {
        char folder[] = "/tmp/kivola-data-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        chmod(folder, 0777);
        setenv("XDG_DATA_HOME", folder, 1);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    static std::string Record() {
        return std::string(std::getenv("XDG_DATA_HOME")) + "/kivola/学习记录.db";
    }

private:
    std::string m_folder;
};
const testing::Environment* const kUserData = testing::AddGlobalTestEnvironment(new UserDataFolder);

RecordOptions QuickRetry() {
    RecordOptions options;
    options.retry = std::chrono::milliseconds(50);
    return options;
}

// A record with `events` clicks written and closed.
void MakeRecord(const std::string& path, int events, const std::string& reading = "xué") {
    LearningRecord record(path);
    for (int i = 0; i < events; ++i) {
        record.Heard("学", reading);
    }
}

Strings Entries(const std::string& dir) {
    Strings names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// ---- Locked ----------------------------------------------------------------------------------

struct LockCase {
    const char* name;
    const char* journal; // the file's journal mode before the lock
    const char* lock;    // what the other program runs and holds
};

class RecordLocked : public testing::TestWithParam<LockCase> {};

TEST_P(RecordLocked, KeepsTheEventsUntilTheLockGoes) {
    const LockCase& c = GetParam();
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    MakeRecord(path, 1);
    ASSERT_EQ(RunSql(path, std::string("PRAGMA journal_mode = ") + c.journal), SQLITE_OK);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, c.lock, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);

    LearningRecord record(path, QuickRetry());
    record.Heard("山", "shān");
    record.Round({"水", "shuǐ", 1, 2.5, true, 0, RoundKind::Cards, {}, false});
    record.Flush();
    EXPECT_EQ(record.State(), RecordState::Unavailable);
    record.Heard("木", "mù");
    record.Flush();

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    record.Flush();
    EXPECT_EQ(record.State(), RecordState::Writing);
    // The other program's row went in first: the record waited for it.
    EXPECT_EQ(Rows(path, "SELECT character FROM heard ORDER BY id"),
              (Strings{"学", "other", "山", "木"}));
    EXPECT_EQ(One(path, "SELECT target, won FROM rounds"), "水|1");
    EXPECT_EQ(One(path, "SELECT count(*) FROM sessions"), "2");
}

INSTANTIATE_TEST_SUITE_P(
    Locks, RecordLocked,
    testing::Values(
        LockCase{"walFileInAnotherWrite", "WAL",
                 "BEGIN EXCLUSIVE; INSERT INTO heard(at, character) VALUES(1, 'other')"},
        LockCase{"rollbackFileHeldExclusively", "DELETE",
                 "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                 " INSERT INTO heard(at, character) VALUES(1, 'other')"}),
    [](const testing::TestParamInfo<LockCase>& info) { return info.param.name; });

// ---- Read-only -------------------------------------------------------------------------------

struct ReadOnlyCase {
    const char* name;
    bool fileExists;
    mode_t fileMode;
    mode_t folderMode;
};

class RecordReadOnly : public testing::TestWithParam<ReadOnlyCase> {};

// The record runs in a child process; as root it first becomes "nobody", for whom the modes
// hold as for any user.
TEST_P(RecordReadOnly, WritesNothingAndTheCallsGoOn) {
    const ReadOnlyCase& c = GetParam();
    TestDir dir;
    const std::string folder = dir.File("kivola");
    const std::string path = folder + "/学习记录.db";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    if (c.fileExists) {
        MakeRecord(path, 3);
        ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
    }
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    const std::string bytes = c.fileExists ? ReadBytes(path) : std::string();
    const Strings before = Entries(folder);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        LearningRecord record(path, QuickRetry());
        record.Heard("学", "xué");
        record.Round({"水", "shuǐ", 0, 1, true, 0, RoundKind::Cards, {}, false});
        record.Flush();
        const bool writing = record.State() == RecordState::Writing;
        record.Heard("习", "xí");
        record.Close();
        _exit(writing ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(folder.c_str(), 0700);
    chmod(dir.Path().c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot drop root privileges here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the user's data folder did not take the record";
    EXPECT_EQ(Entries(folder), before);
    if (c.fileExists) {
        EXPECT_EQ(ReadBytes(path), bytes);
    }
    // Nothing of the session is lost: the user's data folder holds the record that was there
    // and the new events, and says whose record it continues.
    const std::string fallback = UserDataFolder::Record();
    Strings heard(c.fileExists ? 3 : 0, "学|xué");
    heard.push_back("学|xué");
    heard.push_back("习|xí");
    EXPECT_EQ(Rows(fallback, "SELECT character, reading FROM heard ORDER BY id"), heard);
    EXPECT_EQ(One(fallback, "SELECT target || won FROM rounds"), "水1");
    const std::vector<RecordNote> notes = ReadRecordNotes(fallback);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, "stands-for");
    EXPECT_EQ(notes[0].file, path);
    EXPECT_EQ(RecordInUse(path), fallback);
    std::filesystem::remove_all(std::filesystem::path(fallback).parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RecordReadOnly,
    testing::Values(ReadOnlyCase{"readOnlyFileInAnOpenFolder", true, 0444, 0777},
                    ReadOnlyCase{"fileInAReadOnlyFolder", true, 0666, 0555},
                    ReadOnlyCase{"noFileInAReadOnlyFolder", false, 0, 0555}),
    [](const testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

// ---- Damaged ---------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    // Damages the record at path (a record of 3000 clicks, closed).
    void (*damage)(const std::string& path);
};

class RecordDamaged : public testing::TestWithParam<DamageCase> {};

TEST_P(RecordDamaged, IsMovedAsideWholeAndANewOneBegun) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    MakeRecord(path, 3000);
    GetParam().damage(path);
    const std::string damaged = ReadBytes(path);

    LearningRecord record(path, QuickRetry());
    record.Heard("新", "xīn");
    record.Flush();
    EXPECT_EQ(record.State(), RecordState::Writing);
    // What could be read of the damaged file is in the new one, then the new click.
    Strings heard = Rows(path, "SELECT character, reading FROM heard ORDER BY id");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "新|xīn");
    heard.pop_back();
    EXPECT_EQ(heard, Strings(heard.size(), "学|xué"));
    EXPECT_EQ(One(path, "PRAGMA quick_check"), "ok");

    std::string aside;
    for (const std::string& name : Entries(dir.Path())) {
        if (name.rfind("学习记录-损坏-", 0) == 0 && name.size() > 3 &&
            name.compare(name.size() - 3, 3, ".db") == 0) {
            EXPECT_TRUE(aside.empty()) << "a second file aside: " << name;
            aside = name;
        }
    }
    ASSERT_FALSE(aside.empty()) << "nothing was moved aside";
    EXPECT_EQ(ReadBytes(dir.File(aside)), damaged);
}

void Overwrite(const std::string& path, long offset, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, RecordDamaged,
    testing::Values(DamageCase{"notADatabase",
                               [](const std::string& path) {
                                   WriteBytes(path, std::string(9000, '\x5A') + "not a database\n");
                               }},
                    DamageCase{"headerOverwritten",
                               [](const std::string& path) {
                                   Overwrite(path, 0, std::string(100, '\0'));
                               }},
                    DamageCase{"tablePagesOverwritten",
                               [](const std::string& path) {
                                   Overwrite(path, 4096 * 3, std::string(4096 * 4, '\xAB'));
                               }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A record of 3,000 clicks, 300 rounds and 20 sessions, written by 20 runs of the program.
void MakeBusyRecord(const std::string& path) {
    for (int run = 0; run < 20; ++run) {
        LearningRecord record(path);
        for (int i = 0; i < 150; ++i) {
            record.Heard("学", "xué");
        }
        for (int i = 0; i < 15; ++i) {
            RoundEvent round;
            round.target = "水";
            round.reading = "shuǐ";
            round.wrongCards = i % 3;
            round.seconds = 2.5;
            round.won = true;
            record.Round(round);
        }
    }
    ASSERT_EQ(RunSql(path, "PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
}

// The first byte (the page's kind) of page n of the file flipped.
void FlipPageKind(const std::string& path, long page) {
    const long size = std::stol(One(path, "PRAGMA page_size"));
    const std::string old = ReadBytes(path).substr(static_cast<std::size_t>((page - 1) * size), 1);
    Overwrite(path, (page - 1) * size, std::string(1, static_cast<char>(~old[0])));
}

struct SalvageCase {
    const char* name;
    // The page whose byte is flipped: of an index, or of the middle of a table.
    const char* page;
    bool everyRow; // every row of the three tables is saved
};

class RecordSalvaged : public testing::TestWithParam<SalvageCase> {};

// One flipped byte: the damaged file is set aside and every row that can be read goes into the
// new one, which says what was set aside and what was saved.
TEST_P(RecordSalvaged, EveryReadableRowGoesIntoTheNewFile) {
    const SalvageCase& c = GetParam();
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    MakeBusyRecord(path);
    const std::string page = One(path, c.page);
    ASSERT_FALSE(page.empty() || page.rfind("ERROR", 0) == 0) << page;
    FlipPageKind(path, std::stol(page));
    ASSERT_NE(One(path, "PRAGMA quick_check"), "ok");

    LearningRecord record(path, QuickRetry());
    record.Heard("新", "xīn");
    record.Flush();
    EXPECT_EQ(record.State(), RecordState::Writing);
    const int heard = std::stoi(One(path, "SELECT COUNT(*) FROM heard WHERE character = '学'"));
    const std::vector<RecordNote> notes = ReadRecordNotes(path);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].kind, "salvaged");
    EXPECT_NE(notes[0].file.find("学习记录-损坏-"), std::string::npos);
    if (c.everyRow) {
        EXPECT_EQ(heard, 3000);
        EXPECT_EQ(notes[0].saved, "heard=3000;rounds=300;sessions=20;wrong_picks=0;active=0;");
    } else {
        // A table page lost: the rows around it are saved, the rows after it too.
        EXPECT_GT(heard, 2000);
        EXPECT_LT(heard, 3000);
        EXPECT_EQ(One(path, "SELECT MAX(id) > 2990 FROM heard WHERE character = '学'"), "1");
        EXPECT_NE(notes[0].saved.find("heard!="), std::string::npos) << notes[0].saved;
    }
    EXPECT_EQ(One(path, "SELECT COUNT(*) FROM rounds"), "300");
    // The twenty runs and this one.
    EXPECT_EQ(One(path, "SELECT COUNT(*) FROM sessions"), "21");
    EXPECT_EQ(One(path, "SELECT character FROM heard ORDER BY id DESC LIMIT 1"), "新");
    EXPECT_EQ(One(path, "PRAGMA quick_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Damage, RecordSalvaged,
    testing::Values(
        SalvageCase{"anIndexPage",
                    "SELECT rootpage FROM sqlite_master WHERE name = 'heard_by_character'", true},
        SalvageCase{"aTablePage",
                    "SELECT pageno FROM dbstat WHERE name = 'heard' AND pagetype = 'leaf' "
                    "ORDER BY pageno LIMIT 1 OFFSET 10",
                    false}),
    [](const testing::TestParamInfo<SalvageCase>& info) { return info.param.name; });

// A FIFO (or a folder) in the record's place is never opened: the calls go on at once and the
// user's data folder takes the events.
TEST(RecordNotAFile, AFifoOrAFolderIsLeftAndTheEventsGoElsewhere) {
    for (const char* kind : {"fifo", "folder"}) {
        SCOPED_TRACE(kind);
        TestDir dir;
        const std::string path = dir.File("学习记录.db");
        ASSERT_EQ(std::string(kind) == "fifo" ? mkfifo(path.c_str(), 0600)
                                              : mkdir(path.c_str(), 0700),
                  0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20); // a blocked open ends the child, and the test fails
            LearningRecord record(path, QuickRetry());
            record.Heard("学", "xué");
            record.Flush();
            const bool writing = record.State() == RecordState::Writing;
            record.Close();
            _exit(writing ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the record blocked on the " << kind;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(WhyRecordUnwritable(path), RecordPlaceProblem::NotAFile);
        const std::string fallback = UserDataFolder::Record();
        EXPECT_EQ(Rows(fallback, "SELECT character FROM heard"), Strings{"学"});
        EXPECT_EQ(RecordInUse(path), fallback);
        std::filesystem::remove_all(std::filesystem::path(fallback).parent_path());
    }
}

// Each damaged file keeps a name of its own.
TEST(RecordDamaged, ASecondDamagedFileDoesNotReplaceTheFirst) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    for (const char* text : {"first", "second"}) {
        WriteBytes(path, std::string(5000, '\x5A') + text);
        LearningRecord record(path);
        record.Flush();
    }
    int aside = 0;
    for (const std::string& name : Entries(dir.Path())) {
        if (name.find("-损坏-") != std::string::npos && name.find(".db-") == std::string::npos) {
            ++aside;
        }
    }
    EXPECT_EQ(aside, 2);
}

// ---- A full disk -----------------------------------------------------------------------------

// The kernel tells a process over its file size limit that the disk is full (root too): the
// record, in a child, runs with its limit at 4096 bytes, then has it lifted.
TEST(RecordFullDisk, KeepsTheEventsUntilThereIsRoomAgain) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    MakeRecord(path, 1);
    const std::string reading(1000, 'a');

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        LearningRecord record(path, QuickRetry());
        for (int i = 0; i < 50; ++i) {
            record.Heard(std::to_string(i), reading);
        }
        record.Flush();
        const bool full = record.State() == RecordState::Unavailable;
        setrlimit(RLIMIT_FSIZE, &saved);
        record.Flush();
        const bool writing = record.State() == RecordState::Writing;
        record.Close();
        _exit(full && writing ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the full disk was not seen, or not left behind";
    EXPECT_EQ(One(path, "PRAGMA quick_check"), "ok");
    EXPECT_EQ(One(path, "SELECT count(*), min(character + 0 = id - 2), max(length(reading)) "
                        "FROM heard WHERE id > 1"),
              "50|1|1000");
}

// A real full file system: a small tmpfs, where the machine lets the test mount one.
TEST(RecordFullDisk, OnASmallFileSystem) {
    TestDir dir;
    const std::string mountPoint = dir.File("small");
    ASSERT_TRUE(std::filesystem::create_directory(mountPoint));
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    const std::string path = mountPoint + "/学习记录.db";
    {
        LearningRecord record(path, QuickRetry());
        record.Heard("学", "xué");
        record.Flush();
        // Fill what is left.
        const std::string filler = mountPoint + "/filler";
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'f');
            while (out.write(block.data(), block.size())) {
            }
        }
        for (int i = 0; i < 200; ++i) {
            record.Heard(std::to_string(i), std::string(500, 'r'));
        }
        record.Flush();
        // The disk is full: the user's data folder (on another disk) takes the events at once,
        // beginning with what the full disk's record holds.
        EXPECT_EQ(record.State(), RecordState::Writing);
        std::filesystem::remove(filler);
    }
    const std::string fallback = UserDataFolder::Record();
    EXPECT_EQ(One(path, "PRAGMA quick_check"), "ok");
    EXPECT_EQ(One(fallback, "SELECT count(*) FROM heard"), "201");
    EXPECT_EQ(One(fallback, "SELECT character FROM heard ORDER BY id LIMIT 1"), "学");
    EXPECT_EQ(RecordInUse(path), fallback);
    std::filesystem::remove_all(std::filesystem::path(fallback).parent_path());
}

// ---- A killed writer -------------------------------------------------------------------------

// Writers killed at chosen moments, from the file's creation to long runs: the file always
// opens whole, and every event queued more than a second before the kill is in it, with no
// gap before it. The same file goes on through all rounds.
TEST(RecordKilled, KeepsEveryEventOlderThanASecond) {
    TestDir dir;
    const std::string path = dir.File("学习记录.db");
    const int delaysMs[] = {2, 15, 60, 250, 1100, 1400, 1700, 2000, 2300};
    int round = 0;
    for (const int delay : delaysMs) {
        ++round;
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            LearningRecord record(path);
            for (std::int64_t i = 0;; ++i) {
                const std::int64_t at = RecordNow();
                if (i % 10 == 9) {
                    record.Round({std::to_string(round),
                                  std::to_string(i),
                                  1,
                                  1.5,
                                  true,
                                  0,
                                  RoundKind::Cards,
                                  {},
                                  false});
                } else {
                    record.Heard(std::to_string(round), std::to_string(i));
                }
                // Number and time of the event queued.
                const std::int64_t told[2] = {i, at};
                if (write(report[1], told, sizeof told) != sizeof told) {
                    _exit(3);
                }
                usleep(2000);
            }
        }
        close(report[1]);
        std::vector<std::int64_t> queued; // pairs: number, time
        std::thread reader([&] {
            std::int64_t told[2];
            while (read(report[0], told, sizeof told) == sizeof told) {
                queued.push_back(told[0]);
                queued.push_back(told[1]);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const std::int64_t killedAt = RecordNow();
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        reader.join();
        close(report[0]);

        std::int64_t mustHave = -1; // the last event queued a second before the kill
        for (std::size_t k = 0; k + 1 < queued.size(); k += 2) {
            if (queued[k + 1] < killedAt - 1000) {
                mustHave = queued[k];
            }
        }
        const std::string r = std::to_string(round);
        std::string kept = "0|-1";
        // Killed before the file or its tables were made, there is nothing to open yet.
        if (std::filesystem::exists(path)) {
            // The next writer to open a file whose writer was killed rebuilds its WAL index;
            // the test's read-only queries could not, so a connection that may write opens it
            // first, as the program's next start does.
            ASSERT_EQ(RunSql(path, "SELECT count(*) FROM sqlite_master"), SQLITE_OK);
            ASSERT_EQ(One(path, "PRAGMA quick_check"), "ok") << "round " << round;
            if (One(path, "SELECT count(*) FROM sqlite_master WHERE name = 'rounds'") == "1") {
                kept = One(path,
                           "SELECT count(*), coalesce(max(n), -1) FROM (SELECT reading + 0 AS n "
                           "FROM heard WHERE character = '" +
                               r + "' UNION ALL SELECT reading + 0 FROM rounds WHERE target = '" +
                               r + "')");
            }
        }
        const std::int64_t count = std::stoll(kept.substr(0, kept.find('|')));
        const std::int64_t last = std::stoll(kept.substr(kept.find('|') + 1));
        EXPECT_EQ(count, last + 1) << "round " << round << ": a gap in the events";
        EXPECT_GE(last, mustHave) << "round " << round << " (killed after " << delay << " ms)";
        std::cout << "killed after " << delay << " ms: " << queued.size() / 2 << " queued, "
                  << count << " kept, " << (mustHave + 1) << " older than a second\n";
    }
    // The file goes on after all the kills.
    LearningRecord record(path);
    record.Heard("末", "mò");
    record.Flush();
    EXPECT_EQ(record.State(), RecordState::Writing);
    EXPECT_EQ(One(path, "SELECT count(*) FROM heard WHERE character = '末'"), "1");
}

} // namespace
