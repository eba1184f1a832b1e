// Today's review as a lesson: up to ten characters with their pinyin from a small fixture
// database, laid out as the lesson editor stores a lesson and as the board splits it.

#include "app/Gbk.h"
#include "editor/CharacterDatabase.h"
#include "editor/ReviewLesson.h"
#include "lessons/LessonText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace kivola;

namespace {

struct Case {
    const char* name;
    std::vector<std::string> characters; // UTF-8
    const char* lesson;                  // UTF-8; "" for none
};

// 十 full-width spaces: the places a short review leaves empty.
std::string Blanks(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += "　";
    }
    return text;
}

class ReviewLessonTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kivola-review-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        const fs::path path = m_dir / "汉字库.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // 长 has two records: the first is the one a lesson takes. 空 has a spaced reading.
        const char* sql = "CREATE TABLE records (zi TEXT, yin TEXT);"
                          "INSERT INTO records VALUES ('长','zhǎnɡ'),('长','chánɡ'),('学','xué'),"
                          "('习','xí'),('大','dà'),('小','xiǎo'),('人','rén'),('口','kǒu'),"
                          "('手','shǒu'),('山','shān'),('水','shuǐ'),('火','huǒ'),('空',' kōnɡ ');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        OpenCharacterDatabaseAt(path.string());
    }
    void TearDown() override {
        CloseCharacterDatabase();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_dir;
};

TEST_P(ReviewLessonTest, MakesTheLesson) {
    const Case& c = GetParam();
    EXPECT_EQ(gbk::ToUtf8(LessonOfCharacters(c.characters)), c.lesson);
}

const std::string kTen = "长学习大小人口手山水*^*zhǎnɡ&*&xué&*&xí&*&dà&*&xiǎo&*&rén&*&kǒu&*&"
                         "shǒu&*&shān&*&shuǐ&*&";
const std::string kThree =
    "学长空" + Blanks(7) + "*^*xué&*&zhǎnɡ&*&kōnɡ&*&" + "&*&&*&&*&&*&&*&&*&&*&";
const std::string kOne = "习" + Blanks(9) + "*^*xí&*&&*&&*&&*&&*&&*&&*&&*&&*&&*&";

INSTANTIATE_TEST_SUITE_P(
    Characters, ReviewLessonTest,
    ::testing::Values(
        Case{"ten", {"长", "学", "习", "大", "小", "人", "口", "手", "山", "水"}, kTen.c_str()},
        // Beyond ten, the first ten in their order.
        Case{"eleven",
             {"长", "学", "习", "大", "小", "人", "口", "手", "山", "水", "火"},
             kTen.c_str()},
        // A short review keeps ten places; a spaced reading loses its spaces.
        Case{"three", {"学", "长", "空"}, kThree.c_str()},
        // Not in the database, not one GBK character, not in GBK at all, a repeat: passed over.
        Case{"passed over", {"龘", "习", "学习", "", "😀", "习", "a"}, kOne.c_str()},
        Case{"none can be held", {"龘", "ab"}, ""}, Case{"nothing due", {}, ""}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

// The board splits a short review into its characters, blank places and empty pinyin.
TEST_F(ReviewLessonTest, TheBoardSplitsAShortReview) {
    const std::string lesson = LessonOfCharacters({"学", "长"});
    EXPECT_EQ(gbk::ToUtf8(LessonCharacter(lesson, 1)), "学");
    EXPECT_EQ(gbk::ToUtf8(LessonCharacter(lesson, 2)), "长");
    EXPECT_EQ(gbk::ToUtf8(LessonCharacter(lesson, 10)), "　");
    const std::vector<std::string> pinyin = LessonPinyinList(lesson);
    ASSERT_EQ(pinyin.size(), 10u);
    EXPECT_EQ(gbk::ToUtf8(pinyin[1]), "zhǎnɡ");
    EXPECT_EQ(pinyin[9], "");
}

// Without the database no character has pinyin: no lesson.
TEST_F(ReviewLessonTest, NoDatabaseNoLesson) {
    CloseCharacterDatabase();
    EXPECT_EQ(LessonOfCharacters({"学", "习"}), "");
}

} // namespace
