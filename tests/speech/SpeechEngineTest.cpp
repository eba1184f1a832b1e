// The speech engine against real espeak-ng synthesis, captured in memory.
#include "speech/SpeechEngine.h"
#include "AudioCapture.h"
#include "app/Gbk.h"
#include "lessons/LessonText.h"
#include "speech/StandardVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace kivola {
namespace {

using test::Capture;
using test::CaptureOutput;
using test::Pcm;
using test::Peak;

// espeak-ng adds a little random flutter, so two syntheses of the same text differ in a
// few samples: compare length and peak with a small tolerance.
::testing::AssertionResult Similar(const Pcm& a, const Pcm& b) {
    double sizeRatio = static_cast<double>(a.size()) / std::max<std::size_t>(b.size(), 1);
    double peakRatio = static_cast<double>(Peak(a)) / std::max(Peak(b), 1);
    if (sizeRatio > 0.99 && sizeRatio < 1.01 && peakRatio > 0.9 && peakRatio < 1.1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size()
                                         << ", peaks " << Peak(a) << " and " << Peak(b);
}

const std::string kMandarin = kStandardChineseVoice;
const std::string kFemaleMandarin = "中文普通话（女声）";
const std::string kCantonese = "中文粤语";

// The speaking pitch of pcm in hertz: the median over its voiced stretches of the lag of
// strongest autocorrelation between 60 and 500 Hz.
double Pitch(const Pcm& pcm, int rate) {
    constexpr std::size_t kWindow = 1024;
    std::vector<double> pitches;
    for (std::size_t at = 0; at + kWindow < pcm.size(); at += kWindow / 2) {
        double energy = 0;
        for (std::size_t i = 0; i < kWindow; ++i) {
            energy += double(pcm[at + i]) * pcm[at + i];
        }
        if (energy / kWindow < 1e6) {
            continue; // silence or a consonant
        }
        std::size_t bestLag = 0;
        double best = 0;
        for (std::size_t lag = static_cast<std::size_t>(rate / 500);
             lag < static_cast<std::size_t>(rate / 60); ++lag) {
            double sum = 0;
            for (std::size_t i = 0; i + lag < kWindow; ++i) {
                sum += double(pcm[at + i]) * pcm[at + i + lag];
            }
            if (sum > best) {
                best = sum;
                bestLag = lag;
            }
        }
        if (bestLag > 0) {
            pitches.push_back(double(rate) / double(bestLag));
        }
    }
    if (pitches.empty()) {
        return 0;
    }
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

// A long text: many seconds of speech, so a Stop lands in the middle of it.
std::string LongText() {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += G("学习汉字，天天向上。");
    }
    return text;
}

class SpeechEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture = std::make_shared<Capture>();
        engine = std::make_unique<SpeechEngine>(std::make_unique<CaptureOutput>(capture));
        engine->Create();
        ASSERT_FALSE(engine->ListVoices().empty());
    }

    // Speaks text after Stop, as every caller does, and returns its whole PCM.
    Pcm SpeakAll(const std::string& text) {
        engine->Stop();
        std::size_t from = capture->Size();
        EXPECT_TRUE(engine->Speak(text));
        EXPECT_TRUE(engine->WaitUntilIdle(10000));
        return capture->Since(from);
    }

    std::shared_ptr<Capture> capture;
    std::unique_ptr<SpeechEngine> engine;
};

// Our own voices with Chinese names, the Mandarin voice that reads characters first; never
// espeak-ng's Mandarin that spells through English, nor languages that cannot read Chinese.
TEST_F(SpeechEngineTest, ListsTheChineseVoicesMandarinFirst) {
    const std::vector<std::string> expected = {G(kMandarin), G(kFemaleMandarin), G(kCantonese)};
    EXPECT_EQ(engine->ListVoices(), expected);
}

