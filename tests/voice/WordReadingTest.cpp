// A word read from its syllables: the tones that change beside their neighbours, and the
// syllables joined into one sound.
#include "voice/ToneSandhi.h"
#include "voice/WordJoin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace kivola::voice;

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

TEST(ToneSandhiTest, WordsAreSaidWithTheirToneChanges) {
    const struct {
        const char* word;
        const char* syllables;
        const char* spoken;
    } cases[] = {
        // A third tone before a third tone.
        {"你好", "ni3 hao3", "ni2 hao3"},
        {"小狗", "xiao3 gou3", "xiao2 gou3"},
        {"水果", "shui3 guo3", "shui2 guo3"},
        {"展览馆", "zhan3 lan3 guan3", "zhan2 lan2 guan3"},
        {"好看", "hao3 kan4", "hao3 kan4"},
        {"老师", "lao3 shi1", "lao3 shi1"},
        // Before a neutral tone the third stays as the word gives it.
        {"姐姐", "jie3 jie5", "jie3 jie5"},
        {"妈妈", "ma1 ma5", "ma1 ma5"},
        // 一 before its neighbour.
        {"一个", "yi1 ge4", "yi2 ge4"},
        {"一样", "yi1 yang4", "yi2 yang4"},
        {"一天", "yi1 tian1", "yi4 tian1"},
        {"一直", "yi1 zhi2", "yi4 zhi2"},
        {"一起", "yi1 qi3", "yi4 qi3"},
        {"一百", "yi1 bai3", "yi4 bai3"},
        // The word book may already give the changed tone: the neighbour decides.
        {"一定", "yi2 ding4", "yi2 ding4"},
        {"一点", "yi2 dian3", "yi4 dian3"},
        // 一 that counts or names an order keeps its own tone.
        {"第一", "di4 yi1", "di4 yi1"},
        {"第一天", "di4 yi1 tian1", "di4 yi1 tian1"},
        {"一月", "yi1 yue4", "yi1 yue4"},
        {"十一月", "shi2 yi1 yue4", "shi2 yi1 yue4"},
        {"星期一", "xing1 qi1 yi1", "xing1 qi1 yi1"},
        {"统一", "tong3 yi1", "tong3 yi1"},
        // 不 before a fourth tone.
        {"不是", "bu4 shi4", "bu2 shi4"},
        {"不要", "bu4 yao4", "bu2 yao4"},
        {"不好", "bu4 hao3", "bu4 hao3"},
        {"不来", "bu4 lai2", "bu4 lai2"},
        {"不吃", "bu4 chi1", "bu4 chi1"},
        {"对不起", "dui4 bu5 qi3", "dui4 bu5 qi3"},
        // Other characters read yi or bu keep their tones.
        {"医院", "yi1 yuan4", "yi1 yuan4"},
        {"部分", "bu4 fen4", "bu4 fen4"},
        {"衣服", "yi1 fu5", "yi1 fu5"},
        // Syllables without a tone stay, and change no neighbour.
        {"你好", "ni hao3", "ni hao3"},
        {"一个", "yi1 ge", "yi1 ge"},
        // A word that does not hold a character per syllable: only the third tones change.
        {"一", "yi1 ge4", "yi1 ge4"},
        {"好", "ni3 hao3", "ni2 hao3"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.syllables);
        EXPECT_EQ(Joined(SpokenSyllables(c.word, Words(c.syllables))), c.spoken);
    }
}

constexpr int kRate = 22050;
constexpr std::size_t kFade = kRate * kWordCrossFadeMs / 1000;

// A syllable: a steady tone of sounding samples (whole 5 ms frames of 110, so that its last
// sound ends where it does), then quiet samples of silence, or of a murmur at floor.
std::vector<std::int16_t> Syllable(std::size_t sounding, int amplitude, std::size_t quiet = 0,
                                   int floor = 0) {
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < sounding + quiet; ++i) {
        const int level = i < sounding ? amplitude : floor;
        samples.push_back(static_cast<std::int16_t>(level * std::sin(i * 0.3)));
    }
    return samples;
}

// The longest run of samples no louder than 100.
std::size_t LongestQuiet(const std::vector<std::int16_t>& samples) {
    std::size_t longest = 0, run = 0;
    for (std::int16_t s : samples) {
        run = std::abs(s) <= 100 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Two syllables overlap by the cross-fade: the first's start and the second's end are kept
// sample for sample, and in the middle of the overlap each is heard at half its level.
TEST(WordJoinTest, SyllablesOverlapByTheCrossFade) {
    const std::vector<std::int16_t> a(kRate / 4, 10000);
    const std::vector<std::int16_t> b(kRate / 5, -6000);
    const std::vector<std::int16_t> joined = JoinSyllables({a, b}, kRate);
    ASSERT_EQ(joined.size(), a.size() + b.size() - kFade);
    const std::size_t start = a.size() - kFade;
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<long>(start), joined.begin()));
    EXPECT_TRUE(std::equal(b.begin() + static_cast<long>(kFade), b.end(),
                           joined.begin() + static_cast<long>(a.size())));
    EXPECT_NEAR(joined[start + kFade / 2], (10000 - 6000) / 2, 200);
    // The fade moves steadily from the one to the other.
    for (std::size_t k = start; k + 1 < a.size(); ++k) {
        EXPECT_GE(joined[k], joined[k + 1]) << k - start;
    }
    EXPECT_GT(joined[start], 9500);
    EXPECT_LT(joined[a.size() - 1], -5500);
}

// A synthesised syllable trails a long silence, a recorded one a murmur of breath and room
// 40 dB down: neither is a pause inside the word. The last syllable keeps its own end.
TEST(WordJoinTest, TrailingQuietIsNoPauseInTheWord) {
    for (int floor : {0, 80}) {
        SCOPED_TRACE(floor);
        const std::vector<std::vector<std::int16_t>> syllables = {Syllable(6600, 8000, 5500, floor),
                                                                  Syllable(5500, 8000, 4400)};
        const std::vector<std::int16_t> joined = JoinSyllables(syllables, kRate);
        ASSERT_EQ(joined.size(), (6600 + kFade) + (5500 + 4400) - kFade);
        EXPECT_LT(LongestQuiet({joined.begin(), joined.end() - 4400}), kFade);
        EXPECT_EQ(LongestQuiet(joined), 4400u);
    }
    // A syllable that only fades by 20 dB is still sounding: it is kept whole.
    const std::vector<std::int16_t> soft = Syllable(6600, 8000, 2200, 800);
    EXPECT_EQ(JoinSyllables({soft, Syllable(1100, 8000)}, kRate).size(),
              soft.size() + 1100 - kFade);
}

TEST(WordJoinTest, EdgeCases) {
    const std::vector<std::int16_t> one = Syllable(4400, 5000, 2200);
    // One syllable, or one between empty ones, comes back as it is.
    EXPECT_EQ(JoinSyllables({one}, kRate), one);
    EXPECT_EQ(JoinSyllables({{}, one, {}}, kRate), one);
    EXPECT_TRUE(JoinSyllables({}, kRate).empty());
    EXPECT_TRUE(JoinSyllables({{}, {}}, kRate).empty());
    // Syllables shorter than the cross-fade still join, each one whole where it can be.
    const std::vector<std::int16_t> tiny(10, 3000);
    EXPECT_EQ(JoinSyllables({tiny, tiny}, kRate).size(), 10u);
    // No cross-fade: the syllables end to end, each cut at its last sound.
    const std::vector<std::int16_t> plain = JoinSyllables({one, one}, kRate, 0);
    EXPECT_EQ(plain.size(), 4400 + one.size());
}

} // namespace
