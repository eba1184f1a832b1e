// The recorded voice's data: the prepared pack the build makes, the reading table, and how
// a damaged pack is read.
#include "AudioCapture.h"
#include "ChildProcess.h"
#include "TestDir.h"

#include "app/Gbk.h"
#include "voice/Loudness.h"
#include "voice/Readings.h"
#include "voice/VoicePack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sys/stat.h>
#include <thread>

using namespace kivola;
using namespace kivola::voice;

namespace {

// The silence before a syllable: its first 5 ms that come within 32 dB of its loudest 5 ms. The
// tool cuts at 30 dB; coding moves the power of a quiet frame by a dB or two, and some onsets
// (the b of ban2) lie right at that mark.
double LeadMs(const std::vector<std::int16_t>& samples) {
    const std::size_t frame = 22050 / 200;
    std::vector<double> powers;
    for (std::size_t at = 0; at + frame <= samples.size(); at += frame) {
        double sum = 0;
        for (std::size_t i = at; i < at + frame; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        powers.push_back(sum);
    }
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    const auto first = std::find_if(powers.begin(), powers.end(),
                                    [&](double p) { return p >= loudest * std::pow(10, -3.2); });
    return 5.0 * static_cast<double>(first - powers.begin());
}

class PreparedPackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(pack.Open(KIVOLA_VOICE_PACK)); }
    static void TearDownTestSuite() { pack.Close(); }
    static VoicePack pack;
};
VoicePack PreparedPackTest::pack;

// Every recording is in, at the program's rate, levelled within a decibel of the others'
// level, and starts within 30 ms.
// The pack is Opus-coded and gives them back at the program's rate.
TEST_F(PreparedPackTest, EveryRecordingLevelledAndTrimmed) {
    ASSERT_EQ(pack.Count(), 1707u);
    EXPECT_TRUE(pack.IsCoded());
    EXPECT_EQ(pack.SampleRate(), 22050);
    double low = 0, high = -200, worstLead = 0;
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < pack.Count(); ++i) {
        const std::string name = pack.NameAt(i);
        ASSERT_TRUE(pack.Read(name, samples)) << name;
        const double level = ActiveLevelDb(samples.data(), samples.size(), 22050);
        const double leadMs = LeadMs(samples);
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

// A damaged pack, in both forms: what is whole is read, what is damaged is not, and nothing
// crashes.
enum class Form { Raw, Opus };

// The n-th syllable's data in the pack's bytes: its offset and size from the index.
std::pair<std::size_t, std::size_t> SyllableBytes(const std::string& pack, Form form,
                                                  std::size_t n) {
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(pack[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(pack[at + 1])) << 8 |
               static_cast<std::size_t>(static_cast<unsigned char>(pack[at + 2])) << 16 |
               static_cast<std::size_t>(static_cast<unsigned char>(pack[at + 3])) << 24;
    };
    if (form == Form::Raw) {
        const std::size_t entry = 24 + 20 * n;
        return {u32(entry + 8), 2 * u32(entry + 12)};
    }
    const std::size_t entry = 32 + 24 * n;
    return {u32(entry + 8), u32(entry + 12)};
}

// A voiced sound: a falling tone with its overtones, faded in and out.
std::vector<std::int16_t> Voiced(double seconds, double hz) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 22050;
        const double f = hz * (1 - 0.2 * t / seconds);
        const double fade = std::min({1.0, t / 0.01, (seconds - t) / 0.03});
        double v = 0;
        for (int k = 1; k <= 6; ++k) {
            v += std::sin(2 * M_PI * f * k * t) / k;
        }
        samples[i] = static_cast<std::int16_t>(6000 * fade * v);
    }
    return samples;
}

class DamagedPackTest : public ::testing::TestWithParam<Form> {
protected:
    test::TestDir dir;
    std::string path;
    std::vector<std::int16_t> first = Voiced(0.3, 220);
    std::vector<std::int16_t> second = Voiced(0.5, 330);

