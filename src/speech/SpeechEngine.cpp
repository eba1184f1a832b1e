#include "speech/SpeechEngine.h"

#include "app/Gbk.h"
#include "app/Utf8.h"
#include "speech/AudioOutput.h"
#include "speech/DecodeAhead.h"
#include "speech/EspeakLibrary.h"
#include "speech/PlaybackQueue.h"
#include "speech/RecordedVoice.h"
#include "speech/StandardVoice.h"
#include "voice/Readings.h"
#include "voice/ToneSandhi.h"
#include "voice/WordJoin.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <unistd.h>

namespace kivola {
namespace {

// The folder of the running program, for the recordings installed beside it.
std::string ProgramFolder() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return ".";
    }
    std::string folder(path, static_cast<std::size_t>(length));
    return folder.substr(0, folder.find_last_of('/'));
}

// Between two recorded syllables of one text, at normal speed.
constexpr int kSyllableGapMs = 80;

// Silence after each text: the sound server plays the text to its end before the stream
// runs dry, and a character read at the fastest rate still makes a sound long enough for
// any output to start on.
std::size_t TrailingSilence(int sampleRate) {
    return static_cast<std::size_t>(sampleRate / 6);
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Whether utf8 is one CJK ideograph.
bool IsIdeograph(const std::string& utf8) {
    if (utf8.size() != 3) {
        return false;
    }
    const auto b = [&](int k) {
        return static_cast<unsigned char>(utf8[static_cast<std::size_t>(k)]);
    };
    const char32_t code =
        static_cast<char32_t>((b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    return (code >= 0x3400 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF);
}

// The tone of numbered pinyin (1..5); 0 when there is none.
int ToneOf(const std::string& syllable) {
    const char last = syllable.empty() ? '\0' : syllable.back();
    return last >= '1' && last <= '5' ? last - '0' : 0;
}

// A text's sound goes to the output a second at a time (or whole, when shorter): the sink
// then holds plenty before it starts, and no stall of the engine's thread between two
// syllables leaves it empty.
constexpr int kBatchMs = 1000;

void Scale(std::vector<std::int16_t>& samples, int volume) {
    if (volume != 100) {
        for (std::int16_t& v : samples) {
            v = static_cast<std::int16_t>(v * volume / 100);
        }
    }
}

} // namespace

struct SpeechEngine::Impl {
    // One character read in the recorded voice: its syllable ("zhang3"; empty when the
    // reading is unknown) and the character itself (UTF-8), which espeak-ng reads when no
    // syllable is known.
    struct Piece {
        std::string syllable;
        std::string utf8;
    };

    std::unique_ptr<AudioOutput> output;
    std::unique_ptr<PlaybackQueue> playback;
    std::string dataPath;
    std::string packPath;
    RecordedVoice recorded; // read by the engine's thread only once created
    DecodeAhead ahead{[this](const std::string& syllable) { recorded.Prepare(syllable); }};

    // Settings: touched only by the caller's thread.
    bool created = false;
    std::vector<espeak::VoiceInfo> voices;
    std::vector<std::string> names; // GBK
    int voiceIndex = -1;            // -1: espeak-ng's default voice
    int volume = 100;
    int rate = 0;

    std::string CurrentSpec() const {
        return voiceIndex >= 0 ? voices[static_cast<std::size_t>(voiceIndex)].espeakName
                               : std::string();
    }
    bool HumanCurrent() const {
        return voiceIndex >= 0 && voices[static_cast<std::size_t>(voiceIndex)].human;
    }
    double Tempo() const {
        return static_cast<double>(espeak::WordsPerMinute(rate)) / espeakRATE_NORMAL;
    }

    // Whether syllables decoded ahead spare the clicks any work.
    bool DecodesAhead() const { return created && HumanCurrent() && recorded.Pack().IsCoded(); }
    // The syllables go first on the list the engine's thread decodes when idle.
    void DecodeAheadOf(const std::vector<std::string>& syllables) {
        if (ahead.Add(syllables)) {
            playback->Nudge();
        }
    }

    void SpeakSynthesized(std::string utf8);
    // word: the pieces are one word, joined by a short cross-fade instead of gaps.
    void SpeakRecorded(std::vector<Piece> pieces, bool word = false);
};

// espeak-ng reads the text; its sound goes to the output as it is made, a batch at a time.
void SpeechEngine::Impl::SpeakSynthesized(std::string utf8) {
    playback->Push([this, utf8 = std::move(utf8), voice = CurrentSpec(),
                    wpm = espeak::WordsPerMinute(rate), volume = volume](std::uint64_t at) {
        const int sampleRate = espeak::SampleRate();
        const auto batch = static_cast<std::size_t>(sampleRate * kBatchMs / 1000);
        std::vector<std::int16_t> held;
        bool open = true;
        const bool spoken =
            espeak::Synthesize(utf8, voice, wpm, [&](const std::int16_t* wav, int count) {
                if (wav != nullptr) {
                    held.insert(held.end(), wav, wav + count);
                }
                if (held.size() >= batch) {
                    Scale(held, volume);
                    open = playback->Write(at, held.data(), held.size(), sampleRate);
                    held.clear();
                }
                return open && playback->Current(at);
            });
        if (spoken && open) {
            Scale(held, volume);
            held.insert(held.end(), TrailingSilence(sampleRate), 0);
            playback->Write(at, held.data(), held.size(), sampleRate);
        }
    });
}

// Each syllable is made whole (read, stretched, or made in the neutral tone) before any of
// it goes to the output; they go a batch at a time, with the gaps between them and, after
// the last, the silence that ends the text. A word's syllables are joined whole first.
void SpeechEngine::Impl::SpeakRecorded(std::vector<Piece> pieces, bool word) {
    playback->Push([this, pieces = std::move(pieces), word, tempo = Tempo(),
                    wpm = espeak::WordsPerMinute(rate), volume = volume](std::uint64_t at) {
        const int sampleRate = espeak::SampleRate();
        const auto gap = static_cast<std::size_t>(sampleRate * kSyllableGapMs / 1000 / tempo);
        const auto batch = static_cast<std::size_t>(sampleRate * kBatchMs / 1000);
        std::vector<std::int16_t> held;
        std::vector<std::vector<std::int16_t>> syllables; // a word's, joined at the end
        bool spoken = false;
        int previousTone = 0;
        for (const Piece& piece : pieces) {
            if (!playback->Current(at)) {
                return;
            }
            std::vector<std::int16_t> samples =
                recorded.Syllable(piece.syllable, piece.utf8, previousTone, tempo, wpm);
            previousTone = ToneOf(piece.syllable);
            if (samples.empty()) {
                continue;
            }
            Scale(samples, volume);
            if (word) {
                syllables.push_back(std::move(samples));
                continue;
            }
            if (spoken) {
                held.insert(held.end(), gap, 0);
            }
            held.insert(held.end(), samples.begin(), samples.end());
            spoken = true;
            if (held.size() >= batch) {
                if (!playback->Write(at, held.data(), held.size(), sampleRate)) {
                    return;
                }
                held.clear();
            }
        }
        if (!syllables.empty()) {
            held = voice::JoinSyllables(syllables, sampleRate);
            spoken = true;
        }
        if (spoken) {
            held.insert(held.end(), TrailingSilence(sampleRate), 0);
            playback->Write(at, held.data(), held.size(), sampleRate);
        }
    });
}

SpeechEngine::SpeechEngine(std::unique_ptr<AudioOutput> output, std::string dataPath,
                           std::string voicePackPath)
    : m_impl(new Impl) {
    m_impl->output = std::move(output);
    if (m_impl->output != nullptr) {
        m_impl->playback = std::make_unique<PlaybackQueue>(*m_impl->output);
    }
    m_impl->dataPath = std::move(dataPath);
    m_impl->packPath =
        voicePackPath.empty() ? ProgramFolder() + "/voice.pack" : std::move(voicePackPath);
}

SpeechEngine::~SpeechEngine() {
    Destroy();
}

void SpeechEngine::Create() {
    Impl& d = *m_impl;
    if (d.created) {
        Destroy();
    }
    if (d.output == nullptr || !espeak::Initialize(d.dataPath)) {
        return;
    }
    d.voices = espeak::Voices();
    // The recordings come first when they are there; espeak-ng's Mandarin voice reads what
    // they lack.
    bool recordings = false;
    for (const espeak::VoiceInfo& v : d.voices) {
        if (v.name == kStandardChineseVoice &&
            d.recorded.Open(d.packPath, espeak::SampleRate(), v.espeakName)) {
            d.voices.insert(d.voices.begin(),
                            espeak::VoiceInfo{kHumanChineseVoice, v.espeakName, true});
            recordings = true;
            break;
        }
    }
    HumanVoiceInstalled = recordings;
    d.names.clear();
    for (const espeak::VoiceInfo& v : d.voices) {
        d.names.push_back(gbk::FromUtf8(v.name));
    }
    // The Mandarin voice is offered first, so this picks it whenever the data holds it.
    d.voiceIndex = -1;
    for (std::size_t i = 0; i < d.voices.size(); ++i) {
        std::string lower = LowerAscii(d.voices[i].name);
        if (lower.find("chinese") != std::string::npos || lower.find("中文") != std::string::npos) {
            d.voiceIndex = static_cast<int>(i);
            break;
        }
    }
    d.volume = 100;
    d.rate = 0;
    // The voice (its dictionary, some 20 ms) is loaded by the engine's thread before anything
    // else: not on the first click, which would wait for it, and not on the caller's thread,
    // which is the program starting up.
    // When it has nothing to say, the thread decodes ahead what the board and the word card
    // asked for, a syllable at a time.
    d.playback->Start([voice = d.CurrentSpec()] { espeak::PreloadVoice(voice); },
                      [&d] { return d.ahead.Step(); });
    d.created = true;
}

void SpeechEngine::Destroy() {
    Impl& d = *m_impl;
    if (!d.created) {
        return;
    }
    d.playback->Finish();
    d.ahead.Clear();
    d.created = false;
    d.recorded.Close();
    d.voices.clear();
    d.names.clear();
    d.voiceIndex = -1;
}

std::vector<std::string> SpeechEngine::ListVoices() const {
    return m_impl->created ? m_impl->names : std::vector<std::string>{};
}

bool SpeechEngine::SelectVoice(const std::string& name) {
    Impl& d = *m_impl;
    if (!d.created) {
        return false;
    }
    auto it = std::find(d.names.begin(), d.names.end(), name);
    if (it == d.names.end()) {
        return false;
    }
    d.voiceIndex = static_cast<int>(it - d.names.begin());
    return true;
}

bool SpeechEngine::SetVolume(int volume) {
    if (!m_impl->created || volume < 0 || volume > 100) {
        return false;
    }
    m_impl->volume = volume;
    return true;
}

bool SpeechEngine::SetRate(int rate) {
    if (!m_impl->created || rate < -10 || rate > 10) {
        return false;
    }
    m_impl->rate = rate;
    return true;
}

bool SpeechEngine::Speak(const std::string& text) {
    Impl& d = *m_impl;
    if (!d.created) {
        return false;
    }
    if (!d.HumanCurrent()) {
        std::string utf8 = gbk::ToUtf8(text);
        if (!utf8.empty()) {
            d.SpeakSynthesized(std::move(utf8));
        }
        return true;
    }
    // Each Chinese character by its most common reading; anything else is not read.
    std::vector<Impl::Piece> pieces;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = gbk::CharLength(text, i);
        const std::string character = text.substr(i, length);
        i += length;
        const std::string utf8 = gbk::ToUtf8(character);
        const std::string syllable = voice::MostCommonReading(character);
        if (!syllable.empty() || IsIdeograph(utf8)) {
            pieces.push_back({syllable, utf8});
        }
    }
    if (!pieces.empty()) {
        d.SpeakRecorded(std::move(pieces));
    }
    return true;
}

bool SpeechEngine::SpeakCharacter(const std::string& character, const std::string& pinyin) {
    Impl& d = *m_impl;
    if (!d.created) {
        return false;
    }
    if (!gbk::IsDoubleByteChar(character)) {
        return Speak(character); // a caption of other text is read as text
    }
    const std::string syllable = voice::ReadingFor(character, pinyin);
    std::string utf8 = gbk::ToUtf8(character);
    if (utf8.empty()) {
        return true;
    }
    if (d.HumanCurrent()) {
        d.SpeakRecorded({{syllable, utf8}});
    } else if (!syllable.empty() && espeak::ReadsPinyin(d.CurrentSpec())) {
        d.SpeakSynthesized(syllable);
    } else {
        d.SpeakSynthesized(std::move(utf8));
    }
    return true;
}

void SpeechEngine::PrepareCharacters(
    const std::vector<std::pair<std::string, std::string>>& shown) {
    Impl& d = *m_impl;
    if (!d.DecodesAhead()) {
        return;
    }
    std::vector<std::string> syllables;
    for (const auto& [character, pinyin] : shown) {
        if (gbk::IsDoubleByteChar(character)) {
            syllables.push_back(voice::ReadingFor(character, pinyin));
        }
    }
    d.DecodeAheadOf(syllables);
}

void SpeechEngine::PrepareWord(const std::string& word, const std::vector<std::string>& syllables) {
    Impl& d = *m_impl;
    if (d.DecodesAhead()) {
        d.DecodeAheadOf(voice::SpokenSyllables(gbk::ToUtf8(word), syllables));
    }
}

bool SpeechEngine::WaitUntilPrepared(int timeoutMs) {
    return m_impl->ahead.WaitUntilIdle(timeoutMs);
}

bool SpeechEngine::SpeakWord(const std::string& word, const std::vector<std::string>& syllables) {
    Impl& d = *m_impl;
    if (!d.created) {
        return false;
    }
    const std::string utf8 = gbk::ToUtf8(word);
    const std::vector<std::string> spoken = voice::SpokenSyllables(utf8, syllables);
    const std::vector<std::string> characters = utf8::SplitCharacters(utf8);
    if (utf8.empty()) {
        return true;
    }
    if (d.HumanCurrent()) {
        if (spoken.size() != characters.size()) {
            return Speak(word);
        }
        std::vector<Impl::Piece> pieces;
        for (std::size_t i = 0; i < spoken.size(); ++i) {
            pieces.push_back({spoken[i], characters[i]});
        }
        d.SpeakRecorded(std::move(pieces), true);
    } else if (!spoken.empty() && espeak::ReadsPinyin(d.CurrentSpec())) {
        std::string text;
        for (const std::string& syllable : spoken) {
            text += (text.empty() ? "" : " ") + syllable;
        }
        d.SpeakSynthesized(std::move(text));
    } else {
        d.SpeakSynthesized(utf8);
    }
    return true;
}

int SpeechEngine::RecordingLengthMs(const std::string& character, const std::string& pinyin) const {
    const Impl& d = *m_impl;
    std::vector<std::int16_t> samples;
    if (!d.created || !d.HumanCurrent() || !gbk::IsDoubleByteChar(character) ||
        !d.recorded.Pack().Read(voice::ReadingFor(character, pinyin), samples) ||
        d.recorded.Pack().SampleRate() <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<double>(samples.size()) * 1000 /
                            d.recorded.Pack().SampleRate() / d.Tempo());
}

std::string SpeechEngine::ReadingOf(const std::string& character, const std::string& pinyin) const {
    const Impl& d = *m_impl;
    if (!d.created) {
        return {};
    }
    const std::string syllable = voice::ReadingFor(character, pinyin);
    if (d.HumanCurrent()) {
        return d.recorded.Describe(syllable, gbk::ToUtf8(character));
    }
    return "espeak:" + (!syllable.empty() && espeak::ReadsPinyin(d.CurrentSpec())
                            ? syllable
                            : gbk::ToUtf8(character));
}

bool SpeechEngine::Stop() {
    Impl& d = *m_impl;
    if (!d.created) {
        return false;
    }
    d.playback->Cancel();
    return true;
}

std::string SpeechEngine::Phonemes(const std::string& text) const {
    const Impl& d = *m_impl;
    if (!d.created) {
        return {};
    }
    return espeak::Phonemes(gbk::ToUtf8(text), d.CurrentSpec());
}

bool SpeechEngine::WaitUntilIdle(int timeoutMs) {
    Impl& d = *m_impl;
    return !d.created || d.playback->WaitUntilIdle(timeoutMs);
}

} // namespace kivola
