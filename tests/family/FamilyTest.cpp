// The family's files: the first child's files stay byte for byte, the others live in folders of
// their own, removed children are moved aside, and the lock is the whole family's.
#include "family/Family.h"
#include "family/ChildSession.h"
#include "family/DailyRest.h"

#include "app/Gbk.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/Preferences.h"
#include "app/Settings.h"
#include "progress/LearningRecord.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kivola;
using kivola::test::ReadBytes;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

namespace {

namespace fs = std::filesystem;

// The first child's settings as a parent may have them, with bytes an INI writer would
// normalise (no line break at the end, a comment, odd spacing).
const std::string kFirstSettings =
    G("[用户信息]\r\n用户姓名=小明\r\n; 注释\r\n[语音设置]\r\n朗读音量 = "
      "80\r\n[学习数据]\r\n第一课=天地");

// Each test gets a fresh TestDir holding the first child's settings and record at its top level,
// with the global SettingsPath aimed at that settings file, so Family and the setting functions
// both start from a family of one.
class FamilyFiles : public testing::Test {
protected:
    void SetUp() override {
        // The bytes are written before any Family call, so every read in a test sees exactly
        // kFirstSettings and can be compared byte for byte later.
        WriteBytes(m_dir.File("USERdat.ini"), kFirstSettings);
        WriteBytes(m_dir.File("学习记录.db"), "record bytes");
        SettingsPath = m_dir.File("USERdat.ini");
    }
    // SettingsPath is a global, so it is cleared here; otherwise the next test would start on a
    // path inside a directory that no longer exists.
    void TearDown() override { SettingsPath.clear(); }

    TestDir m_dir;
    // Members are constructed in declaration order, so m_dir exists before Family reads
    // m_dir.Path(); placing m_family above m_dir would hand Family a path from an unconstructed
    // object.
    Family m_family{m_dir.Path()};
};

// With no family file, Children() yields a single child, id 1, whose name is read from the first
// child's settings (小明 in kFirstSettings).
TEST_F(FamilyFiles, WithoutAFamilyFileTheFirstChildIsAlone) {
    const std::vector<Child> children = m_family.Children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].id, 1);
    EXPECT_EQ(children[0].name, G("小明"));
    EXPECT_EQ(m_family.FilesOf(1).settings, m_dir.File("USERdat.ini"));
    EXPECT_EQ(m_family.FilesOf(1).record, m_dir.File("学习记录.db"));
}

// Add hands out the next id, here 2, and gives that child a folder named 孩子 followed by the id.
// The first child's files must still equal the raw fixture bytes, including the comment, the
// spaces and the missing final line break. The first child reports Bear although no animal was
// ever set for it.
TEST_F(FamilyFiles, AddingASecondChildLeavesTheFirstChildsFilesByteForByte) {
    const int id = m_family.Add(G("小红"), Animal::Rabbit);
    ASSERT_EQ(id, 2);
    EXPECT_EQ(ReadBytes(m_dir.File("USERdat.ini")), kFirstSettings);
    EXPECT_EQ(ReadBytes(m_dir.File("学习记录.db")), "record bytes");
    EXPECT_EQ(m_family.FilesOf(2).settings, m_dir.File("孩子2/USERdat.ini"));
    EXPECT_EQ(m_family.FilesOf(2).record, m_dir.File("孩子2/学习记录.db"));
    const std::vector<Child> children = m_family.Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].name, G("小明"));
    EXPECT_EQ(children[0].animal, Animal::Bear);
    EXPECT_EQ(children[1].name, G("小红"));
    EXPECT_EQ(children[1].animal, Animal::Rabbit);
    // The settings of the program stay those of the first child.
    EXPECT_EQ(SettingsPath, m_dir.File("USERdat.ini"));
    EXPECT_EQ(ChildName(), G("小明"));
}

// An id outside the family, here 7, makes Rename return false rather than create a child.
TEST_F(FamilyFiles, RenamingAndPicturesChangeOnlyThatChild) {
    const int id = m_family.Add(G("小红"), Animal::Cat);
    ASSERT_TRUE(m_family.Rename(id, G("红红")));
    ASSERT_TRUE(m_family.SetAnimal(id, Animal::Monkey));
    EXPECT_EQ(ReadBytes(m_dir.File("USERdat.ini")), kFirstSettings);
    EXPECT_EQ(m_family.Children()[1].name, G("红红"));
    EXPECT_EQ(m_family.Children()[1].animal, Animal::Monkey);
    EXPECT_FALSE(m_family.Rename(7, G("谁")));
}

