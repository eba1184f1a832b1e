// IniWrite: what a write changes and what it refuses, failures that leave the file as it
// was, and saving with nothing lost: leftovers, killed writers and the lock between copies.
#include "app/Gbk.h"
#include "app/IniFile.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kivola;
using kivola::test::ReadBytes;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

namespace {

// Writes 8000 bytes to key k of section s in path with the process's file size limit at
// 4096 bytes: the disk is full, as the kernel tells it to a process over its limit.
void WriteOnAFullDisk(const std::string& path, bool& written) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    written = IniWrite(path, "s", "k", std::string(8000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}

std::size_t EntriesIn(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                  std::filesystem::directory_iterator()));
}

// ---- Writing -------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nullopt: no file yet
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

class IniWriteRules : public testing::TestWithParam<WriteCase> {
protected:
    TestDir m_dir;
};

TEST_P(IniWriteRules, ChangesOnlyWhatItMust) {
    const WriteCase& c = GetParam();
    const std::string path = m_dir.File("USERdat.ini");
    if (c.before) {
        WriteBytes(path, *c.before);
    }
    ASSERT_TRUE(IniWrite(path, c.section, c.key, c.value));
    EXPECT_EQ(ReadBytes(path), c.after);
    EXPECT_EQ(IniRead(path, c.section, c.key, "DEF"), c.value);
    // Nothing but the settings file is left in the directory.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IniWriteRules,
    testing::Values(
        WriteCase{"firstWriteCreatesFile", std::nullopt, G("用户信息"), G("用户姓名"), G("小明"),
                  G("[用户信息]\r\n用户姓名=小明\r\n")},
        WriteCase{"replacesValueKeepsEverythingElse",
                  "; top\r\n[a]\r\nx=1\r\nk = old \r\n\x80junk\xFF\r\n[b]\r\nk=2\r\n", "a", "k",
                  "new", "; top\r\n[a]\r\nx=1\r\nk =new\r\n\x80junk\xFF\r\n[b]\r\nk=2\r\n"},
        WriteCase{"replaceKeepsStoredSpelling", "[Voice]\r\nRate=1\r\n", "VOICE", "rate", "5",
                  "[Voice]\r\nRate=5\r\n"},
        WriteCase{"replaceEmptyValue", "[a]\r\nk=\r\nz=1\r\n", "a", "k", "v",
                  "[a]\r\nk=v\r\nz=1\r\n"},
        WriteCase{"missingKeyAfterLastNonEmptyLine", "[a]\r\nx=1\r\n\r\n  \r\n[b]\r\ny=2\r\n", "a",
                  "k", "v", "[a]\r\nx=1\r\nk=v\r\n\r\n  \r\n[b]\r\ny=2\r\n"},
        WriteCase{"missingKeyAfterCommentsAndUnknownLines", "[a]\r\n;c\r\nnoequals\r\n\r\n", "a",
                  "k", "v", "[a]\r\n;c\r\nnoequals\r\nk=v\r\n\r\n"},
        WriteCase{"missingKeyInEmptySection", "[a]\r\n[b]\r\n", "a", "k", "v",
                  "[a]\r\nk=v\r\n[b]\r\n"},
        WriteCase{"missingKeyAtEndWithoutLineBreak", "[a]\r\nx=1", "a", "k", "v",
                  "[a]\r\nx=1\r\nk=v"},
        WriteCase{"missingSectionAppended", "[a]\r\nx=1\r\n", "b", "k", "v",
                  "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
        WriteCase{"missingSectionAfterUnterminatedLine", "[a]\r\nx=1", "b", "k", "v",
                  "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
        WriteCase{"emptyFile", "", "b", "k", "v", "[b]\r\nk=v\r\n"},
        WriteCase{"lfOnlyFileKeepsLf", "[a]\nx=1\n", "a", "k", "v", "[a]\nx=1\nk=v\n"},
        WriteCase{"lfOnlyFileNewSection", "[a]\nx=1\n", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
        WriteCase{"trailByteCaseIsAnotherSection", "[\x81\x41]\r\nk=1\r\n", "\x81\x61", "k", "2",
                  "[\x81\x41]\r\nk=1\r\n[\x81\x61]\r\nk=2\r\n"},
        WriteCase{"onlyFirstDuplicateSectionChanges", "[s]\r\nk=1\r\n[s]\r\nk=2\r\n", "s", "k", "3",
                  "[s]\r\nk=3\r\n[s]\r\nk=2\r\n"},
        WriteCase{"valueWithInvalidGbk", "[s]\r\nk=1\r\n", "s", "k", "\x80\xFF",
                  "[s]\r\nk=\x80\xFF\r\n"},
        WriteCase{"oddByteValue", std::nullopt, "s", "k", "\xD1\xA7\xD1",
                  "[s]\r\nk=\xD1\xA7\xD1\r\n"},
        WriteCase{
            "lesson", std::nullopt, G("学习数据"), G("第一课"),
            G("一二三四五六七八九十*^*yī&*&èr&*&sān&*&sì&*&wǔ&*&liù&*&qī&*&bā&*&jiǔ&*&shí&*&"),
            G("[学习数据]\r\n第一课=一二三四五六七八九十*^*yī&*&èr&*&sān&*&sì&*&wǔ&*&liù&*&"
              "qī&*&bā&*&jiǔ&*&shí&*&\r\n")}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST(IniWrite, BlanksAroundTheValueAreDroppedOnReadAndDoNotPileUp) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    ASSERT_TRUE(IniWrite(path, "s", "k", "  a b\t"));
    EXPECT_EQ(IniRead(path, "s", "k"), "a b");
    // Found by fuzzing: rewriting a value with blanks used to pile the blanks up.
    const std::string once = ReadBytes(path);
    ASSERT_TRUE(IniWrite(path, "s", "k", "  a b\t"));
    EXPECT_EQ(ReadBytes(path), once);
}

struct RefusedCase {
    const char* name;
    std::string section;
    std::string key;
    std::string value;
};

class IniWriteRefused : public testing::TestWithParam<RefusedCase> {};

// What would not read back as written (or would plant other lines) is refused and the
// file is left alone.
TEST_P(IniWriteRefused, LeavesFileAsItWas) {
    const RefusedCase& c = GetParam();
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    EXPECT_FALSE(IniWrite(path, c.section, c.key, c.value));
    EXPECT_FALSE(std::filesystem::exists(path));
    const std::string before = "[s]\r\nk=1\r\n";
    WriteBytes(path, before);
    EXPECT_FALSE(IniWrite(path, c.section, c.key, c.value));
    EXPECT_EQ(ReadBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, IniWriteRefused,
    testing::Values(RefusedCase{"lineBreakInValue", "s", "k", "x\r\n[evil]\r\nk=1"},
                    RefusedCase{"lfInValue", "s", "k", "x\nk=2"},
                    RefusedCase{"crInKey", "s", "k\r", "1"},
                    RefusedCase{"lineBreakInSection", "s\n", "k", "1"},
                    RefusedCase{"equalsInKey", "s", "a=b", "1"},
                    RefusedCase{"commentKey", "s", ";k", "1"},
                    RefusedCase{"sectionLikeKey", "s", "[t]", "1"},
                    RefusedCase{"sectionEndingInLeadByte", "s\x81", "k", "1"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(IniWrite, FailsWhenTheDirectoryIsMissing) {
    TestDir dir;
    const std::string path = dir.File("missing/USERdat.ini");
    EXPECT_FALSE(IniWrite(path, "s", "k", "v"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
    EXPECT_FALSE(IniWrite("", "s", "k", "v"));
}

TEST(IniWrite, FailsWhenTheSettingsPathIsADirectory) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    std::filesystem::create_directory(path);
    WriteBytes(path + "/inside", "keep");
    EXPECT_FALSE(IniWrite(path, "s", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(ReadBytes(path + "/inside"), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

struct ReadOnlyCase {
    const char* name;
    std::optional<std::string> before; // the file's bytes; nullopt: no file yet
};

class IniWriteReadOnlyDirectory : public testing::TestWithParam<ReadOnlyCase> {};

// The write runs in a child process; as root it first becomes "nobody", for whom the
// directory is as read-only as it is for any user.
TEST_P(IniWriteReadOnlyDirectory, FailsAndLeavesTheDirectoryAsItWas) {
    const ReadOnlyCase& c = GetParam();
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    if (c.before) {
        WriteBytes(path, *c.before);
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    }
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        _exit(IniWrite(path, "s", "k", "new") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(dir.Path().c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot drop root privileges here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
    if (c.before) {
        EXPECT_EQ(ReadBytes(path), *c.before);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              c.before ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniWriteReadOnlyDirectory,
    testing::Values(ReadOnlyCase{"existingFile", std::string("[s]\r\nk=old\r\n[t]\r\nx=1\r\n")},
                    ReadOnlyCase{"noFileYet", std::nullopt}),
    [](const testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

// A full disk, as the kernel reports it to a process over its file size limit (root too).
TEST(IniWrite, FailedWriteLeavesOldFileAndNoTemporary) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    const std::string before = "[s]\r\nk=old\r\n";
    WriteBytes(path, before);

    bool written = true;
    ASSERT_NO_FATAL_FAILURE(WriteOnAFullDisk(path, written));

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(IniWrite, KeepsPermissionBitsAndSymbolicLinks) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    WriteBytes(path, "[s]\r\nk=1\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(IniWrite(path, "s", "k", "2"));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const std::string link = dir.File("link.ini");
    std::filesystem::create_symlink(path, link);
    ASSERT_TRUE(IniWrite(link, "s", "k", "3"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(path), "[s]\r\nk=3\r\n");
}

// ---- Saving with nothing lost ----------------------------------------------------------------

struct ReadOnlyFileCase {
    const char* name;
    mode_t mode;
};

class IniWriteReadOnlyFile : public testing::TestWithParam<ReadOnlyFileCase> {};

// A parent marks the file read-only to lock the settings: the write fails and the file stays
// as it was (bytes, mode, the file itself), even though its folder is writable and even for root.
TEST_P(IniWriteReadOnlyFile, FailsAndLeavesTheFileAsItWas) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    const std::string before = "[s]\r\nk=old\r\n";
    WriteBytes(path, before);
    ASSERT_EQ(chmod(path.c_str(), GetParam().mode), 0);
    struct stat was {};
    ASSERT_EQ(stat(path.c_str(), &was), 0);

    EXPECT_FALSE(IniWrite(path, "s", "k", "new"));
    EXPECT_FALSE(IniWrite(path, "t", "added", "1"));

    struct stat now {};
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(now.st_mode, was.st_mode);
    chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(IniRead(path, "s", "k"), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, IniWriteReadOnlyFile,
                         testing::Values(ReadOnlyFileCase{"readOnlyForAll", 0444},
                                         ReadOnlyFileCase{"ownerOnlyReadOnly", 0400},
                                         ReadOnlyFileCase{"readAndExecute", 0555}),
                         [](const testing::TestParamInfo<ReadOnlyFileCase>& info) {
                             return info.param.name;
                         });

struct LeftoverCase {
    const char* name;
    std::string leftover; // a file name beside USERdat.ini
    bool removedByWrite;
};

class IniWriteLeftovers : public testing::TestWithParam<LeftoverCase> {};

// What a writer killed before its rename left behind is gone after the next write; other files
// that merely look alike are kept.
TEST_P(IniWriteLeftovers, NextWriteClearsThem) {
    const LeftoverCase& c = GetParam();
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    WriteBytes(path, "[s]\r\nk=1\r\n");
    WriteBytes(dir.File(c.leftover), "[s]\r\nk=half");
    chmod(dir.File(c.leftover).c_str(), 0444);

    ASSERT_TRUE(IniWrite(path, "s", "k", "2"));
    EXPECT_EQ(ReadBytes(path), "[s]\r\nk=2\r\n");
    EXPECT_EQ(std::filesystem::exists(dir.File(c.leftover)), !c.removedByWrite);
    EXPECT_EQ(EntriesIn(dir.Path()), c.removedByWrite ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Names, IniWriteLeftovers,
    testing::Values(LeftoverCase{"temporary", "USERdat.ini.tmp", true},
                    LeftoverCase{"earlierVersionsTemporary", "USERdat.ini.tmp4242.17", true},
                    LeftoverCase{"notATemporary", "USERdat.ini.tmp.keep", false},
                    LeftoverCase{"otherFilesTemporary", "other.ini.tmp1.2", false}),
    [](const testing::TestParamInfo<LeftoverCase>& info) { return info.param.name; });

// A symbolic link in the temporary file's place is removed, never written through.
TEST(IniWrite, DoesNotWriteThroughALinkAtTheTemporaryName) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    const std::string victim = dir.File("victim");
    WriteBytes(victim, "keep");
    std::filesystem::create_symlink(victim, path + ".tmp");
    ASSERT_TRUE(IniWrite(path, "s", "k", "v"));
    EXPECT_EQ(ReadBytes(victim), "keep");
    EXPECT_EQ(ReadBytes(path), "[s]\r\nk=v\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(path + ".tmp"));
}

// Writers killed at random moments: the file is always whole and holds one of the values
// written, and the next write leaves nothing but the settings file.
TEST(IniWrite, KilledWritersLeaveAWholeFileAndNoLitter) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    // Thirty long keys make each write long enough to be cut.
    const std::string filler(10'000, 'f');
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(IniWrite(path, "s", "filler" + std::to_string(i), filler));
    }
    auto fillerIsWhole = [&] {
        for (int i = 0; i < 30; ++i) {
            if (IniRead(path, "s", "filler" + std::to_string(i)) != filler) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(IniWrite(path, "s", "k", "0"));

    int leftTemporary = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 1; i < 1'000'000; ++i) {
                IniWrite(path, "s", "k", std::to_string(i));
            }
            _exit(0);
        }
        usleep(static_cast<useconds_t>(1000 + (round * 7919) % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        EXPECT_TRUE(fillerIsWhole()) << "round " << round;
        const std::string k = IniRead(path, "s", "k", "missing");
        EXPECT_FALSE(k.empty() || k.find_first_not_of("0123456789") != std::string::npos)
            << "round " << round << ": " << k;
        const std::size_t entries = EntriesIn(dir.Path());
        EXPECT_LE(entries, 2u) << "round " << round;
        leftTemporary += entries == 2 ? 1 : 0;
    }
    ASSERT_TRUE(IniWrite(path, "s", "k", "last"));
    EXPECT_EQ(IniRead(path, "s", "k"), "last");
    EXPECT_TRUE(fillerIsWhole());
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    std::cout << "kills that left a temporary file: " << leftTemporary << " of 40\n";
}

// Two copies of the program write disjoint keys many times: every key ends holding the last
// value written to it (without a lock one copy puts back the other's old values).
TEST(IniWrite, TwoWritersLoseNoWrite) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    constexpr int kKeys = 40;
    constexpr int kRounds = 4;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            const std::string section = w == 0 ? G("语音设置") : G("学习数据");
            bool ok = true;
            for (int round = 0; round < kRounds; ++round) {
                for (int k = 0; k < kKeys; ++k) {
                    ok = IniWrite(path, section, std::string(1, "ab"[w]) + std::to_string(k),
                                  "round" + std::to_string(round)) &&
                         ok;
                }
            }
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    int lost = 0;
    for (int w = 0; w < 2; ++w) {
        const std::string section = w == 0 ? G("语音设置") : G("学习数据");
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = std::string(1, "ab"[w]) + std::to_string(k);
            lost += IniRead(path, section, key) == "round" + std::to_string(kRounds - 1) ? 0 : 1;
        }
    }
    EXPECT_EQ(lost, 0) << "keys whose last write was lost";
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// A write waits while another holds the lock and then goes ahead; reads never wait.
TEST(IniWrite, WaitsForTheLockWhileReadsGoOn) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    ASSERT_TRUE(IniWrite(path, "s", "k", "1"));
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fd); // the lock stays with the parent's descriptor
        close(ready[0]);
        const bool readOk = IniRead(path, "s", "k") == "1";
        if (write(ready[1], readOk ? "r" : "x", 1) != 1) {
            _exit(3);
        }
        _exit(IniWrite(path, "s", "k", "2") ? 0 : 1);
    }
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1);
    close(ready[0]);
    EXPECT_EQ(got, 'r') << "a read under another's lock did not see the file";
    usleep(50'000);
    EXPECT_EQ(IniRead(path, "s", "k"), "1"); // the writer is still waiting
    close(fd);                               // releases the lock
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(IniRead(path, "s", "k"), "2");
}

// A failed first write leaves no file behind.
TEST(IniWrite, FailedFirstWriteCreatesNoFile) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    bool written = true;
    ASSERT_NO_FATAL_FAILURE(WriteOnAFullDisk(path, written));
    EXPECT_FALSE(written);
    EXPECT_EQ(EntriesIn(dir.Path()), 0u);
}

// ---- Groups of keys ------------------------------------------------------------------------

struct GroupCase {
    const char* name;
    std::optional<std::string> before; // nullopt: no file yet
    std::vector<IniChange> changes;
    std::optional<std::string> after; // nullopt: no file after
    bool written;
};

class IniWriteGroups : public testing::TestWithParam<GroupCase> {};

// A group makes its changes in order, as one write: every one of them, or (when one would not
// read back) none.
TEST_P(IniWriteGroups, ChangesAllOrNothing) {
    const GroupCase& c = GetParam();
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    if (c.before) {
        WriteBytes(path, *c.before);
    }
    EXPECT_EQ(IniWriteGroup(path, c.changes), c.written);
    EXPECT_EQ(std::filesystem::exists(path), c.after.has_value());
    if (c.after) {
        EXPECT_EQ(ReadBytes(path), *c.after);
    }
    EXPECT_EQ(EntriesIn(dir.Path()), c.after ? 1u : 0u) << "a temporary file stayed";
}

INSTANTIATE_TEST_SUITE_P(
    Groups, IniWriteGroups,
    testing::Values(GroupCase{"setAndRemoveInOneSection",
                              "[s]\r\na=1\r\nb=2\r\n[t]\r\nc=3\r\n",
                              {{"s", "a", "9"}, {"s", "b", std::nullopt}, {"s", "d", "4"}},
                              "[s]\r\na=9\r\nd=4\r\n[t]\r\nc=3\r\n",
                              true},
                    GroupCase{"twoNewSections",
                              std::nullopt,
                              {{"s", "a", "1"}, {"t", "b", "2"}, {"s", "c", "3"}},
                              "[s]\r\na=1\r\nc=3\r\n[t]\r\nb=2\r\n",
                              true},
                    GroupCase{"laterChangeWins",
                              "[s]\r\na=1\r\n",
                              {{"s", "a", "2"}, {"s", "a", std::nullopt}},
                              "[s]\r\n",
                              true},
                    GroupCase{"oneRefusedValueStopsAll",
                              "[s]\r\na=1\r\n",
                              {{"s", "a", "2"}, {"s", "b", "x\r\n[evil]"}},
                              "[s]\r\na=1\r\n",
                              false},
                    GroupCase{"removalsOnlyCreateNoFile",
                              std::nullopt,
                              {{"s", "a", std::nullopt}, {"t", "b", std::nullopt}},
                              std::nullopt,
                              true}),
    [](const testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

// What a killed writer left is removed at the next start, unless a writer holds the file; a
// temporary file of a first write (the file not there yet) goes too.
TEST(IniRemoveStrayTemporaries, RemovesOnlyWhatNoWriterHolds) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    const std::string temp = path + ".tmp";
    WriteBytes(temp, "[s]\r\nk=half");
    IniRemoveStrayTemporaries(path);
    EXPECT_FALSE(std::filesystem::exists(temp)) << "no file, no writer";

    WriteBytes(path, "[s]\r\nk=1\r\n");
    WriteBytes(temp, "[s]\r\nk=half");
    WriteBytes(path + ".tmp4242.17", "old");
    const int lock = open(path.c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    IniRemoveStrayTemporaries(path);
    EXPECT_TRUE(std::filesystem::exists(temp)) << "taken from a writer at work";
    close(lock);
    IniRemoveStrayTemporaries(path);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    EXPECT_EQ(ReadBytes(path), "[s]\r\nk=1\r\n");
}

} // namespace
