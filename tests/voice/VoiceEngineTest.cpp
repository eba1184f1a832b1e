// The speech engine's recorded voice: what a click and a text play, the voices offered, the
// fallback to espeak-ng, and the rate and volume acting on the recordings.
#include "AudioCapture.h"
#include "PackRecording.h"
#include "TestDir.h"

#include "app/Gbk.h"
#include "lessons/LessonText.h"
#include "speech/SpeechEngine.h"
#include "speech/StandardVoice.h"
#include "voice/Loudness.h"
#include "voice/Readings.h"
#include "voice/VoicePack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>

using namespace kivola;
using namespace kivola::test;

namespace {

constexpr int kRate = 22050;

Pcm Recording(const std::string& syllable) {
    return PackRecording(KIVOLA_VOICE_PACK, syllable);
}

// Whether pcm starts with part (sample for sample).
bool StartsWith(const Pcm& pcm, const Pcm& part) {
    return !part.empty() && pcm.size() >= part.size() &&
           std::equal(part.begin(), part.end(), pcm.begin());
}

// Where part occurs in pcm, or npos.
std::size_t Find(const Pcm& pcm, const Pcm& part) {
    const auto at = std::search(pcm.begin(), pcm.end(), part.begin(), part.end());
    return at == pcm.end() ? std::string::npos : static_cast<std::size_t>(at - pcm.begin());
}

// The tone espeak-ng gives the first syllable of its phonemes: 1-4, 5 for the neutral tone.
int ToneOfPhonemes(const std::string& phonemes) {
    const std::pair<const char*, int> tones[] = {
        {"214", 3}, {"55", 1}, {"35", 2}, {"51", 4}, {"11", 5}};
    std::size_t best = std::string::npos;
    int tone = 0;
    for (const auto& [digits, t] : tones) {
        const std::size_t at = phonemes.find(digits);
        if (at < best) {
            best = at;
            tone = t;
        }
    }
    return tone;
}

// The pitch (Hz) of a 60 ms window at the middle of pcm's loudest stretch, by
// autocorrelation over 70..500 Hz.
double PitchAtMiddle(const Pcm& pcm) {
    const std::vector<Sound> sounds = SplitIntoSounds(pcm, kRate / 10);
    if (sounds.empty()) {
        return 0;
    }
    const std::size_t middle = (sounds[0].first + sounds[0].last) / 2;
    const std::size_t window = kRate * 60 / 1000;
    const std::size_t start = middle - window / 2;
    double bestScore = 0;
    int bestLag = 0;
    for (int lag = kRate / 500; lag <= kRate / 70; ++lag) {
        double sum = 0, a = 0, b = 0;
        for (std::size_t i = start; i < start + window; ++i) {
            const double x = pcm[i];
            const double y = pcm[i + static_cast<std::size_t>(lag)];
            sum += x * y;
            a += x * x;
            b += y * y;
        }
        const double score = sum / std::sqrt(a * b + 1);
        if (score > bestScore * 1.05) { // the first strong peak, not its multiples
            bestScore = score;
            bestLag = lag;
        }
    }
    return bestLag > 0 ? static_cast<double>(kRate) / bestLag : 0;
}

class VoiceEngineTest : public ::testing::Test {
protected:
    std::shared_ptr<Capture> capture = std::make_shared<Capture>();
    std::unique_ptr<SpeechEngine> engine;

    void SetUp() override {
        engine = std::make_unique<SpeechEngine>(std::make_unique<CaptureOutput>(capture), "",
                                                KIVOLA_VOICE_PACK);
        engine->Create();
        ASSERT_FALSE(engine->ListVoices().empty());
    }

