// UTF-8 text taken apart by character.
#include "app/Utf8.h"

#include <gtest/gtest.h>

using kivola::utf8::SplitCharacters;

TEST(Utf8Test, CharactersAreSplitWhole) {
    EXPECT_EQ(SplitCharacters("展览馆"), (std::vector<std::string>{"展", "览", "馆"}));
    EXPECT_EQ(SplitCharacters("a是𠀀"), (std::vector<std::string>{"a", "是", "𠀀"}));
    // Broken bytes stand alone and take no character with them.
    EXPECT_EQ(SplitCharacters("\xE5\xAD"
                              "b"),
              (std::vector<std::string>{"\xE5", "\xAD", "b"}));
    EXPECT_TRUE(SplitCharacters("").empty());
}
