// The recorded voice's data: the prepared pack the build makes, the reading table, and how
// a damaged pack is read.
#include "TestDir.h"

#include "app/Gbk.h"
#include "voice/Loudness.h"
#include "voice/Readings.h"
#include "voice/VoicePack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>

using namespace kivola;
using namespace kivola::voice;

namespace {

class PreparedPackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(pack.Open(KIVOLA_VOICE_PACK)); }
    static void TearDownTestSuite() { pack.Close(); }
    static VoicePack pack;
};
VoicePack PreparedPackTest::pack;

// Every recording is in, at the program's rate, levelled within a decibel of the others'
// level, and starts within 30 ms.
TEST_F(PreparedPackTest, EveryRecordingLevelledAndTrimmed) {
    ASSERT_EQ(pack.Count(), 1707u);
    EXPECT_EQ(pack.SampleRate(), 22050);
    double low = 0, high = -200, worstLead = 0;
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < pack.Count(); ++i) {
        const std::string name = pack.NameAt(i);
        ASSERT_TRUE(pack.Read(name, samples)) << name;
        const double level = ActiveLevelDb(samples.data(), samples.size(), 22050);
        const double leadMs =
            1000.0 * LeadingSilence(samples.data(), samples.size(), 22050) / 22050;
        EXPECT_NEAR(level, pack.LevelDb(), 1.0) << name;
        EXPECT_LE(leadMs, 30.0) << name;
        low = std::min(low, level);
        high = std::max(high, level);
        worstLead = std::max(worstLead, leadMs);
    }
    std::cout << "levels " << low << " .. " << high << " dB, leading silence at most " << worstLead
              << " ms" << std::endl;
}

// The recordings' own names are mended: jù is filed as ju4, the interjections without their
// underscore.
TEST_F(PreparedPackTest, NamesAreSyllables) {
    EXPECT_TRUE(pack.Has("ju4"));
    EXPECT_FALSE(pack.Has("jv4"));
    EXPECT_TRUE(pack.Has("hm1"));
    EXPECT_TRUE(pack.Has("zhang3"));
    EXPECT_TRUE(pack.Has("chang2"));
    EXPECT_TRUE(pack.Has("lv4"));
}

// How many characters of GB2312 are heard in the recorded voice by their first reading,
// and which syllables espeak-ng reads for the rest.
TEST_F(PreparedPackTest, Gb2312Coverage) {
    int level1 = 0, level1Heard = 0, all = 0, allHeard = 0;
    std::map<std::string, std::string> fallbacks; // syllable -> characters
    for (int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = gbk::ToUtf8(character);
            if (utf8.empty() || (lead == 0xD7 && trail > 0xF9)) {
                continue; // D7FA-D7FE are not characters
            }
            const std::string reading = MostCommonReading(character);
            const bool heard = !reading.empty() && pack.Has(reading);
            ++all;
            allHeard += heard ? 1 : 0;
            if (lead <= 0xD7) {
                ++level1;
                level1Heard += heard ? 1 : 0;
            }
            if (!heard) {
                fallbacks[reading.empty() ? "?" : reading] += utf8;
            }
        }
    }
    EXPECT_EQ(level1, 3755);
    EXPECT_EQ(all, 6763);
    std::cout << "heard in the recorded voice: level 1 " << level1Heard << " of " << level1
              << ", all " << allHeard << " of " << all << "\nread by espeak-ng:";
    for (const auto& [syllable, characters] : fallbacks) {
        std::cout << ' ' << syllable << ' ' << characters;
    }
    std::cout << std::endl;
    EXPECT_GE(level1Heard, 3730);
    EXPECT_GE(allHeard, 6719);
    // The recordings lack only neutral tones and a few rare syllables.
    for (const auto& [syllable, characters] : fallbacks) {
        EXPECT_TRUE(syllable.back() == '5' || syllable == "yo1" || characters.size() <= 6)
            << syllable << " " << characters;
    }
}

// Pinyin as a lesson writes it (UTF-8 here), to numbered pinyin; anything that is not one
// syllable gives nothing.
TEST(ReadingsTest, NumberedPinyin) {
    const std::pair<const char*, const char*> cases[] = {
        {"zhǎnɡ", "zhang3"}, {"chánɡ", "chang2"},
        {"zhǎng", "zhang3"}, {"lǜ", "lv4"},
        {"nǚ", "nv3"},       {"lüè", "lve4"},
        {"de", "de5"},       {"Xué", ""},
        {" mā ", "ma1"},     {"ń", "n2"},
        {"ér", "er2"},       {"", ""},
        {"<b>mā</b>", ""},   {"ni hao", ""},
        {"zhang3", ""},      {"mǎá", ""},
        {"xyz", ""},         {"hello", ""},
        {"mā\xff", ""},      {"yī èr sān sì wǔ liù qī bā jiǔ shí", ""},
    };
    for (const auto& [pinyin, numbered] : cases) {
        EXPECT_EQ(NumberedPinyin(pinyin), numbered) << pinyin;
    }
}

