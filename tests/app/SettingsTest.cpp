/*
 * Exercises the settings layer: how SettingToNumber reads the number at the start of a text, how
 * colours pack into one number, how ChooseSettingsPath picks between the program directory and the
 * per-user configuration folders, how WhySettingsWriteFails reads a failed write from the file
 * system, and reading and writing keys in sections. Tests that touch the file set the global
 * SettingsPath first and clear it afterwards, because ReadSetting and WriteSetting find the file
 * through it. Cases that depend on permissions fork a child that, when run as root, switches to
 * user and group 65534 and passes its result back by pipe or exit code. Exit code 77 means the
 * switch failed, and the case is skipped.
 */
#include "app/Settings.h"
#include "app/Gbk.h"
#include "app/Globals.h"
#include "app/Preferences.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kivola;
using kivola::test::ReadBytes;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

namespace {

// One parsed text with its expected value; name becomes the test's suffix through the naming
// lambda at instantiation.
struct NumberCase {
    const char* name;
    std::string text;
    int expected;
};

class SettingNumbers : public testing::TestWithParam<NumberCase> {};

// Fractions are cut toward zero ("12.7" gives 12, "-2.9" gives -2, "-0.5" gives 0), an exponent is
// not read ("1e3" gives 1), and values past the int range clamp instead of wrapping ("2147483648"
// and forty nines give INT_MAX).
TEST_P(SettingNumbers, TakesTheNumberAtTheStart) {
    EXPECT_EQ(SettingToNumber(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingNumbers,
    testing::Values(NumberCase{"integer", "100", 100}, NumberCase{"negative", "-2", -2},
                    NumberCase{"fractionDropped", "12.7", 12},
                    NumberCase{"negativeFractionTowardZero", "-2.5", -2},
                    NumberCase{"rateMinus2point9", "-2.9", -2},
                    NumberCase{"minusZeroPointFive", "-0.5", 0}, NumberCase{"empty", "", 0},
                    NumberCase{"text", "abc", 0}, NumberCase{"chinese", G("一百"), 0},
                    NumberCase{"trailingText", "150abc", 150}, NumberCase{"onlyMinus", "-", 0},
                    NumberCase{"leadingFraction", ".5", 0}, NumberCase{"exponentIgnored", "1e3", 1},
                    NumberCase{"intMax", "2147483647", INT_MAX},
                    NumberCase{"intMin", "-2147483648", INT_MIN},
                    NumberCase{"justOverIntMax", "2147483648", INT_MAX},
                    NumberCase{"justUnderIntMin", "-2147483649", INT_MIN},
                    NumberCase{"fortyDigits", std::string(40, '9'), INT_MAX},
                    NumberCase{"fortyDigitsNegative", "-" + std::string(40, '9'), INT_MIN},
                    NumberCase{"leadingZeros", "000000000000000000000000000042", 42},
                    NumberCase{"white", "16777215", 16777215}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

TEST(ColourNumbers, MatchTheStoredForm) {
    struct Case {
        int r, g, b, number;
    };
    // The number is r + 256*g + 65536*b, so red is the low byte: (128,128,0) gives 128 + 32768 =
    // 32896, and (0,0,255) gives 255*65536 = 16711680.
    const Case cases[] = {
        {255, 0, 0, 255},           {255, 255, 255, 16777215}, {0, 0, 0, 0},
        {192, 192, 192, 12632256},  {128, 128, 0, 32896},      {0, 0, 255, 16711680},
        {1, 2, 3, 1 + 512 + 196608}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColourNumber(c.r, c.g, c.b), c.number);
        EXPECT_EQ(ColourRed(c.number), c.r);
        EXPECT_EQ(ColourGreen(c.number), c.g);
        EXPECT_EQ(ColourBlue(c.number), c.b);
        // Each number also has to survive a round trip through its text form.
        EXPECT_EQ(SettingToNumber(NumberToSetting(c.number)), c.number);
    }
    EXPECT_EQ(NumberToSetting(-2), "-2");
    EXPECT_EQ(NumberToSetting(100), "100");
}

TEST(SettingsPath, IsProgramDirectoryPlusFileName) {
    // A trailing slash is not doubled, the root gives "/USERdat.ini", and an empty directory falls
    // back to "./", which is relative to the working directory.
    EXPECT_EQ(MakeSettingsPath("/opt/kivola"), "/opt/kivola/USERdat.ini");
    EXPECT_EQ(MakeSettingsPath("/opt/kivola/"), "/opt/kivola/USERdat.ini");
    EXPECT_EQ(MakeSettingsPath("/"), "/USERdat.ini");
    EXPECT_EQ(MakeSettingsPath(""), "./USERdat.ini");

    // On Linux /proc/self/exe is a link to the running executable, so its parent is the directory
    // the program was started from.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramDirectory(), self.parent_path().string());
}

// ---- Where the settings file lives ----------------------------------------------------------

// /usr and what lies under it is a system installation; look-alikes are not.
TEST(SettingsPlace, SystemDirectoriesAreThoseUnderUsr) {
    struct Case {
        const char* directory;
        bool system;
    };
    // Only "/usr" itself, or "/usr" followed by "/", counts as a system directory. "/usr2" and
    // "/usrlocal" share the text but not the path component, and the relative "usr/lib" does not
    // count either.
    const Case cases[] = {{"/usr", true},
                          {"/usr/", true},
                          {"/usr/lib/kivola", true},
                          {"/usr/local/lib/kivola", true},
                          {"/usrlocal/kivola", false},
                          {"/usr2", false},
                          {"/opt/kivola", false},
                          {"/home/ann/usr/lib/kivola", false},
                          {"/tmp/usr", false},
                          {"usr/lib", false},
                          {"/", false},
                          {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsSystemDirectory(c.directory), c.system) << c.directory;
    }
}

// How the test lays out the directory that it hands to ChooseSettingsPath.
enum class ProgramDir {
    Writable,     // {root}/program, mode 0777
    ReadOnly,     // {root}/program, mode 0555
    Missing,      // {root}/program does not exist
    System,       // the existing directory `system` itself
    LinkToSystem, // {root}/program, a link to `system`
};

// Nobody cases drop root in the child; Root cases keep whatever user runs the test.
enum class Who { Nobody, Root };

struct PlaceCase {
    const char* name;
    ProgramDir programDir;
    const char* xdg;      // nullptr: unset; "{root}" stands for the test's directory
    const char* home;     // nullptr: unset
    std::string expected; // "{root}", "{pw}" (the user's home from the password file)
    Who who = Who::Nobody;
    // Used by the System and LinkToSystem layouts; the directory must already exist, as the test
    // asserts that program is a directory.
    const char* system = "/usr/lib";
    // What the program directory already holds under the file's name.
    enum { Nothing, File, Directory } holds = Nothing;
};

// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsPlace : public testing::TestWithParam<PlaceCase> {};

// Replaces each "{root}" with root and then each "{pw}" with pw. For example, "{root}/home" with
// root "/tmp/x" becomes "/tmp/x/home".
std::string Expand(std::string text, const std::string& root, const std::string& pw) {
    for (auto [from, to] : {std::pair<std::string, std::string>{"{root}", root}, {"{pw}", pw}}) {
        for (std::size_t at; (at = text.find(from)) != std::string::npos;) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

// Runs in a child process with the case's environment. As root the child first becomes
// "nobody", for whom a read-only directory is read-only as it is for any user, unless the case
// is about root, who may write anywhere (run by another user, those cases still hold, as
// the system directories are read-only for that user).
TEST_P(SettingsPlace, IsChosenByTheProgramDirectoryAndTheEnvironment) {
    const PlaceCase& c = GetParam();
    TestDir dir;
    // The user 65534 must be able to pass through the test's directory to reach program, config
    // and home.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    std::string program = dir.File("program");
    switch (c.programDir) {
    case ProgramDir::Writable:
    case ProgramDir::ReadOnly:
        std::filesystem::create_directory(program);
        if (c.holds == PlaceCase::File) {
            // A settings file with CRLF lines, written before chmod can make the folder read-only.
            std::ofstream(program + "/USERdat.ini") << "[s]\r\nk=1\r\n";
        } else if (c.holds == PlaceCase::Directory) {
            std::filesystem::create_directory(program + "/USERdat.ini");
        }
        // The mode is set only after the folder's contents are made, because a 0555 folder would
        // refuse new entries even to the test.
        ASSERT_EQ(chmod(program.c_str(), c.programDir == ProgramDir::Writable ? 0777 : 0555), 0);
        break;
    case ProgramDir::Missing:
        break;
    case ProgramDir::System:
        program = c.system;
        break;
    case ProgramDir::LinkToSystem:
        std::filesystem::create_directory_symlink(c.system, program);
        break;
    }
    // For the System layouts this also confirms that c.system exists on this machine.
    ASSERT_TRUE(c.programDir == ProgramDir::Missing || std::filesystem::is_directory(program))
        << program;
    int out[2];
    // The child sends two lines through the pipe: the chosen path, then its password-file home.
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(out[0]);
        // setgid comes first because, once setuid gives up root, changing the group is no longer
        // permitted. If either call fails, exit 77 tells the parent to skip.
        if (c.who == Who::Nobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        auto set = [&](const char* name, const char* value) {
            if (value == nullptr) {
                unsetenv(name);
            } else {
                // Only "{root}" can appear in the environment values; "{pw}" appears only in
                // expected results, so pw is empty here.
                setenv(name, Expand(value, dir.Path(), "").c_str(), 1);
            }
        };
        set("XDG_CONFIG_HOME", c.xdg);
        set("HOME", c.home);
        // The home is looked up in the child because after the switch its user can differ from the
        // parent's, and "{pw}" must mean the child's home.
        const passwd* user = getpwuid(getuid());
        const std::string answer =
            ChooseSettingsPath(program) + "\n" + (user != nullptr ? user->pw_dir : "") + "\n";
        const bool sent =
            write(out[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        // _exit leaves the forked copy without running exit handlers or flushing stdio buffers
        // inherited from the test runner.
        _exit(sent ? 0 : 1);
    }
    // The parent closes its own write end, so read reports end of file once the child has exited.
    close(out[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.programDir == ProgramDir::Writable || c.programDir == ProgramDir::ReadOnly) {
        // Opens the folder again so its contents can be removed afterwards, which a 0555 folder
        // would refuse.
        chmod(program.c_str(), 0700);
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot drop root privileges here";
    }
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The answer looks like "chosen\npwdir\n": everything up to the first newline is the chosen
    // path, and the rest, minus its final newline, is the home.
    const std::size_t lineEnd = answer.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    const std::string chosen = answer.substr(0, lineEnd);
    std::string pw = answer.substr(lineEnd + 1);
    if (!pw.empty() && pw.back() == '\n') {
        pw.pop_back();
    }
    EXPECT_EQ(chosen, Expand(c.expected, dir.Path(), pw));
    // Choosing creates nothing.
    EXPECT_FALSE(std::filesystem::exists(dir.File("config")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("home/.config")));
    EXPECT_FALSE(std::filesystem::exists(std::string(c.system) + "/USERdat.ini"));
}

// The program directory is used when it can be written, or when it already holds the settings
// file. Otherwise the file goes to an absolute $XDG_CONFIG_HOME/kivola, then to an absolute
// $HOME/.config/kivola, then to the password-file home. For root, "/usr/../tmp" is kept as given
// but does not count as under /usr, so its directory is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPlace,
    testing::Values(
        PlaceCase{"writableProgramDirectory", ProgramDir::Writable, "{root}/config", "{root}/home",
                  "{root}/program/USERdat.ini"},
        PlaceCase{"readOnlyUsesXdgConfigHome", ProgramDir::ReadOnly, "{root}/config", "{root}/home",
                  "{root}/config/kivola/USERdat.ini"},
        PlaceCase{"xdgTrailingSlashes", ProgramDir::ReadOnly, "{root}/config//", "{root}/home",
                  "{root}/config/kivola/USERdat.ini"},
        PlaceCase{"relativeXdgIgnored", ProgramDir::ReadOnly, "config", "{root}/home",
                  "{root}/home/.config/kivola/USERdat.ini"},
        PlaceCase{"emptyXdgIgnored", ProgramDir::ReadOnly, "", "{root}/home",
                  "{root}/home/.config/kivola/USERdat.ini"},
        PlaceCase{"unsetXdgUsesHome", ProgramDir::ReadOnly, nullptr, "{root}/home/",
                  "{root}/home/.config/kivola/USERdat.ini"},
        PlaceCase{"missingProgramDirectory", ProgramDir::Missing, nullptr, "{root}/home",
                  "{root}/home/.config/kivola/USERdat.ini"},
        PlaceCase{"noHomeUsesPasswordFile", ProgramDir::ReadOnly, nullptr, nullptr,
                  "{pw}/.config/kivola/USERdat.ini"},
        PlaceCase{"relativeHomeUsesPasswordFile", ProgramDir::ReadOnly, nullptr, "home",
                  "{pw}/.config/kivola/USERdat.ini"},
        // Root may write anywhere: beside the program, but never into a system installation.
        PlaceCase{"rootWritableProgramDirectory", ProgramDir::Writable, "{root}/config",
                  "{root}/home", "{root}/program/USERdat.ini", Who::Root},
        PlaceCase{"rootInstalledUnderUsr", ProgramDir::System, "{root}/config", "{root}/home",
                  "{root}/config/kivola/USERdat.ini", Who::Root},
        PlaceCase{"rootInstalledUnderUsrLocal", ProgramDir::System, nullptr, "{root}/home",
                  "{root}/home/.config/kivola/USERdat.ini", Who::Root, "/usr/local/lib"},
        PlaceCase{"rootUsrItself", ProgramDir::System, "{root}/config", "{root}/home",
                  "{root}/config/kivola/USERdat.ini", Who::Root, "/usr"},
        PlaceCase{"rootLinkIntoUsr", ProgramDir::LinkToSystem, "{root}/config", "{root}/home",
                  "{root}/config/kivola/USERdat.ini", Who::Root},
        PlaceCase{"rootDotDotOutOfUsr", ProgramDir::System, "{root}/config", "{root}/home",
                  "/usr/../tmp/USERdat.ini", Who::Root, "/usr/../tmp"},
        PlaceCase{"nobodyInstalledUnderUsr", ProgramDir::System, "{root}/config", "{root}/home",
                  "{root}/config/kivola/USERdat.ini"},
        // A parent locked the program's folder with the settings in it: they stay in use.
        PlaceCase{"readOnlyHoldingTheFileKeepsIt", ProgramDir::ReadOnly, "{root}/config",
                  "{root}/home", "{root}/program/USERdat.ini", Who::Nobody, "/usr/lib",
                  PlaceCase::File},
        PlaceCase{"readOnlyHoldingADirectoryOfThatName", ProgramDir::ReadOnly, "{root}/config",
                  "{root}/home", "{root}/config/kivola/USERdat.ini", Who::Nobody, "/usr/lib",
                  PlaceCase::Directory}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// Why a write fails, as far as the file system shows it (cases that hold for root too).
TEST(SettingsWriteProblem, IsSeenFromTheFileSystem) {
    // A layout made inside the test's directory, the path checked within it, and the problem
    // expected for that path.
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> make;
        const char* path; // under the test's directory
        SettingsWriteProblem expected;
    };
    // Writes a small settings file, so that a regular file stands where a folder or the settings
    // file is expected.
    const auto file = [](const std::string& path) { std::ofstream(path) << "[s]\r\nk=1\r\n"; };
    // Only cases that hold for root are listed, because root bypasses permission bits. A path
    // through a regular file, or a name taken by something other than a regular file, shows up
    // even to root.
    const Case cases[] = {
        {"folder is a regular file", [&](const std::string& d) { file(d + "/folder"); },
         "folder/USERdat.ini", SettingsWriteProblem::FolderNotWritable},
        {"folder under a regular file", [&](const std::string& d) { file(d + "/folder"); },
         "folder/kivola/USERdat.ini", SettingsWriteProblem::FolderNotWritable},
        {"a directory of the file's name",
         [](const std::string& d) { std::filesystem::create_directory(d + "/USERdat.ini"); },
         "USERdat.ini", SettingsWriteProblem::NotAFile},
        {"a FIFO of the file's name",
         [](const std::string& d) { mkfifo((d + "/USERdat.ini").c_str(), 0600); }, "USERdat.ini",
         SettingsWriteProblem::NotAFile},
        {"a dangling link",
         [](const std::string& d) {
             std::filesystem::create_symlink(d + "/gone", d + "/USERdat.ini");
         },
         "USERdat.ini", SettingsWriteProblem::NotAFile},
        {"a link into a folder under a regular file",
         [&](const std::string& d) {
             file(d + "/folder");
             std::filesystem::create_symlink(d + "/folder/x", d + "/USERdat.ini");
         },
         "USERdat.ini", SettingsWriteProblem::NotAFile},
        {"a writable file: nothing to see", [&](const std::string& d) { file(d + "/USERdat.ini"); },
         "USERdat.ini", SettingsWriteProblem::Unknown},
        {"no file yet in a writable folder", [](const std::string&) {}, "USERdat.ini",
         SettingsWriteProblem::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        c.make(dir.Path());
        // Each case gets a fresh TestDir, so the layouts do not share entries.
        EXPECT_EQ(WhySettingsWriteFails(dir.File(c.path)), c.expected);
    }
    // An empty path shows no cause at all.
    EXPECT_EQ(WhySettingsWriteFails(""), SettingsWriteProblem::Unknown);
}

// A read-only folder and a read-only file, for a user who is not root.
TEST(SettingsWriteProblem, ReadOnlyFolderAndFile) {
    TestDir dir;
    std::filesystem::create_directory(dir.File("locked"));
    std::ofstream(dir.File("locked/USERdat.ini")) << "[s]\r\nk=1\r\n";
    std::ofstream(dir.File("USERdat.ini")) << "[s]\r\nk=1\r\n";
    // The file in the locked folder may be written itself; a new one could not take its place.
    ASSERT_EQ(chmod(dir.File("locked/USERdat.ini").c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.File("USERdat.ini").c_str(), 0444), 0);
    // The folder is made 0555 only after both files are written and their modes are set, because
    // it refuses new entries once locked.
    ASSERT_EQ(chmod(dir.File("locked").c_str(), 0555), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(77);
        }
        const bool folder = WhySettingsWriteFails(dir.File("locked/USERdat.ini")) ==
                            SettingsWriteProblem::FolderNotWritable;
        const bool readOnly =
            WhySettingsWriteFails(dir.File("USERdat.ini")) == SettingsWriteProblem::FileReadOnly;
        // Bit 1 reports the folder check and bit 2 the file check, so the parent can tell which
        // one failed. The combined code is at most 3, so it never clashes with 77.
        _exit((folder ? 0 : 1) | (readOnly ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Reopens the folder so that its file can be removed afterwards.
    chmod(dir.File("locked").c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot drop root privileges here";
    }
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "read-only folder not seen";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "read-only file not seen";
}

// The per-user folder appears at the first write (mode 0700), not before.
TEST(SettingsPlace, FolderIsCreatedAtTheFirstWrite) {
    TestDir dir;
    // XDG_CONFIG_HOME is saved before and restored after, so later tests see the caller's
    // environment. The path is chosen once into SettingsPath, so restoring the variable does not
    // move it.
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string restore = savedXdg != nullptr ? savedXdg : "";
    setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    // A program directory that does not exist forces the per-user folder under the configuration
    // directory.
    SettingsPath = ChooseSettingsPath(dir.File("no-such-program-directory"));
    if (savedXdg != nullptr) {
        setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    const std::string folder = dir.File("config/kivola");
    EXPECT_EQ(SettingsPath, folder + "/USERdat.ini");

    // A read before any write returns the default, and the following check shows that it made
    // nothing on disk.
    EXPECT_EQ(ReadSetting(G("用户信息"), G("用户姓名"), G("宝宝")), G("宝宝"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("config")));
    EXPECT_TRUE(WriteSetting(G("用户信息"), G("用户姓名"), G("小明")));
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Only the owner may enter the new folder: its mode is exactly 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadBytes(SettingsPath), G("[用户信息]\r\n用户姓名=小明\r\n"));
    EXPECT_TRUE(WriteSetting(G("语音设置"), G("朗读音量"), "80"));
    EXPECT_EQ(ReadSetting(G("语音设置"), G("朗读音量")), "80");
    // Clearing the global keeps this path from leaking into later tests.
    SettingsPath.clear();
}

// Points SettingsPath at a fresh directory for each test, so every test starts with no settings
// file.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override { SettingsPath = MakeSettingsPath(m_dir.Path()); }
    void TearDown() override { SettingsPath.clear(); }
    TestDir m_dir;
};

TEST_F(SettingsFile, MissingFileGivesEveryDefault) {
    EXPECT_EQ(ReadSetting(G("用户信息"), G("用户姓名"), G("宝宝")), G("宝宝"));
    EXPECT_EQ(SettingToNumber(ReadSetting(G("语音设置"), G("朗读音量"), "100")), 100);
    EXPECT_EQ(SettingToNumber(ReadSetting(G("语音设置"), G("朗读语速"), "-2")), -2);
    EXPECT_EQ(ReadSetting(G("自定义颜色"), G("黑板颜色")), "");
    EXPECT_FALSE(std::filesystem::exists(SettingsPath)); // reading never creates the file
}

TEST_F(SettingsFile, WritesGbkWithCrLfAndReadsBack) {
    EXPECT_TRUE(WriteSetting(G("用户信息"), G("用户姓名"), G("小明")));
    // The value is stored as the text "-2.9", and reading it back as a number truncates it to -2.
    EXPECT_TRUE(WriteSetting(G("语音设置"), G("朗读语速"), "-2.9"));
    // Writing a key again replaces its line in place. The new section from the earlier write stays
    // after the first, as the bytes below show.
    EXPECT_TRUE(WriteSetting(G("用户信息"), G("用户姓名"), G("小红")));
    EXPECT_EQ(ReadBytes(m_dir.File("USERdat.ini")),
              G("[用户信息]\r\n用户姓名=小红\r\n[语音设置]\r\n朗读语速=-2.9\r\n"));
    EXPECT_EQ(ReadSetting(G("用户信息"), G("用户姓名"), G("宝宝")), G("小红"));
    EXPECT_EQ(SettingToNumber(ReadSetting(G("语音设置"), G("朗读语速"), "-2")), -2);
}

TEST_F(SettingsFile, HandWrittenFileWithLfLinesAndBlanks) {
    // A hand-written file with LF endings and spaces around keys and values still reads: " 朗读音量 =
    // 150 " gives 150.
    WriteBytes(SettingsPath, G("[语音设置]\n 朗读音量 =  150 \n[自定义颜色]\n使用系统色=no\n"));
    EXPECT_EQ(SettingToNumber(ReadSetting(G("语音设置"), G("朗读音量"), "100")), 150);
    EXPECT_EQ(ReadSetting(G("自定义颜色"), G("使用系统色"), "YES"), "no");
}

// A parent's switches are on unless the file says exactly NO, and their setters write the
// section of their own.
TEST_F(SettingsFile, ParentSwitchesAreOnUnlessStoredAsNo) {
    // With no file, both switches are on.
    EXPECT_TRUE(ShowsStrokeOrder());
    EXPECT_TRUE(EnlargesOnLargeScreen());
    // The lowercase "no" leaves stroke order on, while "NO" turns the enlarging off.
    WriteBytes(SettingsPath, G("[家长设置]\r\n点字时演示笔顺=no\r\n大屏幕上放大画面=NO\r\n"));
    EXPECT_TRUE(ShowsStrokeOrder());
    EXPECT_FALSE(EnlargesOnLargeScreen());
    EXPECT_TRUE(SetShowsStrokeOrder(false));
    EXPECT_TRUE(SetEnlargesOnLargeScreen(true));
    // The setters store uppercase NO and YES and replace the existing lines in place.
    EXPECT_EQ(ReadBytes(SettingsPath),
              G("[家长设置]\r\n点字时演示笔顺=NO\r\n大屏幕上放大画面=YES\r\n"));
    EXPECT_FALSE(ShowsStrokeOrder());
}

} // namespace