    void SetUp() override {
        path = dir.File("pack");
        const std::vector<PackEntry> entries{{"ma1", first}, {"xue2", second}};
        ASSERT_TRUE(GetParam() == Form::Raw ? WriteVoicePack(path, entries, 22050, -20)
                                            : WriteOpusVoicePack(path, entries, 22050, -20));
    }
    std::string Bytes() {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Rewrite(const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // What the pack gives for a syllable: the samples themselves, or for Opus the same sound.
    void ExpectSound(const std::vector<std::int16_t>& read,
                     const std::vector<std::int16_t>& written) {
        ASSERT_EQ(read.size(), written.size());
        if (GetParam() == Form::Raw) {
            EXPECT_EQ(read, written);
        } else {
            EXPECT_GT(test::Correlation(read, written, 2205, 0), 0.95);
        }
    }
};

TEST_P(DamagedPackTest, WholePackReadsBack) {
    VoicePack pack;
    ASSERT_TRUE(pack.Open(path));
    EXPECT_EQ(pack.IsCoded(), GetParam() == Form::Opus);
    EXPECT_EQ(pack.SampleRate(), 22050);
    EXPECT_EQ(pack.Count(), 2u);
    EXPECT_EQ(pack.NameAt(1), "xue2");
    std::vector<std::int16_t> samples;
    EXPECT_TRUE(pack.Read("ma1", samples));
    ExpectSound(samples, first);
    EXPECT_TRUE(pack.Read("xue2", samples));
    ExpectSound(samples, second);
    // Read again (from the syllables kept decoded): the same samples.
    std::vector<std::int16_t> again;
    EXPECT_TRUE(pack.Read("ma1", again));
    std::vector<std::int16_t> fresh;
    VoicePack other;
    ASSERT_TRUE(other.Open(path));
    EXPECT_TRUE(other.Read("ma1", fresh));
    EXPECT_EQ(again, fresh);
    EXPECT_FALSE(pack.Read("zhang3", samples));
    EXPECT_DOUBLE_EQ(pack.LevelDb(), -20);
    // Decoded ahead of its read: kept, and read as it would have been decoded then.
    VoicePack ahead;
    ASSERT_TRUE(ahead.Open(path));
    EXPECT_TRUE(ahead.Keep("xue2"));
    EXPECT_EQ(ahead.IsKept("xue2"), GetParam() == Form::Opus);
    EXPECT_FALSE(ahead.IsKept("ma1"));
    EXPECT_FALSE(ahead.Keep("zhang3"));
    std::vector<std::int16_t> kept;
    EXPECT_TRUE(ahead.Read("xue2", kept));
    EXPECT_TRUE(other.Read("xue2", fresh));
    EXPECT_EQ(kept, fresh);
}

// One flipped byte inside a syllable, or a pack cut short: that syllable is not read, the
// others are.
TEST_P(DamagedPackTest, TruncatedOrChangedSyllablesAreNotRead) {
    const std::string whole = Bytes();
    const auto [maAt, maSize] = SyllableBytes(whole, GetParam(), 0);
    const auto [xueAt, xueSize] = SyllableBytes(whole, GetParam(), 1);
    ASSERT_EQ(xueAt + xueSize, whole.size());
    std::string maFlipped = whole;
    maFlipped[maAt + maSize / 2] = static_cast<char>(maFlipped[maAt + maSize / 2] ^ 0x10);
    std::string xueFlipped = whole;
    xueFlipped[xueAt + xueSize - 1] = static_cast<char>(xueFlipped[xueAt + xueSize - 1] ^ 0x01);
    const struct {
        const char* what;
        std::string bytes;
        bool maWhole;
        bool xueWhole;
    } cases[] = {
        {"the end of xue2 cut off", whole.substr(0, whole.size() - 100), true, false},
        {"cut in the middle of ma1", whole.substr(0, maAt + maSize / 2), false, false},
        {"a byte inside ma1 flipped", maFlipped, false, true},
        {"the last byte of xue2 flipped", xueFlipped, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rewrite(c.bytes);
        VoicePack pack;
        ASSERT_TRUE(pack.Open(path));
        std::vector<std::int16_t> samples;
        EXPECT_EQ(pack.Read("ma1", samples), c.maWhole);
        if (c.maWhole) {
            ExpectSound(samples, first);
        } else {
            EXPECT_TRUE(samples.empty());
        }
        EXPECT_EQ(pack.Read("xue2", samples), c.xueWhole);
        if (c.xueWhole) {
            ExpectSound(samples, second);
        } else {
            EXPECT_TRUE(samples.empty());
        }
        // A damaged syllable is not decoded ahead either, and is never kept.
        if (GetParam() == Form::Opus) {
            EXPECT_EQ(pack.Keep("ma1"), c.maWhole);
            EXPECT_EQ(pack.IsKept("ma1"), c.maWhole);
            EXPECT_EQ(pack.Keep("xue2"), c.xueWhole);
        }
    }
}

TEST_P(DamagedPackTest, WhatIsNoPackDoesNotOpen) {
    const std::string whole = Bytes();
    std::string countTooLarge = whole;
    countTooLarge[11] = '\x7f';
    std::string otherMagic = whole;
    otherMagic[7] = '9';
    for (const std::string& damaged : {std::string(), whole.substr(0, 20), std::string(5000, 'x'),
                                       countTooLarge, whole.substr(0, 30), otherMagic}) {
        Rewrite(damaged);
        VoicePack pack;
        EXPECT_FALSE(pack.Open(path)) << damaged.size();
        EXPECT_FALSE(pack.IsOpen());
        std::vector<std::int16_t> samples;
        EXPECT_FALSE(pack.Read("ma1", samples));
    }
    VoicePack missing;
    EXPECT_FALSE(missing.Open(dir.File("none")));
    EXPECT_FALSE(missing.Open(dir.Path())); // a folder
}

INSTANTIATE_TEST_SUITE_P(Forms, DamagedPackTest, ::testing::Values(Form::Raw, Form::Opus),
                         [](const auto& info) {
                             return std::string(info.param == Form::Raw ? "Raw" : "Opus");
                         });

// A FIFO in the pack's place is no pack, and opening it does not wait for a writer.
TEST(VoicePackFifoTest, FifoIsNoPack) {
    test::TestDir dir;
    const std::string path = dir.File("voice.pack");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(test::RunInChild([&] {
                  VoicePack pack;
                  return !pack.Open(path) && !pack.IsOpen();
              }),
              test::ChildResult::True);
}

// Several threads reading the same and other syllables at once all get whole sounds.
TEST(VoicePackThreadsTest, ReadsFromManyThreadsAgree) {
    test::TestDir dir;
    const std::string path = dir.File("pack");
    std::vector<PackEntry> entries;
    // More syllables than the pack keeps decoded: the threads decode them again and again.
    for (int i = 0; i < 48; ++i) {
        entries.push_back({"s" + std::to_string(i), Voiced(0.2, 150 + 5 * i)});
    }
    ASSERT_TRUE(WriteOpusVoicePack(path, entries, 22050, -20));
    VoicePack pack;
    ASSERT_TRUE(pack.Open(path));
    std::vector<std::vector<std::int16_t>> expected(entries.size());
    {
        VoicePack alone;
        ASSERT_TRUE(alone.Open(path));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            ASSERT_TRUE(alone.Read(entries[i].name, expected[i]));
        }
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::int16_t> samples;
            for (int round = 0; round < 60; ++round) {
                const std::size_t i = static_cast<std::size_t>((round * (t + 1)) % 48);
                if (!pack.Read(entries[i].name, samples) || samples != expected[i]) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