// espeak-ng ends a text with a little more silence after another voice was loaded: the same
// speech is told by its loud samples.
::testing::AssertionResult SameSpeech(const Pcm& a, const Pcm& b) {
    const double loud = double(test::CountLoud(a)) / std::max<std::size_t>(test::CountLoud(b), 1);
    const double peak = static_cast<double>(Peak(a)) / std::max(Peak(b), 1);
    if (loud > 0.98 && loud < 1.02 && peak > 0.9 && peak < 1.1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "loud samples " << test::CountLoud(a) << " and " << test::CountLoud(b) << ", peaks "
           << Peak(a) << " and " << Peak(b);
}

TEST_F(SpeechEngineTest, CreateMakesMandarinCurrent) {
    Pcm byDefault = SpeakAll(G("学习"));
    EXPECT_EQ(engine->Phonemes(G("学")), "S;'yE35_|");
    for (const std::string& other : {kFemaleMandarin, kCantonese}) {
        SCOPED_TRACE(other);
        ASSERT_TRUE(engine->SelectVoice(G(other)));
        EXPECT_FALSE(SameSpeech(SpeakAll(G("学习")), byDefault));
    }
    ASSERT_TRUE(engine->SelectVoice(G(kMandarin)));
    EXPECT_TRUE(SameSpeech(SpeakAll(G("学习")), byDefault));
    EXPECT_EQ(engine->Phonemes(G("学")), "S;'yE35_|");
}

// The woman's voice is a timbre of the same Mandarin: the same phonemes, clearly higher.
TEST_F(SpeechEngineTest, FemaleVoiceReadsTheSameMandarinHigher) {
    const Pcm man = SpeakAll(G("学习汉字"));
    const std::string phonemes = engine->Phonemes(G("学习汉字"));
    ASSERT_TRUE(engine->SelectVoice(G(kFemaleMandarin)));
    const Pcm woman = SpeakAll(G("学习汉字"));
    EXPECT_EQ(engine->Phonemes(G("学习汉字")), phonemes);
    const double low = Pitch(man, capture->sampleRate);
    const double high = Pitch(woman, capture->sampleRate);
    EXPECT_GT(low, 60);
    EXPECT_GT(high, 1.5 * low) << "pitches " << low << " and " << high << " Hz";
}

TEST_F(SpeechEngineTest, CantoneseReadsCharactersInCantonese) {
    ASSERT_TRUE(engine->SelectVoice(G(kCantonese)));
    EXPECT_EQ(engine->Phonemes(G("学")), "h'o6k_|");
}

TEST_F(SpeechEngineTest, OneCharacterGivesAudibleSpeechOfPlausibleLength) {
    Pcm pcm = SpeakAll(G("学"));
    ASSERT_GT(capture->sampleRate, 0);
    double seconds = static_cast<double>(pcm.size()) / capture->sampleRate;
    EXPECT_GT(seconds, 0.15);
    EXPECT_LT(seconds, 2.0);
    EXPECT_GT(Peak(pcm), 2000);
}

TEST_F(SpeechEngineTest, SpeakReturnsBeforeTheSpeechIsSynthesised) {
    engine->Stop();
    std::size_t before = capture->Size();
    engine->Speak(LongText());
    // A long text takes far longer to synthesise than Speak takes to queue it.
    EXPECT_LT(capture->Size() - before, static_cast<std::size_t>(22050 * 5));
    engine->Stop();
}

TEST_F(SpeechEngineTest, SlowestRateGivesAtLeastTwiceTheSamplesOfFastest) {
    ASSERT_TRUE(engine->SetRate(-10));
    Pcm slow = SpeakAll(G("学习"));
    ASSERT_TRUE(engine->SetRate(0));
    Pcm normal = SpeakAll(G("学习"));
    ASSERT_TRUE(engine->SetRate(10));
    Pcm fast = SpeakAll(G("学习"));
    EXPECT_GE(slow.size(), 2 * fast.size());
    EXPECT_GT(slow.size(), normal.size());
    EXPECT_GT(normal.size(), fast.size());
}

// Every step of the scale changes the speed: one text takes strictly less time from -10 to 10.
TEST_F(SpeechEngineTest, EveryRateStepIsFasterThanTheOneBelow) {
    const std::string text = G("学习汉字，天天向上。");
    std::vector<std::size_t> sizes;
    std::string table;
    for (int rate = -10; rate <= 10; ++rate) {
        ASSERT_TRUE(engine->SetRate(rate));
        sizes.push_back(SpeakAll(text).size());
        table += std::to_string(rate) + ":" + std::to_string(sizes.back()) + " ";
    }
    std::cout << "samples by rate: " << table << std::endl;
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        EXPECT_LT(sizes[i], sizes[i - 1]) << "rate " << int(i) - 10 << " against the one below";
    }
}