    // What one call plays, from the first sample written on.
    template <typename Call> Pcm Play(Call call) {
        const std::size_t from = capture->Size();
        call();
        EXPECT_TRUE(engine->WaitUntilIdle(10000));
        return capture->Since(from);
    }
    Pcm Click(const char* character, const char* pinyin) {
        return Play([&] { engine->SpeakCharacter(G(character), G(pinyin)); });
    }
};

TEST_F(VoiceEngineTest, RecordedVoiceIsListedFirstAndIsTheStandard) {
    const std::vector<std::string> voices = engine->ListVoices();
    ASSERT_GE(voices.size(), 2u);
    EXPECT_EQ(voices[0], G(kHumanChineseVoice));
    EXPECT_EQ(voices[1], G(kStandardChineseVoice));
    EXPECT_STREQ(StandardChineseVoice(), kHumanChineseVoice);
}

// Without the recordings, or with a file that is no pack, the engine offers espeak-ng's
// voices as before and its Mandarin voice is the standard one.
TEST_F(VoiceEngineTest, WithoutRecordingsEspeakMandarinIsTheStandard) {
    TestDir dir;
    std::ofstream(dir.File("broken.pack")) << "KVPACK01 and nothing more";
    for (const std::string& path : {dir.File("none.pack"), dir.File("broken.pack")}) {
        SpeechEngine other(std::make_unique<CaptureOutput>(capture), "", path);
        other.Create();
        const std::vector<std::string> voices = other.ListVoices();
        ASSERT_FALSE(voices.empty());
        EXPECT_EQ(voices[0], G(kStandardChineseVoice));
        EXPECT_EQ(std::count(voices.begin(), voices.end(), G(kHumanChineseVoice)), 0);
        EXPECT_STREQ(StandardChineseVoice(), kStandardChineseVoice);
        // Speech goes on with espeak-ng.
        const std::size_t from = capture->Size();
        other.SpeakCharacter(G("学"), G("xué"));
        EXPECT_TRUE(other.WaitUntilIdle(10000));
        EXPECT_GT(CountLoud(capture->Since(from)), 1000u);
    }
}

// Every character of the greeting and the lessons with its lesson pinyin: the recorded voice
// plays that syllable's recording; espeak-ng's Mandarin voices read it as numbered pinyin with
// the lesson's tone; the Cantonese voice reads the character.
TEST_F(VoiceEngineTest, LessonCharactersAreReadAsTheirPinyinShows) {
    voice::VoicePack pack;
    ASSERT_TRUE(pack.Open(KIVOLA_VOICE_PACK));
    int recorded = 0;
    int characters = 0;
    for (int n = 0; n <= kLessonCount; ++n) {
        const std::string& lesson = n == 0 ? GreetingLesson() : BuiltInLesson(n);
        const std::vector<std::string> pinyin = LessonPinyinList(lesson);
        ASSERT_EQ(pinyin.size(), 10u);
        for (int i = 1; i <= 10; ++i) {
            const std::string character = LessonCharacter(lesson, i);
            const std::string shown = pinyin[static_cast<std::size_t>(i - 1)];
            const std::string syllable = voice::NumberedPinyinGbk(shown);
            SCOPED_TRACE(gbk::ToUtf8(character) + " " + gbk::ToUtf8(shown) + " " + syllable);
            ASSERT_FALSE(syllable.empty());
            ++characters;
            ASSERT_TRUE(engine->SelectVoice(G(kHumanChineseVoice)));
            if (pack.Has(syllable)) {
                ++recorded;
                EXPECT_EQ(engine->ReadingOf(character, shown), "recording:" + syllable);
            } else {
                EXPECT_EQ(engine->ReadingOf(character, shown), "espeak:" + syllable);
            }
            for (const char* name : {kStandardChineseVoice, "中文普通话（女声）"}) {
                ASSERT_TRUE(engine->SelectVoice(G(name)));
                EXPECT_EQ(engine->ReadingOf(character, shown), "espeak:" + syllable);
                EXPECT_EQ(ToneOfPhonemes(engine->Phonemes(syllable)), syllable.back() - '0')
                    << engine->Phonemes(syllable);
            }
            if (engine->SelectVoice(G("中文粤语"))) {
                EXPECT_EQ(engine->ReadingOf(character, shown), "espeak:" + gbk::ToUtf8(character));
            }
        }
    }
    EXPECT_EQ(characters, 110);
    std::cout << recorded << " of " << characters << " lesson characters have a recording"
              << std::endl;
}

// The polyphones: two pinyins of one character play two recordings, each its own.
TEST_F(VoiceEngineTest, EachReadingOfAPolyphonePlaysItsRecording) {
    const struct {
        const char* character;
        const char* pinyin;
        const char* syllable;
    } cases[] = {
        {"长", "chánɡ", "chang2"}, {"长", "zhǎnɡ", "zhang3"}, {"乐", "lè", "le4"},
        {"乐", "yuè", "yue4"},     {"还", "huán", "huan2"},   {"行", "hánɡ", "hang2"},
        {"重", "chónɡ", "chong2"}, {"觉", "jiào", "jiao4"},   {"了", "liǎo", "liao3"},
        {"的", "dì", "di4"},       {"长", "", "zhang3"},      {"长", "<i>x</i>", "zhang3"}};
    ASSERT_TRUE(engine->SetRate(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " " + c.pinyin);
        const Pcm recording = Recording(c.syllable);
        ASSERT_FALSE(recording.empty());
        const Pcm played = Click(c.character, c.pinyin);
        EXPECT_TRUE(StartsWith(played, recording));
        // Then silence, so that a sound server plays it to the end.
        EXPECT_EQ(CountLoud(played, recording.size()), 0u);
    }
}

// A text: each Chinese character by its most common reading with a short gap between them;
// what is not Chinese is not read; a syllable without a recording comes from espeak-ng at
// the recordings' level.
TEST_F(VoiceEngineTest, TextIsReadSyllableBySyllable) {
    ASSERT_TRUE(engine->SetRate(0));
    const Pcm xue = Recording("xue2");
    const Pcm xi = Recording("xi2");
    const Pcm both = Play([&] { engine->Speak(G("学习")); });
    ASSERT_TRUE(StartsWith(both, xue));
    const std::size_t second = Find(both, xi);
    ASSERT_NE(second, std::string::npos);
    const double gapMs = 1000.0 * static_cast<double>(second - xue.size()) / kRate;
    EXPECT_GE(gapMs, 40);
    EXPECT_LE(gapMs, 150);

    EXPECT_EQ(Play([&] { engine->Speak(G("a!学 ok。")); }), Play([&] { engine->Speak(G("学")); }));
    EXPECT_TRUE(Play([&] { engine->Speak(G("hello, 123")); }).empty());

    // 的 is read de5 most often: no recording has the neutral tone of de.
    voice::VoicePack pack;
    ASSERT_TRUE(pack.Open(KIVOLA_VOICE_PACK));
    ASSERT_FALSE(pack.Has("de5"));
    const Pcm de = Play([&] { engine->Speak(G("的")); });
    ASSERT_GT(CountLoud(de), 500u);
    EXPECT_NEAR(voice::ActiveLevelDb(de.data(), de.size(), kRate), pack.LevelDb(), 2.0);
}

// A recording whose samples are damaged is read by espeak-ng instead, never played.
TEST_F(VoiceEngineTest, DamagedRecordingFallsBackToEspeak) {
    TestDir dir;
    const std::string path = dir.File("voice.pack");
    const Pcm noise(kRate / 2, 20000);
    ASSERT_TRUE(voice::WriteVoicePack(path, {{"ma1", noise}, {"xue2", noise}}, kRate, -20));
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-10, std::ios::end); // in xue2
        file.put('\x55');
        file.seekp(64 + 10); // in ma1, the first after the header and the index
        file.put('\x55');
    }
    SpeechEngine damaged(std::make_unique<CaptureOutput>(capture), "", path);
    damaged.Create();
    ASSERT_EQ(damaged.ListVoices()[0], G(kHumanChineseVoice));
    for (const char* pinyin : {"mā", "xué"}) {
        const std::size_t from = capture->Size();
        damaged.SpeakCharacter(G(pinyin[0] == 'm' ? "妈" : "学"), G(pinyin));
        ASSERT_TRUE(damaged.WaitUntilIdle(10000));
        const Pcm heard = capture->Since(from);
        EXPECT_GT(CountLoud(heard), 500u) << pinyin;
        EXPECT_EQ(Find(heard, Pcm(100, 20000)), std::string::npos) << pinyin;
    }
}

