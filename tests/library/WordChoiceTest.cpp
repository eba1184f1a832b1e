// What a word card shows: the word that reads the clicked character as the board does, and
// its pinyin over each of its characters.
#include "library/WordChoice.h"

#include <gtest/gtest.h>

using namespace kivola;

namespace {

Word W(const char* text, std::vector<std::string> syllables, const char* pinyin = "") {
    return Word{text, std::move(syllables), pinyin};
}

TEST(WordChoiceTest, TheWordThatReadsTheCharacterAsTheBoardShows) {
    const CharacterWords chang{{W("长大", {"zhang3", "da4"}), W("长城", {"chang2", "cheng2"})}, ""};
    const CharacterWords zi{{W("儿子", {"er2", "zi5"}), W("子女", {"zi3", "nv3"})}, ""};
    const CharacterWords ma{{W("妈妈", {"ma1", "ma5"})}, ""};
    const CharacterWords none{{}, "1F431.svg"};
    const struct {
        const CharacterWords* entry;
        const char* character;
        const char* syllable;
        const char* chosen; // nullptr: none
    } cases[] = {
        {&chang, "长", "zhang3", "长大"},
        {&chang, "长", "chang2", "长城"},
        // No word reads it so: the first.
        {&chang, "长", "zhang4", "长大"},
        {&chang, "长", "", "长大"},
        // The same syllable in another tone comes before the first word.
        {&zi, "子", "zi3", "子女"},
        {&zi, "子", "zi1", "儿子"},
        // A character twice in its word: its first place.
        {&ma, "妈", "ma1", "妈妈"},
        // The character not in the word at all (a broken line): the first.
        {&ma, "马", "ma3", "妈妈"},
        {&none, "猫", "mao1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " " + c.syllable);
        const Word* chosen = ChooseWord(*c.entry, c.character, c.syllable);
        if (c.chosen == nullptr) {
            EXPECT_EQ(chosen, nullptr);
        } else {
            ASSERT_NE(chosen, nullptr);
            EXPECT_EQ(chosen->text, c.chosen);
        }
    }
}

TEST(WordChoiceTest, PinyinIsCutPerSyllable) {
    const struct {
        const char* pinyin;
        std::vector<std::string> syllables;
        std::vector<std::string> pieces;
    } cases[] = {
        {"xuéxí", {"xue2", "xi2"}, {"xué", "xí"}},
        {"zhǎnlǎnguǎn", {"zhan3", "lan3", "guan3"}, {"zhǎn", "lǎn", "guǎn"}},
        {"lǜsè", {"lv4", "se4"}, {"lǜ", "sè"}},
        {"nǚ'ér", {"nv3", "er2"}, {"nǚ", "ér"}},
        {"Xī'ān", {"xi1", "an1"}, {"Xī", "ān"}},
        {"māma", {"ma1", "ma5"}, {"mā", "ma"}},
        {"yī diǎnr", {"yi1", "dian3", "r5"}, {"yī", "diǎn", "r"}},
        {"ḿ", {"m2"}, {"ḿ"}},
        // The letters do not add up, or the text is not pinyin: nothing to cut.
        {"xuéxí", {"xue2"}, {}},
        {"xué", {"xue2", "xi2"}, {}},
        {"学习", {"xue2", "xi2"}, {}},
        {"xué,xí", {"xue2", "xi2"}, {}},
        {"", {}, {}},
        {"xuéxí", {"xue2", "5"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pinyin);
        EXPECT_EQ(PinyinPerSyllable(c.pinyin, c.syllables), c.pieces);
    }
}

} // namespace