TEST_F(SpeechEngineTest, VolumeScalesThePeak) {
    Pcm full = SpeakAll(G("学"));
    ASSERT_TRUE(engine->SetVolume(50));
    Pcm half = SpeakAll(G("学"));
    ASSERT_TRUE(engine->SetVolume(0));
    Pcm silent = SpeakAll(G("学"));
    EXPECT_NEAR(Peak(half), Peak(full) / 2, Peak(full) / 20);
    EXPECT_NEAR(static_cast<double>(silent.size()), full.size(), full.size() / 100.0);
    EXPECT_EQ(Peak(silent), 0);
}

struct OutOfRange {
    const char* name;
    bool (SpeechEngine::*set)(int);
    int value;
};

class SpeechEngineOutOfRangeTest : public SpeechEngineTest,
                                   public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(SpeechEngineOutOfRangeTest, ChangesNothing) {
    ASSERT_TRUE(engine->SetVolume(60));
    ASSERT_TRUE(engine->SetRate(4));
    Pcm before = SpeakAll(G("学"));
    EXPECT_FALSE((engine.get()->*GetParam().set)(GetParam().value));
    EXPECT_TRUE(Similar(SpeakAll(G("学")), before));
}

INSTANTIATE_TEST_SUITE_P(Values, SpeechEngineOutOfRangeTest,
                         ::testing::Values(OutOfRange{"volume150", &SpeechEngine::SetVolume, 150},
                                           OutOfRange{"volumeMinus1", &SpeechEngine::SetVolume, -1},
                                           OutOfRange{"rateMinus11", &SpeechEngine::SetRate, -11},
                                           OutOfRange{"rate11", &SpeechEngine::SetRate, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeechEngineTest, UnknownVoiceLeavesTheVoice) {
    ASSERT_TRUE(engine->SelectVoice(G(kCantonese)));
    Pcm cantonese = SpeakAll(G("学"));
    EXPECT_FALSE(engine->SelectVoice(G("Microsoft Simplified Chinese")));
    EXPECT_FALSE(engine->SelectVoice(kMandarin)); // UTF-8, not the listed GBK bytes
    EXPECT_FALSE(engine->SelectVoice(G(kMandarin + " ")));
    EXPECT_FALSE(engine->SelectVoice(G("Chinese (Mandarin, latin as English)")));
    EXPECT_FALSE(engine->SelectVoice(""));
    EXPECT_TRUE(Similar(SpeakAll(G("学")), cantonese));
}

// An old settings file names the other platform's standard voice: Mandarin stays.
TEST_F(SpeechEngineTest, OtherPlatformsVoiceNameKeepsMandarin) {
    Pcm mandarin = SpeakAll(G("学"));
    EXPECT_FALSE(engine->SelectVoice("Microsoft Simplified Chinese"));
    EXPECT_EQ(engine->Phonemes(G("学")), "S;'yE35_|");
    EXPECT_TRUE(Similar(SpeakAll(G("学")), mandarin));
}

TEST_F(SpeechEngineTest, StopDuringLongTextLetsNoSampleThrough) {
    engine->Stop();
    std::size_t start = capture->Size();
    ASSERT_TRUE(engine->Speak(LongText()));
    ASSERT_TRUE(engine->Speak(LongText())); // queued behind it
    ASSERT_TRUE(capture->WaitForMoreThan(start));
    int discardsBefore = capture->discards;
    ASSERT_TRUE(engine->Stop());
    std::size_t atStop = capture->Size();
    EXPECT_TRUE(engine->WaitUntilIdle(10000));
    EXPECT_EQ(capture->Size(), atStop);
    EXPECT_GT(capture->discards, discardsBefore);
    // Far less than the whole text came out.
    EXPECT_LT(atStop - start, static_cast<std::size_t>(22050 * 10));
}

TEST_F(SpeechEngineTest, SpeakRightAfterStopSpeaksTheNewTextFromItsStart) {
    Pcm alone = SpeakAll(G("学"));
    ASSERT_TRUE(engine->Speak(LongText()));
    ASSERT_TRUE(capture->WaitForMoreThan(capture->Size()));
    Pcm next = SpeakAll(G("学")); // Stop, then Speak at once
    // A leftover of the long text would lengthen it by far more than a tenth. (espeak-ng's
    // state after a cancelled text moves the length of a reading by up to some 8 %.)
    EXPECT_GT(next.size(), alone.size() * 9 / 10) << kivola::test::Describe(next, alone);
    EXPECT_LT(next.size(), alone.size() * 11 / 10) << kivola::test::Describe(next, alone);
    EXPECT_GT(Peak(next), Peak(alone) * 9 / 10) << kivola::test::Describe(next, alone);
}

TEST_F(SpeechEngineTest, TextsSpokenWithoutStopAreQueuedInTurn) {
    Pcm one = SpeakAll(G("学"));
    std::size_t from = capture->Size();
    engine->Speak(G("学"));
    engine->Speak(G("学"));
    ASSERT_TRUE(engine->WaitUntilIdle(10000));
    Pcm twice = capture->Since(from);
    Pcm expected = one;
    expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_TRUE(Similar(twice, expected));
}

TEST_F(SpeechEngineTest, BadTextNeverCrashes) {
    const std::string texts[] = {std::string("\xff\xfe\x81", 3), std::string("\x00\x41", 2), "",
                                 G("《学》？！"), std::string(5000, 'a')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        SpeakAll(text);
    }
    EXPECT_GT(Peak(SpeakAll(G("学"))), 2000);
}

TEST_F(SpeechEngineTest, DestroyStopsSpeechAndEveryLaterCall) {
    ASSERT_TRUE(engine->Speak(LongText()));
    ASSERT_TRUE(capture->WaitForMoreThan(0));
    engine->Destroy();
    std::size_t atDestroy = capture->Size();
    EXPECT_FALSE(engine->Speak(G("学")));
    EXPECT_FALSE(engine->Stop());
    EXPECT_FALSE(engine->SetVolume(50));
    EXPECT_TRUE(engine->ListVoices().empty());
    EXPECT_EQ(capture->Size(), atDestroy);
    // A second engine in the same process works as the first did.
    engine->Create();
    EXPECT_GT(Peak(SpeakAll(G("学"))), 2000);
}

// The tone of a tone-marked pinyin syllable (UTF-8): 1 to 4, 5 for the neutral tone.
int ToneOfPinyin(const std::string& pinyin) {
    static const char* const kMarked[4][6] = {{"ā", "ē", "ī", "ō", "ū", "ǖ"},
                                              {"á", "é", "í", "ó", "ú", "ǘ"},
                                              {"ǎ", "ě", "ǐ", "ǒ", "ǔ", "ǚ"},
                                              {"à", "è", "ì", "ò", "ù", "ǜ"}};
    for (int tone = 0; tone < 4; ++tone) {
        for (const char* vowel : kMarked[tone]) {
            if (pinyin.find(vowel) != std::string::npos) {
                return tone + 1;
            }
        }
    }
    return 5;
}

// The tone espeak-ng gives one Mandarin syllable, from the pitch digits of its phonemes
// (55, 35, 214, 51, 11); 0 when there is not exactly one such group.
int ToneOfPhonemes(const std::string& phonemes) {
    std::vector<std::string> groups;
    for (std::size_t i = 0; i < phonemes.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(phonemes[i]))) {
            if (i == 0 || !std::isdigit(static_cast<unsigned char>(phonemes[i - 1]))) {
                groups.emplace_back();
            }
            groups.back() += phonemes[i];
        }
    }
    if (groups.size() != 1) {
        return 0;
    }
    const std::pair<const char*, int> kTones[] = {
        {"55", 1}, {"35", 2}, {"214", 3}, {"51", 4}, {"11", 5}};
    for (const auto& [digits, tone] : kTones) {
        if (groups[0] == digits) {
            return tone;
        }
    }
    return 0;
}