// Remove moves the child's folder to 已移除的孩子, named as the given stamp, a hyphen and 孩子 plus the
// id, and its contents stay intact. Children keeps the order in which children were added. Ids are
// not reused: after 2 and 3, with 2 removed, the next Add returns 4.
TEST_F(FamilyFiles, ARemovedChildsFilesAreInTheDatedFolder) {
    const int second = m_family.Add(G("小红"), Animal::Cat);
    const int third = m_family.Add(G("小刚"), Animal::Panda);
    WriteBytes(m_family.FilesOf(second).record, "second record");
    ASSERT_TRUE(m_family.Remove(second, "2026-12-13-093000"));
    const std::string moved = m_dir.File("已移除的孩子/2026-12-13-093000-孩子2");
    EXPECT_EQ(ReadBytes(moved + "/学习记录.db"), "second record");
    EXPECT_EQ(IniRead(moved + "/USERdat.ini", G("用户信息"), G("用户姓名")), G("小红"));
    EXPECT_FALSE(fs::exists(m_dir.File("孩子2")));
    std::vector<int> ids;
    for (const Child& child : m_family.Children()) {
        ids.push_back(child.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, third}));
    // A new child never takes the number of one removed today.
    EXPECT_EQ(m_family.Add(G("小亮"), Animal::Chick), third + 1);
}

// The first child can be removed too: its top-level files move into the same kind of folder.
// Removing the one remaining child fails, and that child's files stay in place.
TEST_F(FamilyFiles, TheFirstChildCanGoAndTheLastChildStays) {
    m_family.Add(G("小红"), Animal::Cat);
    ASSERT_TRUE(m_family.Remove(1, "2026-12-13-100000"));
    const std::string moved = m_dir.File("已移除的孩子/2026-12-13-100000-孩子1");
    EXPECT_EQ(ReadBytes(moved + "/USERdat.ini"), kFirstSettings);
    EXPECT_EQ(ReadBytes(moved + "/学习记录.db"), "record bytes");
    ASSERT_EQ(m_family.Children().size(), 1u);
    EXPECT_EQ(m_family.Children()[0].name, G("小红"));
    EXPECT_FALSE(m_family.Remove(2, "2026-12-13-100001"));
    EXPECT_TRUE(fs::exists(m_dir.File("孩子2/USERdat.ini")));
}

// The opener passed to ChildSession returns nullptr, so no record is opened. Settings that cannot
// be parsed give the default name 宝宝, and SetChildName still writes to that child's file.
// Switching back to child 1 reads the untouched top-level file.
TEST_F(FamilyFiles, ADamagedSecondChildsSettingsDoNotTouchTheFirstChilds) {
    const int id = m_family.Add(G("小红"), Animal::Cat);
    // Garbage, a binary zero and no sections at all.
    WriteBytes(m_family.FilesOf(id).settings, std::string("\xff\xfe[[=\0\n===", 10));
    ChildSession session(m_dir.Path(), [](const std::string&) { return nullptr; });
    session.Choose(id);
    EXPECT_EQ(ChildName(), G("宝宝"));
    EXPECT_TRUE(SetChildName(G("红红")));
    EXPECT_EQ(ChildName(), G("红红"));
    session.Choose(1);
    EXPECT_EQ(ChildName(), G("小明"));
    EXPECT_EQ(ReadBytes(m_dir.File("USERdat.ini")), kFirstSettings);
}

