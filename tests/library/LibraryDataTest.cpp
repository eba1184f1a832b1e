// The generated library 课本.dat beside the program, against the generated character
// database: every lesson is what the lesson editor would write for its ten characters.
#include "app/Gbk.h"
#include "editor/CharacterDatabase.h"
#include "library/BookLibrary.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

using namespace kivola;
using kivola::test::BinDir;

namespace {

TEST(LibraryData, EveryLessonIsTheEditorsLessonOfItsCharacters) {
    const BookLibrary library = BookLibrary::Load(LibraryPath(BinDir()));
    ASSERT_EQ(library.GetState(), BookLibrary::State::Loaded);
    ASSERT_EQ(library.Books().size(), static_cast<std::size_t>(kBookCount));
    OpenCharacterDatabaseAt(BinDir() + "/汉字库.db");
    std::set<std::string> characters;
    for (std::size_t b = 0; b < library.Books().size(); ++b) {
        for (int l = 0; l < kLessonCount; ++l) {
            const std::string& lesson = library.Books()[b].lessons[l];
            SCOPED_TRACE("book " + std::to_string(b + 1) + " lesson " + std::to_string(l + 1) +
                         ": " + gbk::ToUtf8(lesson));
            ASSERT_TRUE(IsWellFormedLesson(lesson));
            // The editor's lesson: the characters, "*^*", each first reading and "&*&".
            std::string expected = lesson.substr(0, 2 * kLessonCount) + "*^*";
            for (int i = 1; i <= kLessonCount; ++i) {
                const std::string character = LessonCharacter(lesson, i);
                std::string pinyin;
                EXPECT_TRUE(LookUpPinyin(character, pinyin)) << gbk::ToUtf8(character);
                expected += pinyin + "&*&";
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