// The syllable a character is read with: the pinyin shown when it is one syllable, the
// character's most common reading otherwise. Texts are GBK, as the board holds them.
TEST(ReadingsTest, ShownPinyinChoosesTheReading) {
    struct Case {
        const char* character;
        const char* pinyin;
        const char* syllable;
    };
    const Case cases[] = {
        {"长", "zhǎnɡ", "zhang3"},
        {"长", "chánɡ", "chang2"},
        {"乐", "lè", "le4"},
        {"乐", "yuè", "yue4"},
        {"还", "hái", "hai2"},
        {"还", "huán", "huan2"},
        {"行", "xínɡ", "xing2"},
        {"行", "hánɡ", "hang2"},
        {"重", "zhònɡ", "zhong4"},
        {"重", "chónɡ", "chong2"},
        {"觉", "jué", "jue2"},
        {"觉", "jiào", "jiao4"},
        {"了", "le", "le5"},
        {"了", "liǎo", "liao3"},
        {"的", "de", "de5"},
        {"的", "dì", "di4"},
        {"的", "dí", "di2"},
        // Not one syllable: the most common reading.
        {"长", "", "zhang3"},
        {"长", "<b>chánɡ</b>", "zhang3"},
        {"长", "Long", "zhang3"},
        {"乐", "lè yuè", "le4"},
        {"长", "yī èr sān sì wǔ liù qī bā jiǔ shí", "zhang3"},
        // Not a character the dictionary knows: nothing.
        {"a", "", ""},
        {"，", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadingFor(G(c.character), G(c.pinyin)), c.syllable)
            << c.character << " " << c.pinyin;
    }
}

// A damaged pack: what is whole is read, what is damaged is not, and nothing crashes.
class DamagedPackTest : public ::testing::Test {
protected:
    test::TestDir dir;
    std::string path;
    std::vector<std::int16_t> first{1, -2, 300, -400, 5000};
    std::vector<std::int16_t> second = std::vector<std::int16_t>(1000, 1234);

    void SetUp() override {
        path = dir.File("pack");
        ASSERT_TRUE(WriteVoicePack(path, {{"ma1", first}, {"xue2", second}}, 22050, -20));
    }
    std::string Bytes() {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Rewrite(const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(DamagedPackTest, WholePackReadsBack) {
    VoicePack pack;
    ASSERT_TRUE(pack.Open(path));
    std::vector<std::int16_t> samples;
    EXPECT_TRUE(pack.Read("ma1", samples));
    EXPECT_EQ(samples, first);
    EXPECT_TRUE(pack.Read("xue2", samples));
    EXPECT_EQ(samples, second);
    EXPECT_FALSE(pack.Read("zhang3", samples));
    EXPECT_DOUBLE_EQ(pack.LevelDb(), -20);
}

TEST_F(DamagedPackTest, TruncatedOrChangedSamplesAreNotRead) {
    const std::string whole = Bytes();
    for (const std::string& damaged :
         {whole.substr(0, whole.size() - 100),           // the end of xue2 cut off
          whole.substr(0, whole.size() - 1) + "\x01"}) { // one byte of xue2 changed
        Rewrite(damaged);
        VoicePack pack;
        ASSERT_TRUE(pack.Open(path));
        std::vector<std::int16_t> samples;
        EXPECT_TRUE(pack.Read("ma1", samples));
        EXPECT_FALSE(pack.Read("xue2", samples));
        EXPECT_TRUE(samples.empty());
    }
}

TEST_F(DamagedPackTest, WhatIsNoPackDoesNotOpen) {
    const std::string whole = Bytes();
    std::string countTooLarge = whole;
    countTooLarge[11] = '\x7f';
    for (const std::string& damaged : {std::string(), whole.substr(0, 20), std::string(5000, 'x'),
                                       countTooLarge, whole.substr(0, 30)}) {
        Rewrite(damaged);
        VoicePack pack;
        EXPECT_FALSE(pack.Open(path)) << damaged.size();
        std::vector<std::int16_t> samples;
        EXPECT_FALSE(pack.Read("ma1", samples));
    }
    VoicePack missing;
    EXPECT_FALSE(missing.Open(dir.File("none")));
    EXPECT_FALSE(missing.Open(dir.Path())); // a folder
}

} // namespace
