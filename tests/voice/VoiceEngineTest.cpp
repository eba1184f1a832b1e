// The speech engine's recorded voice: what a click and a text play, the voices offered, the
// fallback to espeak-ng, and the rate and volume acting on the recordings.
#include "AudioCapture.h"
#include "PackRecording.h"
#include "TestDir.h"

#include "app/Gbk.h"
#include "lessons/LessonText.h"
#include "library/BookLibrary.h"
#include "speech/EspeakLibrary.h"
#include "speech/RecordedVoice.h"
#include "speech/SpeechEngine.h"
#include "speech/StandardVoice.h"
#include "voice/Loudness.h"
#include "voice/NeutralTone.h"
#include "voice/Readings.h"
#include "voice/VoicePack.h"
#include "voice/WordJoin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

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

// A word: the recordings of its syllables as they are said together, joined into one sound
// by the cross-fade, then the silence after a text; espeak-ng reads what has no recording.
TEST_F(VoiceEngineTest, WordIsItsSyllablesJoinedWithTheirToneChanges) {
    ASSERT_TRUE(engine->SetRate(0));
    const struct {
        const char* word;
        std::vector<std::string> syllables;
        std::vector<std::string> played;
    } cases[] = {
        {"学习", {"xue2", "xi2"}, {"xue2", "xi2"}},
        {"你好", {"ni3", "hao3"}, {"ni2", "hao3"}},
        {"一个", {"yi1", "ge4"}, {"yi2", "ge4"}},
        {"不好", {"bu4", "hao3"}, {"bu4", "hao3"}},
        {"展览馆", {"zhan3", "lan3", "guan3"}, {"zhan2", "lan2", "guan3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<Pcm> recordings;
        for (const std::string& syllable : c.played) {
            recordings.push_back(Recording(syllable));
            ASSERT_FALSE(recordings.back().empty()) << syllable;
        }
        const Pcm joined = voice::JoinSyllables(recordings, kRate);
        const Pcm played = Play([&] { engine->SpeakWord(G(c.word), c.syllables); });
        EXPECT_TRUE(StartsWith(played, joined));
        EXPECT_EQ(CountLoud(played, joined.size()), 0u);
        EXPECT_GT(played.size(), joined.size() + kRate / 10);
    }
    // 妈妈 ma1 ma5: no recording of ma5; espeak-ng's, as a click on 妈 shown "ma" plays it,
    // is joined to the recording of ma1 like a recording.
    const Pcm ma = Recording("ma1");
    Pcm neutral = Click("妈", "ma");
    ASSERT_GT(neutral.size(), static_cast<std::size_t>(kRate / 6));
    neutral.resize(neutral.size() - kRate / 6);
    Pcm expected = voice::JoinSyllables({ma, neutral}, kRate);
    expected.resize(expected.size() + kRate / 6, 0);
    const Pcm mama = Play([&] { engine->SpeakWord(G("妈妈"), {"ma1", "ma5"}); });
    // The recording as it is, until the fade to espeak-ng's syllable.
    EXPECT_TRUE(StartsWith(mama, Pcm(ma.begin(), ma.begin() + kRate / 5)));
    EXPECT_TRUE(Similar(mama, expected)) << Describe(mama, expected);
    // A word book line whose syllables do not match its characters: read as a text.
    EXPECT_EQ(Play([&] { engine->SpeakWord(G("学习"), {"xue2"}); }),
              Play([&] { engine->Speak(G("学习")); }));
}

// How long a click's recording plays, known before it is heard (the word card waits for it):
// the recording's length at the rate; nothing for what espeak-ng reads.
TEST_F(VoiceEngineTest, RecordingLengthFollowsTheRate) {
    const Pcm xue = Recording("xue2");
    for (int rate : {0, -10, 10}) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(engine->SetRate(rate));
        // What a click plays before the silence after every text.
        const Pcm played = Click("学", "xué");
        ASSERT_GT(played.size(), static_cast<std::size_t>(kRate / 6));
        const double playedMs = 1000.0 * static_cast<double>(played.size() - kRate / 6) / kRate;
        const int lengthMs = engine->RecordingLengthMs(G("学"), G("xué"));
        EXPECT_NEAR(lengthMs, playedMs, 5);
        if (rate == 0) {
            EXPECT_EQ(lengthMs, static_cast<int>(xue.size() * 1000 / kRate));
        }
    }
    EXPECT_EQ(engine->RecordingLengthMs(G("的"), G("de")), 0);
    EXPECT_EQ(engine->RecordingLengthMs(G("学习"), G("xué")), 0);
    ASSERT_TRUE(engine->SelectVoice(G(kStandardChineseVoice)));
    EXPECT_EQ(engine->RecordingLengthMs(G("学"), G("xué")), 0);
}

// espeak-ng's Mandarin voice reads a word as its syllables with their tone changes in
// numbered pinyin; the Cantonese voice reads the word.
TEST_F(VoiceEngineTest, EspeakVoicesReadTheWord) {
    ASSERT_TRUE(engine->SelectVoice(G(kStandardChineseVoice)));
    ASSERT_TRUE(engine->SetRate(0));
    const Pcm word = Play([&] { engine->SpeakWord(G("小狗"), {"xiao3", "gou3"}); });
    const Pcm pinyin = Play([&] { engine->Speak("xiao2 gou3"); });
    EXPECT_TRUE(Similar(word, pinyin)) << Describe(word, pinyin);
    if (engine->SelectVoice(G("中文粤语"))) {
        const Pcm cantonese = Play([&] { engine->SpeakWord(G("小狗"), {"xiao3", "gou3"}); });
        const Pcm text = Play([&] { engine->Speak(G("小狗")); });
        EXPECT_TRUE(Similar(cantonese, text)) << Describe(cantonese, text);
    }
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

// A pack cut short (a copy that stopped half-way): what it still holds plays, what it lost
// is read by espeak-ng; no click is silent.
TEST_F(VoiceEngineTest, PackCutShortIsStillHeard) {
    TestDir dir;
    const std::string path = dir.File("voice.pack");
    ASSERT_TRUE(voice::WriteVoicePack(
        path, {{"mo1", Recording("mo1")}, {"xue2", Recording("xue2")}}, kRate, -20));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    SpeechEngine cut(std::make_unique<CaptureOutput>(capture), "", path);
    cut.Create();
    for (const char* character : {"摸", "学"}) {
        const std::size_t from = capture->Size();
        cut.SpeakCharacter(G(character), {});
        ASSERT_TRUE(cut.WaitUntilIdle(10000));
        EXPECT_GT(CountLoud(capture->Since(from)), 500u) << character;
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

// Every character a child can meet is heard, none silent and none louder or softer than the
// recordings by more than 3 dB: the library's characters with their book's pinyin, and every
// GB2312 character with its first reading. Before, 了 子 的 们 … (a neutral tone the
// recordings lack) played nothing with the recorded voice.
TEST_F(VoiceEngineTest, EveryCharacterIsHeardAtThePacksLevel) {
    voice::VoicePack pack;
    ASSERT_TRUE(pack.Open(KIVOLA_VOICE_PACK));
    ASSERT_TRUE(engine->SelectVoice(G(kHumanChineseVoice)));
    ASSERT_TRUE(engine->SetRate(0));
    struct Case {
        std::string character; // GBK
        std::string pinyin;    // GBK; empty: the first reading
    };
    std::map<std::string, std::vector<Case>> sets;
    const BookLibrary library = BookLibrary::Load(KIVOLA_LIBRARY_FILE);
    ASSERT_EQ(library.GetState(), BookLibrary::State::Loaded);
    for (const Book& book : library.Books()) {
        for (const std::string& lesson : book.lessons) {
            const std::vector<std::string> pinyin = LessonPinyinList(lesson);
            ASSERT_EQ(pinyin.size(), 10u);
            for (int i = 1; i <= 10; ++i) {
                sets["library"].push_back(
                    {LessonCharacter(lesson, i), pinyin[static_cast<std::size_t>(i - 1)]});
            }
        }
    }
    for (int row = 0xB0; row <= 0xF7; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            if (row == 0xD7 && cell > 0xF9) {
                continue; // the end of level 1 is unassigned
            }
            sets["GB2312"].push_back(
                {std::string{static_cast<char>(row), static_cast<char>(cell)}, ""});
        }
    }
    EXPECT_EQ(sets["library"].size(), 3500u);
    EXPECT_EQ(sets["GB2312"].size(), 6763u);
    for (const auto& [name, cases] : sets) {
        std::map<std::string, int> kinds;
        double worst = 0;
        std::string worstCharacter;
        int failures = 0;
        for (const Case& c : cases) {
            const std::string reading = engine->ReadingOf(c.character, c.pinyin);
            ++kinds[reading.substr(0, reading.find(':'))];
            const Pcm heard = Play([&] { engine->SpeakCharacter(c.character, c.pinyin); });
            const double level = voice::ActiveLevelDb(heard.data(), heard.size(), kRate);
            const double off = level - pack.LevelDb();
            if (std::abs(off) > std::abs(worst)) {
                worst = off;
                worstCharacter = gbk::ToUtf8(c.character) + " " + reading;
            }
            if ((CountLoud(heard) < 500 || std::abs(off) > 3.0) && ++failures <= 20) {
                ADD_FAILURE() << name << ": " << gbk::ToUtf8(c.character) << " " << reading << " "
                              << CountLoud(heard) << " loud samples, " << off << " dB";
            }
        }
        std::cout << name << ": " << cases.size() << " characters (";
        for (const auto& [kind, count] : kinds) {
            std::cout << count << " " << kind << " ";
        }
        std::cout << "), worst level " << worst << " dB from the pack's, " << worstCharacter
                  << std::endl;
    }
}

// A neutral syllable the recordings lack is made from the same speaker's recording in another
// tone: shorter, a little softer, at the pitch the tone before it sets (after the third tone
// highest, after the fourth lowest, alone a light fall), and it takes the next tone's
// recording when the first is damaged.
TEST_F(VoiceEngineTest, NeutralToneIsMadeFromTheSpeakersRecording) {
    ASSERT_TRUE(espeak::Initialize(""));
    RecordedVoice recorded;
    ASSERT_TRUE(recorded.Open(KIVOLA_VOICE_PACK, kRate, "sit/cmn-Latn-pinyin"));
    ASSERT_FALSE(recorded.Pack().Has("de5"));
    EXPECT_EQ(recorded.Describe("de5", ""), "neutral:de5 from de1");
    EXPECT_EQ(recorded.Describe("de2", ""), "recording:de2");
    EXPECT_EQ(engine->ReadingOf(G("的"), G("de")), "neutral:de5 from de1");
    const Pcm source = Recording("de1");
    const std::size_t sourceLength = voice::SoundingEnd(source.data(), source.size(), kRate) -
                                     voice::LeadingSilence(source.data(), source.size(), kRate);

    std::map<int, double> pitch;
    for (int before : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE("after tone " + std::to_string(before));
        const Pcm made = recorded.Syllable("de5", "的", before, 1.0, 175);
        ASSERT_GT(CountLoud(made), 500u);
        EXPECT_LT(made.size(), sourceLength * 7 / 10);
        const double level = voice::ActiveLevelDb(made.data(), made.size(), kRate);
        EXPECT_LT(level, recorded.Pack().LevelDb());
        EXPECT_GT(level, recorded.Pack().LevelDb() - 3);
        pitch[before] = voice::MedianPitch(made, kRate);
        ASSERT_GT(pitch[before], 0);
    }
    std::cout << "de5 pitch alone " << pitch[0] << " Hz, after tones 1-4 " << pitch[1] << " "
              << pitch[2] << " " << pitch[3] << " " << pitch[4] << std::endl;
    EXPECT_GT(pitch[3], pitch[2] * 1.1);
    EXPECT_GE(pitch[2], pitch[1]);
    EXPECT_GT(pitch[1], pitch[4] * 1.1);
    // Alone, the pitch falls from its first half to its second.
    const Pcm alone = recorded.Syllable("de5", "的", 0, 1.0, 175);
    const Pcm first(alone.begin(), alone.begin() + static_cast<std::ptrdiff_t>(alone.size() / 2));
    const Pcm second(alone.begin() + static_cast<std::ptrdiff_t>(alone.size() / 2), alone.end());
    EXPECT_GT(voice::MedianPitch(first, kRate), voice::MedianPitch(second, kRate) * 1.03);
    // The rate acts on it as on a recording.
    EXPECT_LT(recorded.Syllable("de5", "的", 0, 2.0, 300).size(), alone.size() * 6 / 10);

    // The tone before comes from the text: 他的 (ta1 de5) is 他 then de5 after the first tone.
    const Pcm text = Play([&] { engine->Speak(G("他的")); });
    const Pcm ta = Recording("ta1");
    ASSERT_TRUE(StartsWith(text, ta));
    const Pcm afterFirst = recorded.Syllable("de5", "的", 1, 1.0, 175);
    EXPECT_NE(Find(text, afterFirst), std::string::npos);

    // A damaged first choice (le4, the last in the pack, cut short): the next tone's
    // recording, as if the first were not there.
    TestDir dir;
    const auto pack = [&](const char* name, std::vector<voice::PackEntry> entries) {
        const std::string path = dir.File(name);
        EXPECT_TRUE(
            voice::WriteVoicePack(path, std::move(entries), kRate, recorded.Pack().LevelDb()));
        return path;
    };
    const std::string cut =
        pack("cut.pack",
             {{"a1", Recording("a1")}, {"le3", Recording("le3")}, {"le4", Recording("le4")}});
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 1000);
    const std::string without =
        pack("without.pack", {{"a1", Recording("a1")}, {"le3", Recording("le3")}});
    RecordedVoice damaged;
    ASSERT_TRUE(damaged.Open(cut, kRate, "sit/cmn-Latn-pinyin"));
    EXPECT_EQ(damaged.Describe("le5", ""), "neutral:le5 from le4");
    RecordedVoice lacking;
    ASSERT_TRUE(lacking.Open(without, kRate, "sit/cmn-Latn-pinyin"));
    const Pcm le = damaged.Syllable("le5", "了", 0, 1.0, 175);
    EXPECT_GT(CountLoud(le), 500u);
    EXPECT_EQ(le, lacking.Syllable("le5", "了", 0, 1.0, 175));
}

} // namespace

// The board's syllables are decoded ahead of their clicks, and a word's while its character is
// heard: the recordings then hold them decoded (for a missing neutral tone, its source), and
// each click and word plays exactly what it plays when decoded at the click.
TEST_F(VoiceEngineTest, SyllablesDecodedAheadPlayAsDecodedAtTheClick) {
    ASSERT_TRUE(espeak::Initialize(""));
    RecordedVoice recorded;
    ASSERT_TRUE(recorded.Open(KIVOLA_VOICE_PACK, kRate, "sit/cmn-Latn-pinyin"));
    ASSERT_TRUE(recorded.Pack().IsCoded());
    for (const auto& [syllable, kept] : std::vector<std::pair<std::string, std::string>>{
             {"xue2", "xue2"}, {"de5", "de1"}, {"", ""}, {"qqq9", ""}}) {
        SCOPED_TRACE(syllable);
        recorded.Prepare(syllable);
        if (!kept.empty()) {
            EXPECT_TRUE(recorded.Pack().IsKept(kept));
        }
    }

    const std::vector<std::pair<std::string, std::string>> board{
        {G("学"), G("xué")}, {G("的"), G("de")}, {G("长"), G("zhǎng")}, {G("A"), ""}};
    const auto clicks = [&] {
        Pcm heard;
        for (const auto& [character, pinyin] : board) {
            const Pcm one = Play([&] { engine->SpeakCharacter(character, pinyin); });
            heard.insert(heard.end(), one.begin(), one.end());
        }
        const Pcm word = Play([&] { engine->SpeakWord(G("宝宝"), {"bao3", "bao3"}); });
        heard.insert(heard.end(), word.begin(), word.end());
        return heard;
    };
    const Pcm atTheClick = clicks();
    engine = std::make_unique<SpeechEngine>(std::make_unique<CaptureOutput>(capture), "",
                                            KIVOLA_VOICE_PACK);
    engine->Create();
    engine->PrepareCharacters(board);
    engine->PrepareWord(G("宝宝"), {"bao3", "bao3"});
    EXPECT_TRUE(engine->WaitUntilPrepared(10000));
    EXPECT_EQ(clicks(), atTheClick);
}