// The Opus pack with one byte flipped inside one syllable's data: that syllable is read by
// espeak-ng, the other plays its recording as decoded.
TEST_F(VoiceEngineTest, DamagedOpusSyllableFallsBackTheOtherPlays) {
    TestDir dir;
    const std::string path = dir.File("voice.pack");
    ASSERT_TRUE(voice::WriteOpusVoicePack(
        path, {{"ma1", Recording("ma1")}, {"xue2", Recording("xue2")}}, kRate, -20));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // ma1's entry is the first after the 32 bytes of the header: its offset, then its size.
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        }
        return static_cast<std::size_t>(v);
    };
    const std::size_t middle = u32(32 + 8) + u32(32 + 12) / 2;
    bytes[middle] = static_cast<char>(bytes[middle] ^ 0x20);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    const Pcm xue = PackRecording(path, "xue2");
    ASSERT_FALSE(xue.empty());
    ASSERT_TRUE(PackRecording(path, "ma1").empty());
    SpeechEngine damaged(std::make_unique<CaptureOutput>(capture), "", path);
    damaged.Create();
    ASSERT_EQ(damaged.ListVoices()[0], G(kHumanChineseVoice));
    ASSERT_TRUE(damaged.SetRate(0));
    const auto click = [&](const char* character, const char* pinyin) {
        const std::size_t from = capture->Size();
        damaged.SpeakCharacter(G(character), G(pinyin));
        EXPECT_TRUE(damaged.WaitUntilIdle(10000));
        return capture->Since(from);
    };
    const Pcm ma = click("妈", "mā");
    EXPECT_GT(CountLoud(ma), 500u);
    EXPECT_LT(Correlation(ma, Recording("ma1"), kRate / 10, 200), 0.5);
    EXPECT_TRUE(StartsWith(click("学", "xué"), xue));
}