// Each case overwrites the family file that the same m_family reads, so Children() must reread it
// on every call. Empty, listless or unparsable content falls back to child 1 alone. "3,3,1" gives
// {3, 1}: duplicates are dropped and the first-seen order is kept.
TEST_F(FamilyFiles, ABrokenFamilyFileLeavesTheFirstChild) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"empty", "", {1}},
        {"noList", G("[家庭]\r\n下一个编号=9\r\n"), {1}},
        {"garbage", G("[家庭]\r\n孩子=abc,,-3,2x\r\n"), {1}},
        {"duplicates", G("[家庭]\r\n孩子=3,3,1\r\n"), {3, 1}},
    };
    for (const Case& c : cases) {
        WriteBytes(m_family.FamilyFile(), c.bytes);
        std::vector<int> ids;
        for (const Child& child : m_family.Children()) {
            ids.push_back(child.id);
        }
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

// SetLockForAll and SetPinHashForAll write into every child's settings, and a child added
// afterwards receives both values as well.
TEST_F(FamilyFiles, TheLockIsTheWholeFamilys) {
    const int second = m_family.Add(G("小红"), Animal::Cat);
    EXPECT_FALSE(m_family.AnyLockOn());
    ASSERT_TRUE(m_family.SetLockForAll(true));
    ASSERT_TRUE(m_family.SetPinHashForAll("$6$salt$hash"));
    // A child added later gets the lock too.
    const int third = m_family.Add(G("小刚"), Animal::Panda);
    for (int id : {1, second, third}) {
        // The scope points the setting functions at this child's settings file, so ParentLockOn
        // and ParentPinHash report that child's values.
        const SettingsPathScope scope(m_family.FilesOf(id).settings);
        EXPECT_TRUE(ParentLockOn()) << id;
        EXPECT_EQ(ParentPinHash(), "$6$salt$hash") << id;
    }
    EXPECT_TRUE(m_family.AnyLockOn());
    EXPECT_EQ(m_family.PinHash(), "$6$salt$hash");
}

// With two children the session first needs a pick. Choose sets SettingsPath and RecordPath, and
// it calls the opener with the record path. An unknown id such as 99 falls back to child 1, so the
// opener sees the second child's record first and then the first child's.
TEST_F(FamilyFiles, TheSessionPointsSettingsAndRecordAtTheChosenChild) {
    const int id = m_family.Add(G("小红"), Animal::Cat);
    std::vector<std::string> opened;
    ChildSession session(m_dir.Path(), [&opened](const std::string& path) {
        opened.push_back(path);
        return std::unique_ptr<LearningRecord>();
    });
    EXPECT_TRUE(session.NeedsPick());
    session.Choose(id);
    EXPECT_EQ(SettingsPath, m_dir.File("孩子2/USERdat.ini"));
    EXPECT_EQ(session.RecordPath(), m_dir.File("孩子2/学习记录.db"));
    session.Choose(99); // not in the family: the first child
    EXPECT_EQ(session.Current(), 1);
    EXPECT_EQ(SettingsPath, m_dir.File("USERdat.ini"));
    EXPECT_EQ(opened, (std::vector<std::string>{m_dir.File("孩子2/学习记录.db"),
                                                m_dir.File("学习记录.db")}));
}

// active is today's minutes, limit is the daily limit (0 disables it, as in noLimit), eyes
// switches the eye rest on or off, added is the minutes a parent added that day, and due is the
// expected answer.
struct RestCase {
    const char* name;
    double active;
    int limit;
    bool eyes;
    int added;
    DailyRest::Due due;
};

class RestRules : public testing::TestWithParam<RestCase> {};

TEST_P(RestRules, SayWhatIsDue) {
    const RestCase& c = GetParam();
    DailyRest rest;
    // AddMinutes raises the day's limit: in parentAdded, 15 + 15 gives 30, so 20 minutes is
    // Nothing, while addedUsedUp reaches 30 and gets DayDone.
    rest.Check(100, 0, c.limit, c.eyes); // the sitting begins with nothing counted
    rest.AddMinutes(100, c.added);
    EXPECT_EQ(rest.Check(100, c.active, c.limit, c.eyes), c.due);
}

// limitBeforeEyes hits the limit of 30 while an eye rest is also due, and DayDone is what comes
// back.
INSTANTIATE_TEST_SUITE_P(
    Minutes, RestRules,
    testing::Values(RestCase{"noLimit", 300, 0, false, 0, DailyRest::Due::Nothing},
                    RestCase{"underLimit", 14.9, 15, false, 0, DailyRest::Due::Nothing},
                    RestCase{"atLimit", 15, 15, false, 0, DailyRest::Due::DayDone},
                    RestCase{"parentAdded", 20, 15, false, 15, DailyRest::Due::Nothing},
                    RestCase{"addedUsedUp", 30, 15, false, 15, DailyRest::Due::DayDone},
                    RestCase{"eyesAfter20", 20, 0, true, 0, DailyRest::Due::EyeRest},
                    RestCase{"eyesOff", 20, 0, false, 0, DailyRest::Due::Nothing},
                    RestCase{"limitBeforeEyes", 30, 30, true, 0, DailyRest::Due::DayDone}),
    [](const testing::TestParamInfo<RestCase>& info) { return info.param.name; });

// The first Check on a day, at 50 minutes, starts the sitting, so an eye rest falls due 20 minutes
// later, at 70. EyesRested(70) restarts that count, giving 80 Nothing and 90 EyeRest. On day 1 the
// 15 added minutes lift the limit of 90 to 105, so 100 passes. On day 2 the same 100 minutes meet
// the bare 90 and give DayDone.
TEST(RestRulesOverTime, EyesRestEveryTwentyMinutesOfTheSittingAndTheDayStartsAnew) {
    DailyRest rest;
    // The child comes back with 50 minutes already today: the eyes count from now.
    EXPECT_EQ(rest.Check(1, 50, 0, true), DailyRest::Due::Nothing);
    EXPECT_EQ(rest.Check(1, 69, 0, true), DailyRest::Due::Nothing);
    EXPECT_EQ(rest.Check(1, 70, 0, true), DailyRest::Due::EyeRest);
    rest.EyesRested(70);
    EXPECT_EQ(rest.Check(1, 80, 0, true), DailyRest::Due::Nothing);
    EXPECT_EQ(rest.Check(1, 90, 0, true), DailyRest::Due::EyeRest);
    // Minutes a parent added yesterday do not count today.
    rest.AddMinutes(1, 15);
    EXPECT_EQ(rest.Check(1, 100, 90, false), DailyRest::Due::Nothing);
    EXPECT_EQ(rest.Check(2, 100, 90, false), DailyRest::Due::DayDone);
    EXPECT_EQ(rest.Check(2, 5, 15, true), DailyRest::Due::Nothing);
}

} // namespace