// Lesson 0 is the greeting, 1 to 10 the built-in lessons.
class PronunciationTest : public SpeechEngineTest, public ::testing::WithParamInterface<int> {};

// Every character of the lesson, read alone with the voice Create picks, comes out in
// Mandarin (no switch into English phonemes) with the tone of the lesson's pinyin. espeak-ng
// reads 爷 (yé) in the neutral tone: that one is held to Mandarin only.
TEST_P(PronunciationTest, EveryCharacterInMandarinWithItsTone) {
    const std::string& lesson = GetParam() == 0 ? GreetingLesson() : BuiltInLesson(GetParam());
    const std::vector<std::string> pinyin = LessonPinyinList(lesson);
    ASSERT_EQ(pinyin.size(), 10u);
    int right = 0;
    for (int i = 1; i <= 10; ++i) {
        const std::string character = LessonCharacter(lesson, i);
        const std::string phonemes = engine->Phonemes(character);
        const std::string syllable = gbk::ToUtf8(pinyin[static_cast<std::size_t>(i - 1)]);
        SCOPED_TRACE(gbk::ToUtf8(character) + " " + syllable + ": " + phonemes);
        EXPECT_EQ(phonemes.find('('), std::string::npos) << "switches language";
        EXPECT_NE(ToneOfPhonemes(phonemes), 0);
        const bool toneRight = ToneOfPhonemes(phonemes) == ToneOfPinyin(syllable);
        right += toneRight && phonemes.find('(') == std::string::npos ? 1 : 0;
        if (character != G("爷")) {
            EXPECT_TRUE(toneRight);
        }
    }
    std::cout << "lesson " << GetParam() << ": " << right << " of 10 in Mandarin with their tone"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Lessons, PronunciationTest, ::testing::Range(0, kLessonCount + 1),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("greeting")
                                                    : "lesson" + std::to_string(info.param);
                         });