// The rate: each step from -10 to 10 is faster than the one before, and a held vowel keeps
// its pitch within a semitone. The volume scales the recording.
TEST_F(VoiceEngineTest, RateChangesSpeedNotPitchAndVolumeScales) {
    const Pcm plain = Recording("a1");
    const double pitch = PitchAtMiddle(plain);
    ASSERT_GT(pitch, 70);
    double lastLength = 1e9;
    std::string lengths;
    for (int rate = -10; rate <= 10; ++rate) {
        ASSERT_TRUE(engine->SetRate(rate));
        const Pcm played = Click("啊", "ā");
        const std::vector<Sound> sounds = SplitIntoSounds(played, kRate / 10);
        ASSERT_FALSE(sounds.empty());
        const double length = static_cast<double>(sounds.back().last - sounds.front().first);
        lengths += std::to_string(static_cast<int>(length * 1000 / kRate)) + " ";
        EXPECT_LT(length, lastLength) << "rate " << rate;
        lastLength = length;
        if (rate % 5 == 0) {
            const double semitones = 12 * std::log2(PitchAtMiddle(played) / pitch);
            EXPECT_LT(std::abs(semitones), 1.0) << "rate " << rate;
        }
    }
    std::cout << "ms of ā from rate -10 to 10: " << lengths << std::endl;

    ASSERT_TRUE(engine->SetRate(0));
    ASSERT_TRUE(engine->SetVolume(50));
    const Pcm half = Click("啊", "ā");
    ASSERT_GE(half.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); i += 97) {
        EXPECT_EQ(half[i], static_cast<std::int16_t>(plain[i] * 50 / 100)) << i;
    }
}

// Stop silences the recorded voice at once: what is queued is dropped.
TEST_F(VoiceEngineTest, StopDropsEverythingQueued) {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += G("学习汉字");
    }
    const int discards = capture->Discards();
    engine->Speak(text);
    engine->Stop();
    ASSERT_TRUE(engine->WaitUntilIdle(10000));
    EXPECT_GT(capture->Discards(), discards);
    EXPECT_LT(capture->Last().size(),
              static_cast<std::size_t>(kRate)); // at most the syllable under way
}

} // namespace
