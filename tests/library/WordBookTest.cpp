// The word book's loader on small files, and the word book the build makes beside the program.
#include "library/WordBook.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using namespace kivola;
using kivola::test::BinDir;
using kivola::test::TestDir;

namespace {

// Writes the text in binary mode so a "\r\n" reaches the file as written, which the CrLf case
// needs; the temporary stream is closed, and so flushed, before the statement ends and before Load
// reads it.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One file's text, what Load must return for it, and how many characters the book then holds; name
// becomes the test's name through the lambda below.
struct LoadCase {
    const char* name;
    const char* text;
    bool loaded;
    std::size_t size;
};

class WordBookLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(WordBookLoad, ReadsWhatItCanAndPassesOverTheRest) {
    TestDir dir;
    Write(dir.File("词语.dat"), GetParam().text);
    WordBook book;
    EXPECT_EQ(book.Load(dir.File("词语.dat")), GetParam().loaded);
    EXPECT_EQ(book.Size(), GetParam().size);
}

// Fields are tab-separated: the character, a picture, then words. A line counts only with a
// character and a picture or a word, so "学\t" and "一" give nothing and Load returns false; among
// the broken lines only 猫 counts.
INSTANTIATE_TEST_SUITE_P(
    Files, WordBookLoad,
    ::testing::Values(LoadCase{"Empty", "", false, 0},
                      LoadCase{"OnlyComments", "# words\n\n# more\n", false, 0},
                      LoadCase{"OneWord", "学\t\t学习\txue2 xi2\txuéxí\n", true, 1},
                      LoadCase{"PictureOnly", "猫\t1F408.svg\n", true, 1},
                      LoadCase{"CrLf", "学\t\t学习\txue2 xi2\txuéxí\r\n猫\t1F408.svg\r\n", true, 2},
                      LoadCase{"NeitherWordNorPicture", "学\t\n一\n", false, 0},
                      LoadCase{"NoCharacter", "\t1F408.svg\t学习\txue2 xi2\txuéxí\n", false, 0},
                      LoadCase{"BrokenLinesAmongGood", "学\n猫\t1F408.svg\n\t\t\n", true, 1}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// The line after the empty picture field holds triples: the word, its numbered syllables separated
// by spaces, and its tone-marked pinyin; 子 has two triples, 牛 one triple and a picture.
TEST(WordBook, KeepsTwoWordsInOrderWithTheirSyllablesAndPicture) {
    TestDir dir;
    Write(dir.File("w.dat"), "子\t\t孩子\thai2 zi5\tháizi\t儿子\ter2 "
                             "zi5\térzi\n牛\t1F404.svg\t牛奶\tniu2 nai3\tniúnǎi\n");
    WordBook book;
    ASSERT_TRUE(book.Load(dir.File("w.dat")));
    const CharacterWords* zi = book.Find("子");
    ASSERT_NE(zi, nullptr);
    ASSERT_EQ(zi->words.size(), 2u);
    EXPECT_EQ(zi->words[0].text, "孩子");
    EXPECT_EQ(zi->words[0].syllables, (std::vector<std::string>{"hai2", "zi5"}));
    EXPECT_EQ(zi->words[1].pinyin, "érzi");
    EXPECT_TRUE(zi->picture.empty());
    ASSERT_NE(book.Find("牛"), nullptr);
    EXPECT_EQ(book.Find("牛")->picture, "1F404.svg");
    EXPECT_EQ(book.Find("马"), nullptr);
}

// One WordBook is reused across the three failed loads, so Size being 0 at the end means none of
// them added anything.
TEST(WordBook, AMissingFileAFolderOrAFifoIsNoBook) {
    TestDir dir;
    WordBook book;
    EXPECT_FALSE(book.Load(dir.File("none.dat")));
    EXPECT_FALSE(book.Load(dir.Path()));
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(book.Load(dir.File("fifo"))); // returns at once: nothing writes to it
    EXPECT_EQ(book.Size(), 0u);
}

// The build's word book: a child's first characters have words and pictures, and every
// picture it names lies in the pictures' folder.
TEST(WordBookData, TheBuildsBookHasWordsAndItsPictures) {
    WordBook book;
    ASSERT_TRUE(book.Load(WordBookPath(BinDir())));
    EXPECT_GE(book.Size(), 3000u);
    for (const char* character : {"学", "妈", "猫", "水", "长"}) {
        SCOPED_TRACE(character);
        const CharacterWords* entry = book.Find(character);
        ASSERT_NE(entry, nullptr);
        ASSERT_FALSE(entry->words.empty());
        for (const Word& word : entry->words) {
            EXPECT_NE(word.text.find(character), std::string::npos) << word.text;
            // The word's characters are three bytes each in UTF-8, so one syllable per character:
            // 学习 is six bytes and two syllables.
            EXPECT_EQ(word.syllables.size() * 3, word.text.size()) << word.text;
        }
    }
    for (const char* character : {"猫", "水", "鱼"}) {
        const CharacterWords* entry = book.Find(character);
        ASSERT_NE(entry, nullptr);
        ASSERT_FALSE(entry->picture.empty()) << character;
        // The picture name is joined to the pictures' folder beside the program and must name a
        // regular file, not only exist.
        EXPECT_TRUE(
            std::filesystem::is_regular_file(PictureFolderPath(BinDir()) + "/" + entry->picture))
            << entry->picture;
    }
    ASSERT_NE(book.Find("是"), nullptr);
    EXPECT_TRUE(book.Find("是")->picture.empty()) << "是 is no salute";
}

} // namespace