TEST(SpeechEngineFailedTest, NoDataMakesEveryOperationDoNothing) {
    std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("kivola-no-espeak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    for (const std::string& path : {empty.string(), empty.string() + "/missing"}) {
        SCOPED_TRACE(path);
        auto capture = std::make_shared<Capture>();
        SpeechEngine engine(std::make_unique<CaptureOutput>(capture), path);
        engine.Create();
        EXPECT_TRUE(engine.ListVoices().empty());
        EXPECT_FALSE(engine.SelectVoice(G(kMandarin)));
        EXPECT_FALSE(engine.SetVolume(50));
        EXPECT_FALSE(engine.SetRate(0));
        EXPECT_FALSE(engine.Speak(G("学")));
        EXPECT_FALSE(engine.Stop());
        engine.Destroy();
        EXPECT_EQ(capture->Size(), 0u);
    }
    std::filesystem::remove_all(empty);
}

TEST(SpeechEngineFailedTest, UncreatedEngineDoesNothing) {
    auto capture = std::make_shared<Capture>();
    SpeechEngine engine(std::make_unique<CaptureOutput>(capture));
    EXPECT_TRUE(engine.ListVoices().empty());
    EXPECT_FALSE(engine.Speak(G("学")));
    EXPECT_FALSE(engine.Stop());
}

} // namespace
} // namespace kivola
