// The library file as the page reads it (whole, missing or damaged) and the choice of a book
// in a real settings file: use, restore, which book is in use, and writes that cannot be
// made (read-only, locked, a disk that fills up half-way) leaving the lessons as they were.
#include "library/BookLibrary.h"
#include "app/Gbk.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/Preferences.h"

#include "support/ChildProcess.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kivola;
using kivola::test::BinDir;
using kivola::test::ChildResult;
using kivola::test::ReadBytes;
using kivola::test::RunInChild;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

namespace {

// ---- Lesson texts ----------------------------------------------------------------------

struct LessonCase {
    const char* name;
    std::string text;
    bool wellFormed;
};

class WellFormedLessons : public testing::TestWithParam<LessonCase> {};

TEST_P(WellFormedLessons, AcceptsOnlyWhatTheEditorWrites) {
    EXPECT_EQ(IsWellFormedLesson(GetParam().text), GetParam().wellFormed);
}

const std::string kTen = G("一二三四五六七八九十");
const std::string kSyllables = G("yī&*&èr&*&sān&*&sì&*&wǔ&*&liù&*&qī&*&bā&*&jiǔ&*&shí&*&");

INSTANTIATE_TEST_SUITE_P(
    Texts, WellFormedLessons,
    testing::Values(
        LessonCase{"builtIn", BuiltInLesson(1), true},
        LessonCase{"withScriptG", BuiltInLesson(2), true},
        LessonCase{"nineCharacters", G("一二三四五六七八九") + "*^*" + kSyllables, false},
        LessonCase{"asciiAmongCharacters", G("一二三四五六七八九") + "ab*^*" + kSyllables, false},
        LessonCase{"nineSyllables", kTen + "*^*" + kSyllables.substr(5), false},
        LessonCase{"emptySyllable", kTen + "*^*&*&" + kSyllables.substr(5), false},
        LessonCase{"asciiG", kTen + "*^*" + G("gē&*&") + kSyllables.substr(5), false},
        LessonCase{"upperCase", kTen + "*^*Yī&*&" + kSyllables.substr(5), false},
        LessonCase{"space", kTen + "*^*y ī&*&" + kSyllables.substr(5), false},
        LessonCase{"trailingText", BuiltInLesson(1) + "x", false},
        LessonCase{"noSeparator", kTen + kSyllables, false}),
    [](const testing::TestParamInfo<LessonCase>& info) { return std::string(info.param.name); });

// ---- The library file --------------------------------------------------------------------

// A library file of the given number of lessons, all the same.
std::string SmallLibrary(int lessons, const std::string& lesson) {
    std::string text = std::string(kLibraryHeader) + "\n";
    for (int i = 0; i < lessons; ++i) {
        text += lesson + "\n";
    }
    return text;
}

struct FileCase {
    const char* name;
    std::string bytes; // "DIR", "FIFO": a folder or a FIFO in the file's place; "NONE": no file
    BookLibrary::State state;
};

class LibraryFiles : public testing::TestWithParam<FileCase> {
protected:
    TestDir m_dir;
};

TEST_P(LibraryFiles, LoadGivesAClearState) {
    const FileCase& c = GetParam();
    const std::string path = m_dir.File(kLibraryFileName);
    if (c.bytes == "DIR") {
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    } else if (c.bytes == "FIFO") {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        // A FIFO must not block the load: tried first where a hang cannot stop the suite.
        ASSERT_EQ(RunInChild([&] { return BookLibrary::Load(path).GetState() == c.state; }),
                  ChildResult::True);
    } else if (c.bytes != "NONE") {
        WriteBytes(path, c.bytes);
    }
    const BookLibrary library = BookLibrary::Load(path);
    EXPECT_EQ(library.GetState(), c.state);
    EXPECT_EQ(library.Books().size(),
              c.state == BookLibrary::State::Loaded ? static_cast<std::size_t>(kBookCount) : 0u);
    EXPECT_FALSE(library.UseBook(1) && c.state != BookLibrary::State::Loaded);
}

// A library file this user may not read is told apart from a missing one (root reads every
// file: the load then runs as another user).
TEST(LibraryFile, OneWithoutReadPermissionIsUnreadableNotMissing) {
    TestDir dir;
    const std::string path = dir.File(kLibraryFileName);
    WriteBytes(path, std::string(kLibraryHeader) + "\n");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(100);
        }
        _exit(static_cast<int>(BookLibrary::Load(path).GetState()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not run as another user";
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(BookLibrary::State::Unreadable));
}

const std::string kLesson = BuiltInLesson(1);
constexpr int kAll = kBookCount * kLessonCount;

std::string WithCrLf(std::string text) {
    std::string out;
    for (char c : text) {
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LibraryFiles,
    testing::Values(
        FileCase{"whole", SmallLibrary(kAll, kLesson), BookLibrary::State::Loaded},
        FileCase{"crLfLines", WithCrLf(SmallLibrary(kAll, kLesson)), BookLibrary::State::Loaded},
        FileCase{"missing", "NONE", BookLibrary::State::Missing},
        FileCase{"folder", "DIR", BookLibrary::State::Missing},
        FileCase{"fifo", "FIFO", BookLibrary::State::Missing},
        FileCase{"empty", "", BookLibrary::State::Damaged},
        FileCase{"otherHeader", "KIVOLA-LIBRARY 2" + SmallLibrary(kAll, kLesson).substr(16),
                 BookLibrary::State::Damaged},
        FileCase{"oneLessonShort", SmallLibrary(kAll - 1, kLesson), BookLibrary::State::Damaged},
        FileCase{"aBrokenLesson", SmallLibrary(kAll, kLesson) + "x\n", BookLibrary::State::Damaged},
        FileCase{"cutInTheLastLesson",
                 SmallLibrary(kAll, kLesson).substr(0, SmallLibrary(kAll, kLesson).size() - 10),
                 BookLibrary::State::Damaged},
        FileCase{"huge", std::string(kLibraryHeader) + "\n" + std::string(2 << 20, 'x'),
                 BookLibrary::State::Damaged}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// ---- Choosing a book --------------------------------------------------------------------

// The real library, with the settings file in a test folder.
class ChoosingABook : public testing::Test {
protected:
    void SetUp() override {
        m_library = BookLibrary::Load(LibraryPath(BinDir()));
        ASSERT_EQ(m_library.GetState(), BookLibrary::State::Loaded);
        SettingsPath = m_dir.File("USERdat.ini");
    }
    void TearDown() override { SettingsPath.clear(); }

    const Book& BookNumber(int n) const { return m_library.Books()[n - 1]; }
    void ExpectStoredBook(int n) const {
        for (int l = 1; l <= kLessonCount; ++l) {
            EXPECT_EQ(StoredLesson(LessonTitle(l), "MISSING"), BookNumber(n).lessons[l - 1])
                << "lesson " << l;
        }
    }

    TestDir m_dir;
    BookLibrary m_library;
    const std::string m_others = G("[用户信息]\r\n用户姓名=小明\r\n[学习数据]\r\n; 注释\r\n"
                                   "[语音设置]\r\n朗读音量=80\r\n");
};

TEST_F(ChoosingABook, UseStoresTheTenLessonsAndRestoreRemovesThem) {
    WriteBytes(SettingsPath, m_others);
    EXPECT_EQ(m_library.BookInUse(), 0);
    EXPECT_FALSE(HasStoredLessons());

    ASSERT_TRUE(m_library.UseBook(2));
    ExpectStoredBook(2);
    EXPECT_EQ(m_library.BookInUse(), 2);
    EXPECT_TRUE(HasStoredLessons());
    // The child's program loads them as typed lessons.
    LoadLesson(3);
    EXPECT_EQ(CurrentLesson, BookNumber(2).lessons[2]);
    EXPECT_EQ(ChildName(), G("小明"));

    ASSERT_TRUE(m_library.UseBook(35));
    ExpectStoredBook(35);
    EXPECT_EQ(m_library.BookInUse(), 35);

    // A parent changes one lesson in the editor: no book is in use any more.
    ASSERT_TRUE(StoreLesson(LessonTitle(5), BuiltInLesson(5)));
    EXPECT_EQ(m_library.BookInUse(), 0);

    ASSERT_TRUE(RestoreBuiltInLessons());
    EXPECT_EQ(ReadBytes(SettingsPath), m_others);
    EXPECT_EQ(m_library.BookInUse(), 0);
    EXPECT_FALSE(HasStoredLessons());
    LoadLesson(3);
    EXPECT_EQ(CurrentLesson, BuiltInLesson(3));
}

TEST_F(ChoosingABook, WithoutASettingsFile) {
    ASSERT_TRUE(RestoreBuiltInLessons());
    EXPECT_NE(access(SettingsPath.c_str(), F_OK), 0) << "restoring created a settings file";
    ASSERT_TRUE(m_library.UseBook(1));
    ExpectStoredBook(1);
    EXPECT_FALSE(m_library.UseBook(0));
    EXPECT_FALSE(m_library.UseBook(kBookCount + 1));
    ExpectStoredBook(1);
}

// A lesson a parent wrote (a review lesson) is named before a change replaces it, and one step
// back brings the ten replaced lessons back exactly, by use, restore and a later use.
TEST_F(ChoosingABook, ParentsLessonsAreNamedAndOneStepBackBringsThemBack) {
    WriteBytes(SettingsPath, m_others);
    ASSERT_TRUE(m_library.UseBook(2));
    const std::string review = G("人口手上山水火木禾日") + "*^*" +
                               G("rén&*&kǒu&*&shǒu&*&shàng&*&shān&*&shuǐ&*&huǒ&*&mù&*&hé&*&rì&*&");
    ASSERT_TRUE(IsWellFormedLesson(review));
    LessonSet withReview = StoredLessons();
    withReview[0] = review;
    ASSERT_TRUE(StoreLessons(withReview, "复习课"));
    EXPECT_EQ(KeptLessonsWhat(), "复习课");

    struct Step {
        const char* name;
        std::function<bool()> change;
        std::vector<int> named; // the parent's lessons it replaces
        std::string what;
    };
    const std::vector<Step> steps = {
        {"use", [&] { return m_library.UseBook(3); }, {1}, "第3册"},
        {"restore", [] { return RestoreBuiltInLessons(); }, {1}, "原来的十课"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const LessonSet wanted =
            std::string(step.name) == "use" ? m_library.BookLessons(3) : LessonSet{};
        EXPECT_EQ(m_library.ParentLessonsReplacedBy(wanted), step.named);
        ASSERT_TRUE(step.change());
        EXPECT_EQ(KeptLessonsWhat(), step.what);
        EXPECT_TRUE(m_library.ParentLessonsReplacedBy(withReview).empty());
        ASSERT_TRUE(UndoLessonChange());
        EXPECT_EQ(StoredLessons(), withReview);
        EXPECT_EQ(KeptLessonsWhat(), "");
        EXPECT_FALSE(UndoLessonChange()) << "only one step back";
        EXPECT_EQ(ChildName(), G("小明"));
    }
    // A book's lessons, the built-in ones and a lesson the change keeps are nobody's own.
    EXPECT_TRUE(m_library.ParentLessonsReplacedBy(withReview).empty());
    ASSERT_TRUE(m_library.UseBook(4));
    EXPECT_TRUE(m_library.ParentLessonsReplacedBy(LessonSet{}).empty());
    LessonSet builtIn;
    builtIn[4] = BuiltInLesson(5);
    ASSERT_TRUE(StoreLessons(builtIn, "x"));
    EXPECT_TRUE(m_library.ParentLessonsReplacedBy(m_library.BookLessons(1)).empty());
}

// kill -9 of a writer in the middle of changing books, again and again: the file always holds
// one book's ten lessons, never some of each, and the next start removes a stray temporary file.
TEST_F(ChoosingABook, AKilledWriterLeavesTheOldTenOrTheNewTen) {
    WriteBytes(SettingsPath, m_others);
    ASSERT_TRUE(m_library.UseBook(2));
    const std::string temp = SettingsPath + ".tmp";
    int strays = 0;
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (int n = 0;; ++n) {
                m_library.UseBook(n % 2 == 0 ? 3 : 2);
            }
        }
        usleep(static_cast<useconds_t>(2000 + (kill * 7919) % 25000));
        ::kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        const int inUse = m_library.BookInUse();
        EXPECT_TRUE(inUse == 2 || inUse == 3) << "kill " << kill << ": lessons of two books";
        EXPECT_EQ(ChildName(), G("小明"));
        strays += access(temp.c_str(), F_OK) == 0 ? 1 : 0;
        IniRemoveStrayTemporaries(SettingsPath);
        EXPECT_NE(access(temp.c_str(), F_OK), 0) << "kill " << kill << ": a stray temporary file";
    }
    std::printf("temporary files left by the 40 kills: %d\n", strays);
}

// A temporary file is not taken from a writer that holds the file.
TEST_F(ChoosingABook, ATemporaryFileOfAWriterAtWorkStays) {
    WriteBytes(SettingsPath, m_others);
    const std::string temp = SettingsPath + ".tmp";
    WriteBytes(temp, "half");
    const int lock = open(SettingsPath.c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    IniRemoveStrayTemporaries(SettingsPath);
    EXPECT_EQ(ReadBytes(temp), "half");
    close(lock);
    IniRemoveStrayTemporaries(SettingsPath);
    EXPECT_NE(access(temp.c_str(), F_OK), 0);
}

// A settings file that cannot be written: neither use nor restore changes a byte.
enum class Blocked { ReadOnly, Locked };

class UnwritableSettings : public ChoosingABook, public testing::WithParamInterface<Blocked> {};

TEST_P(UnwritableSettings, UseAndRestoreFailLeavingTheFile) {
    WriteBytes(SettingsPath, m_others);
    ASSERT_TRUE(m_library.UseBook(3));
    const std::string before = ReadBytes(SettingsPath);
    int lock = -1;
    if (GetParam() == Blocked::ReadOnly) {
        ASSERT_EQ(chmod(SettingsPath.c_str(), 0444), 0);
    } else {
        lock = open(SettingsPath.c_str(), O_RDONLY);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(flock(lock, LOCK_EX), 0);
    }
    EXPECT_FALSE(m_library.UseBook(4));
    EXPECT_FALSE(RestoreBuiltInLessons());
    if (lock >= 0) {
        close(lock);
    }
    EXPECT_EQ(ReadBytes(SettingsPath), before);
    EXPECT_EQ(m_library.BookInUse(), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnwritableSettings,
                         testing::Values(Blocked::ReadOnly, Blocked::Locked),
                         [](const testing::TestParamInfo<Blocked>& info) {
                             return info.param == Blocked::ReadOnly ? "readOnly" : "locked";
                         });

// The disk fills up after three lessons are written: those are taken out again.
TEST_F(ChoosingABook, AWriteThatFailsHalfWayTakesBackWhatWasWritten) {
    WriteBytes(SettingsPath, m_others);
    std::size_t limit = m_others.size();
    for (int l = 0; l < 3; ++l) {
        limit += LessonTitle(l + 1).size() + 3 + BookNumber(3).lessons[l].size();
    }

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool used = m_library.UseBook(3);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(used);
    EXPECT_EQ(ReadBytes(SettingsPath), m_others);
    EXPECT_EQ(m_library.BookInUse(), 0);
}

} // namespace
