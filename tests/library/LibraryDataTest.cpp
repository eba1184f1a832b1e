// The generated library 课本.dat beside the program, against the generated character
// database and the reviewed reading list: every lesson is what the lesson editor would write
// for its ten characters with the readings chosen for the books.
#include "app/Gbk.h"
#include "editor/CharacterDatabase.h"
#include "library/BookLibrary.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

using namespace kivola;
using kivola::test::BinDir;

namespace {

// {character: reading} (GBK) of the reviewed reading list: character, book, reading, …
std::map<std::string, std::string> ChosenReadings() {
    std::map<std::string, std::string> readings;
    std::ifstream in(KIVOLA_READING_LIST);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        const std::size_t third = line.find('\t', second + 1);
        if (third == std::string::npos) {
            continue;
        }
        readings[gbk::FromUtf8(line.substr(0, first))] =
            gbk::FromUtf8(line.substr(second + 1, third - second - 1));
    }
    return readings;
}

TEST(LibraryData, EveryLessonIsTheEditorsLessonOfItsCharactersWithTheChosenReadings) {
    const BookLibrary library = BookLibrary::Load(LibraryPath(BinDir()));
    ASSERT_EQ(library.GetState(), BookLibrary::State::Loaded);
    ASSERT_EQ(library.Books().size(), static_cast<std::size_t>(kBookCount));
    const std::map<std::string, std::string> chosen = ChosenReadings();
    ASSERT_GT(chosen.size(), 1000u) << "the reading list " << KIVOLA_READING_LIST;
    OpenCharacterDatabaseAt(BinDir() + "/汉字库.db");
    std::set<std::string> characters;
    for (std::size_t b = 0; b < library.Books().size(); ++b) {
        for (int l = 0; l < kLessonCount; ++l) {
            const std::string& lesson = library.Books()[b].lessons[l];
            SCOPED_TRACE("book " + std::to_string(b + 1) + " lesson " + std::to_string(l + 1) +
                         ": " + gbk::ToUtf8(lesson));
            ASSERT_TRUE(IsWellFormedLesson(lesson));
            // The editor's lesson: the characters, "*^*", each reading and "&*&"; a
            // character of one reading has the editor's own, a polyphone the chosen one.
            std::string expected = lesson.substr(0, 2 * kLessonCount) + "*^*";
            for (int i = 1; i <= kLessonCount; ++i) {
                const std::string character = LessonCharacter(lesson, i);
                std::string pinyin;
                EXPECT_TRUE(LookUpPinyin(character, pinyin)) << gbk::ToUtf8(character);
                const auto it = chosen.find(character);
                expected += (it != chosen.end() ? it->second : pinyin) + "&*&";
                EXPECT_TRUE(characters.insert(character).second)
                    << gbk::ToUtf8(character) << " comes twice";
            }
            EXPECT_EQ(lesson, expected);
            EXPECT_EQ(LessonPinyinList(lesson).size(), static_cast<std::size_t>(kLessonCount));
        }
    }
    CloseCharacterDatabase();
    EXPECT_EQ(characters.size(), 3500u);
}

} // namespace
