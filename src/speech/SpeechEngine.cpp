#include "speech/SpeechEngine.h"

#include "app/Gbk.h"
#include "speech/AudioOutput.h"
#include "speech/StandardVoice.h"
#include "voice/Loudness.h"
#include "voice/Readings.h"
#include "voice/TimeStretch.h"
#include "voice/ToneSandhi.h"
#include "voice/VoicePack.h"
#include "voice/WordJoin.h"

#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kivola {
namespace {

// espeak-ng keeps one synthesiser per process. It is initialised once and kept for the
// life of the process: espeak_ng_Terminate in 1.51 can hang joining its own helper
// thread, and each fresh initialisation starts another such thread. Every call into the
// library holds this lock.
std::mutex& LibraryMutex() {
    static std::mutex mutex;
    return mutex;
}

// A voice the engine offers: a name a parent understands (UTF-8) over one of espeak-ng's
// languages, with a variant for another timbre. Only voices that read Chinese characters
// are offered. espeak-ng's "cmn" voice ("latin as English") is left out: it reads a single
// character as pinyin spelled through English ("yi one"); "cmn-latn-pinyin" reads it in
// Mandarin. The female variant doubles the pitch (about 175 Hz against 90 Hz); the male
// variants differ from the plain voice by a few hertz only, so none is offered.
struct OfferedVoice {
    const char* name;       // UTF-8
    const char* language;   // the last part of espeak-ng's identifier, lower case
    const char* variant;    // a file of espeak-ng-data/voices/!v, or empty
    const char* dictionary; // the data file the language cannot read without
};

constexpr OfferedVoice kOfferedVoices[] = {
    {kStandardChineseVoice, "cmn-latn-pinyin", "", "cmn_dict"},
    {"中文普通话（女声）", "cmn-latn-pinyin", "f2", "cmn_dict"},
    {"中文粤语", "yue", "", "yue_dict"},
};

struct VoiceInfo {
    std::string name;       // UTF-8
    std::string espeakName; // for espeak_ng_SetVoiceByName, e.g. "sit/cmn-Latn-pinyin+f2"
    bool human = false;     // the recordings; espeakName then reads what they lack
};

// Whether an espeak-ng voice reads numbered pinyin ("zhang3") as Mandarin.
bool ReadsPinyin(const std::string& espeakName) {
    std::string lower;
    for (char c : espeakName) {
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower.find("cmn-latn-pinyin") != std::string::npos;
}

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

struct Library {
    bool initialized = false;
    int sampleRate = 0;
    std::vector<VoiceInfo> voices;
    bool voiceApplied = false;
    std::string appliedVoice; // identifier last made current in espeak-ng
    int appliedRate = -1;
};

Library& TheLibrary() {
    static Library library;
    return library;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// espeak-ng looks for the data in path/espeak-ng-data, then in path itself, and quietly
// falls back to the installed data when neither exists; we want a wrong path to fail.
bool HoldsEspeakData(const std::string& path) {
    return IsFile(path + "/espeak-ng-data/phontab") || IsFile(path + "/phontab");
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The offered voices whose language, variant and dictionary the data holds, in the
// offered order. Called with LibraryMutex held, after initialisation.
std::vector<VoiceInfo> OfferedVoices() {
    const char* dataPath = nullptr;
    espeak_Info(&dataPath);
    const std::string data = dataPath != nullptr ? dataPath : "";
    std::vector<VoiceInfo> voices;
    const espeak_VOICE** list = espeak_ListVoices(nullptr);
    for (const OfferedVoice& offered : kOfferedVoices) {
        if (!IsFile(data + "/" + offered.dictionary)) {
            continue;
        }
        if (*offered.variant != '\0' && !IsFile(data + "/voices/!v/" + offered.variant)) {
            continue;
        }
        for (int i = 0; list != nullptr && list[i] != nullptr; ++i) {
            const std::string id = list[i]->identifier ? list[i]->identifier : "";
            const std::string last = LowerAscii(id.substr(id.find_last_of('/') + 1));
            if (last == offered.language) {
                std::string espeakName = id;
                if (*offered.variant != '\0') {
                    espeakName += std::string("+") + offered.variant;
                }
                voices.push_back({offered.name, espeakName});
                break;
            }
        }
    }
    return voices;
}

// Called with LibraryMutex held.
bool InitializeLibrary(const std::string& dataPath) {
    Library& lib = TheLibrary();
    if (!dataPath.empty() && !HoldsEspeakData(dataPath)) {
        return false;
    }
    if (lib.initialized) {
        return true;
    }
    espeak_ng_InitializePath(dataPath.empty() ? nullptr : dataPath.c_str());
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK) {
        return false;
    }
    // Short chunks: the first sound comes sooner and a cancel takes hold sooner.
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 20, nullptr) != ENS_OK) {
        return false;
    }
    lib.sampleRate = espeak_ng_GetSampleRate();
    lib.voices = OfferedVoices();
    lib.initialized = true;
    return true;
}

// Makes espeakName (empty: espeak-ng's default voice) the library's current voice unless it
// already is; loading a voice reads its dictionary, which takes some 20 ms. Called with
// LibraryMutex held.
void ApplyVoice(const std::string& espeakName) {
    Library& lib = TheLibrary();
    if (lib.voiceApplied && lib.appliedVoice == espeakName) {
        return;
    }
    if (espeak_ng_SetVoiceByName(espeakName.empty() ? ESPEAKNG_DEFAULT_VOICE
                                                    : espeakName.c_str()) == ENS_OK) {
        lib.voiceApplied = true;
        lib.appliedVoice = espeakName;
        lib.appliedRate = -1; // a new voice brings its own speed
    }
}

// The rate scale: 0 is espeak-ng's normal 175 words per minute, -10 its slowest 80, 10 is
// 430, and each step between multiplies the speed by the same factor (about 8 % below 0,
// 9 % above). Every step gives another whole number, so the speed changes at each one.
// espeak-ng stays in its normal method up to 440; from 450 it switches to a speed-up
// method under which the speech gets slower again.
constexpr int kSlowestWordsPerMinute = espeakRATE_MINIMUM; // 80
constexpr int kFastestWordsPerMinute = 430;

int WordsPerMinute(int rate) {
    const double end = rate < 0 ? kSlowestWordsPerMinute : kFastestWordsPerMinute;
    const double wpm = espeakRATE_NORMAL * std::pow(end / espeakRATE_NORMAL, std::abs(rate) / 10.0);
    return static_cast<int>(std::lround(wpm));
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
    struct Job {
        bool human = false;
        std::vector<Piece> pieces; // human only
        double tempo = 1.0;        // human only
        bool word = false;         // human only: the pieces joined into one sound
        std::string utf8;
        std::string voice; // VoiceInfo::espeakName; empty means espeak-ng's default voice
        int wordsPerMinute = espeakRATE_NORMAL;
        int volume = 100;
        std::uint64_t generation = 0;
    };

    std::unique_ptr<AudioOutput> output;
    std::string dataPath;
    std::string packPath;
    voice::VoicePack pack; // read by the worker only once created

    // Settings: touched only by the caller's thread.
    bool created = false;
    std::vector<VoiceInfo> voices;
    std::vector<std::string> names; // GBK
    int voiceIndex = -1;            // -1: espeak-ng's default voice
    int volume = 100;
    int rate = 0;

    // Shared with the worker. The synth callback writes to the output only while holding
    // mutex and only when its job's generation is still current, so once Stop has moved
    // the generation on under the lock, no sample of older text can reach the output.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::uint64_t generation = 0;
    bool quit = false;
    bool busy = false;
    std::condition_variable idle;
    std::thread worker;

    std::string CurrentSpec() const {
        return voiceIndex >= 0 ? voices[static_cast<std::size_t>(voiceIndex)].espeakName
                               : std::string();
    }

    bool leadingSilence = false; // worker only: no sound of the current text delivered yet

    bool HumanCurrent() const {
        return voiceIndex >= 0 && voices[static_cast<std::size_t>(voiceIndex)].human;
    }
    std::uint64_t Enqueue(Job job);

    void Run();
    void Synthesize(const Job& job);
    void SpeakRecorded(const Job& job);
    std::vector<std::int16_t> SynthesizeToBuffer(const Job& job, const std::string& utf8);
    bool WriteCurrent(const Job& job, const std::vector<std::int16_t>& samples);
    int Deliver(const Job& job, const short* wav, int count);
};

namespace {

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

// The job being synthesised; set and cleared with LibraryMutex held.
struct Current {
    void* engine = nullptr;
    const void* job = nullptr;
    std::vector<std::int16_t>* collect = nullptr; // gathers the sound instead of playing it
};
Current g_current;

} // namespace

void SpeechEngine::Impl::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return quit || !queue.empty(); });
            if (quit) {
                return;
            }
            job = std::move(queue.front());
            queue.pop_front();
            busy = true;
        }
        if (job.human) {
            SpeakRecorded(job);
        } else {
            Synthesize(job);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            busy = false;
        }
        idle.notify_all();
    }
}

void SpeechEngine::Impl::Synthesize(const Job& job) {
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (job.generation != generation) {
            return;
        }
    }
    ApplyVoice(job.voice);
    Library& lib = TheLibrary();
    if (lib.appliedRate != job.wordsPerMinute) {
        espeak_ng_SetParameter(espeakRATE, job.wordsPerMinute, 0);
        lib.appliedRate = job.wordsPerMinute;
    }
    espeak_SetSynthCallback([](short* wav, int count, espeak_EVENT*) -> int {
        if (g_current.engine == nullptr) {
            return 1;
        }
        if (g_current.collect != nullptr) {
            if (wav != nullptr && count > 0) {
                g_current.collect->insert(g_current.collect->end(), wav, wav + count);
            }
            return 0;
        }
        return static_cast<Impl*>(g_current.engine)
            ->Deliver(*static_cast<const Job*>(g_current.job), wav, count);
    });
    g_current = {this, &job, nullptr};
    leadingSilence = true;
    espeak_ng_Synthesize(job.utf8.c_str(), job.utf8.size() + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8, nullptr, nullptr);
    g_current = {};
    // A sound server starts a stream only once it holds a little sound (about a tenth of a
    // second with our output), and a character read at the fastest rate is hardly longer:
    // silence after each text makes sure the server starts, and plays the text to its end.
    std::lock_guard<std::mutex> lock(mutex);
    if (!leadingSilence && job.generation == generation) {
        const std::vector<std::int16_t> silence(static_cast<std::size_t>(lib.sampleRate / 6), 0);
        output->Write(silence.data(), silence.size(), lib.sampleRate);
    }
}

int SpeechEngine::Impl::Deliver(const Job& job, const short* wav, int count) {
    if (wav == nullptr || count <= 0) {
        std::lock_guard<std::mutex> lock(mutex);
        return job.generation == generation ? 0 : 1;
    }
    // espeak-ng starts every text with some 12 ms of silence: the sound comes that much
    // sooner without it.
    if (leadingSilence) {
        const short* end = wav + count;
        const short* first = std::find_if(wav, end, [](short s) { return s != 0; });
        if (first == end) {
            return 0;
        }
        leadingSilence = false;
        count = static_cast<int>(end - first);
        wav = first;
    }
    std::vector<std::int16_t> scaled(wav, wav + count);
    if (job.volume != 100) {
        for (std::int16_t& s : scaled) {
            s = static_cast<std::int16_t>(s * job.volume / 100);
        }
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (job.generation != generation) {
        return 1; // cancelled: stop synthesising this text
    }
    output->Write(scaled.data(), scaled.size(), TheLibrary().sampleRate);
    return 0;
}

std::vector<std::int16_t> SpeechEngine::Impl::SynthesizeToBuffer(const Job& job,
                                                                 const std::string& utf8) {
    std::vector<std::int16_t> samples;
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
    ApplyVoice(job.voice);
    Library& lib = TheLibrary();
    if (lib.appliedRate != job.wordsPerMinute) {
        espeak_ng_SetParameter(espeakRATE, job.wordsPerMinute, 0);
        lib.appliedRate = job.wordsPerMinute;
    }
    g_current = {this, &job, &samples};
    espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                         nullptr, nullptr);
    g_current = {};
    const auto first =
        std::find_if(samples.begin(), samples.end(), [](std::int16_t v) { return v != 0; });
    samples.erase(samples.begin(), first);
    return samples;
}

bool SpeechEngine::Impl::WriteCurrent(const Job& job, const std::vector<std::int16_t>& samples) {
    std::lock_guard<std::mutex> lock(mutex);
    if (job.generation != generation) {
        return false;
    }
    if (!samples.empty()) {
        output->Write(samples.data(), samples.size(), TheLibrary().sampleRate);
    }
    return true;
}

void SpeechEngine::Impl::SpeakRecorded(const Job& job) {
    const int rate = TheLibrary().sampleRate;
    bool spoken = false;
    std::vector<std::vector<std::int16_t>> word; // a word's syllables, joined at the end
    for (const Piece& piece : job.pieces) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (job.generation != generation) {
                return;
            }
        }
        std::vector<std::int16_t> samples;
        if (!piece.syllable.empty() && pack.SampleRate() == rate &&
            pack.Read(piece.syllable, samples)) {
            samples = voice::Stretch(samples, rate, job.tempo);
        } else {
            // No recording: espeak-ng's Mandarin voice reads the syllable as numbered pinyin
            // (or the character, when its reading is unknown) at the recordings' level.
            samples = SynthesizeToBuffer(job, piece.syllable.empty() ? piece.utf8 : piece.syllable);
            const double level = voice::ActiveLevelDb(samples.data(), samples.size(), rate);
            const double target = pack.IsOpen() ? pack.LevelDb() : -20.0;
            double gain = level > -100 ? std::pow(10.0, (target - level) / 20.0) : 1.0;
            const auto peak = std::max_element(
                samples.begin(), samples.end(),
                [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
            if (peak != samples.end() && *peak != 0) {
                gain = std::min(gain, 32000.0 / std::abs(*peak));
            }
            for (std::int16_t& v : samples) {
                v = static_cast<std::int16_t>(std::lround(v * gain));
            }
        }
        if (samples.empty()) {
            continue;
        }
        if (job.volume != 100) {
            for (std::int16_t& v : samples) {
                v = static_cast<std::int16_t>(v * job.volume / 100);
            }
        }
        if (job.word) {
            word.push_back(std::move(samples));
            continue;
        }
        if (spoken) {
            const auto gap = static_cast<std::size_t>(rate * kSyllableGapMs / 1000 / job.tempo);
            if (!WriteCurrent(job, std::vector<std::int16_t>(gap, 0))) {
                return;
            }
        }
        if (!WriteCurrent(job, samples)) {
            return;
        }
        spoken = true;
    }
    if (!word.empty() && !WriteCurrent(job, voice::JoinSyllables(word, rate))) {
        return;
    }
    if (spoken || !word.empty()) {
        // As after a synthesised text: the server starts, and plays the text to its end.
        WriteCurrent(job, std::vector<std::int16_t>(static_cast<std::size_t>(rate / 6), 0));
    }
}

std::uint64_t SpeechEngine::Impl::Enqueue(Job job) {
    std::uint64_t at;
    {
        std::lock_guard<std::mutex> lock(mutex);
        at = generation;
        job.generation = generation;
        queue.push_back(std::move(job));
    }
    wake.notify_one();
    return at;
}

SpeechEngine::SpeechEngine(std::unique_ptr<AudioOutput> output, std::string dataPath,
                           std::string voicePackPath)
    : m_impl(new Impl) {
    m_impl->output = std::move(output);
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
    if (d.output == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
    if (!InitializeLibrary(d.dataPath)) {
        return;
    }
    d.voices = TheLibrary().voices;
    // The recordings come first when they are there; espeak-ng's Mandarin voice reads what
    // they lack.
    const bool recordings =
        d.pack.Open(d.packPath) && d.pack.SampleRate() == TheLibrary().sampleRate;
    if (!recordings) {
        d.pack.Close();
    }
    HumanVoiceInstalled = recordings;
    if (recordings) {
        for (const VoiceInfo& v : d.voices) {
            if (v.name == kStandardChineseVoice) {
                d.voices.insert(d.voices.begin(),
                                VoiceInfo{kHumanChineseVoice, v.espeakName, true});
                break;
            }
        }
    }
    d.names.clear();
    for (const VoiceInfo& v : d.voices) {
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
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.quit = false;
        d.queue.clear();
    }
    // The voice (its dictionary, some 20 ms) is loaded by the engine's thread before anything
    // else: not on the first click, which would wait for it, and not on the caller's thread,
    // which is the program starting up.
    d.worker = std::thread([&d, voice = d.CurrentSpec()] {
        {
            std::lock_guard<std::mutex> lock(LibraryMutex());
            ApplyVoice(voice);
        }
        d.Run();
    });
    d.created = true;
}

void SpeechEngine::Destroy() {
    Impl& d = *m_impl;
    if (!d.created) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.quit = true;
        ++d.generation;
        d.queue.clear();
        d.output->Discard();
    }
    d.wake.notify_all();
    if (d.worker.joinable()) {
        d.worker.join();
    }
    d.created = false;
    d.pack.Close();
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
    Impl::Job job;
    job.voice = d.CurrentSpec();
    job.wordsPerMinute = WordsPerMinute(d.rate);
    job.volume = d.volume;
    if (d.HumanCurrent()) {
        job.human = true;
        job.tempo = static_cast<double>(job.wordsPerMinute) / espeakRATE_NORMAL;
        // Each Chinese character by its most common reading; anything else is not read.
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t length = gbk::CharLength(text, i);
            const std::string character = text.substr(i, length);
            i += length;
            const std::string utf8 = gbk::ToUtf8(character);
            const std::string syllable = voice::MostCommonReading(character);
            if (!syllable.empty() || IsIdeograph(utf8)) {
                job.pieces.push_back({syllable, utf8});
            }
        }
        if (!job.pieces.empty()) {
            d.Enqueue(std::move(job));
        }
        return true;
    }
    job.utf8 = gbk::ToUtf8(text);
    if (job.utf8.empty()) {
        return true;
    }
    d.Enqueue(std::move(job));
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
    Impl::Job job;
    job.voice = d.CurrentSpec();
    job.wordsPerMinute = WordsPerMinute(d.rate);
    job.volume = d.volume;
    job.utf8 = gbk::ToUtf8(character);
    if (job.utf8.empty()) {
        return true;
    }
    if (d.HumanCurrent()) {
        job.human = true;
        job.tempo = static_cast<double>(job.wordsPerMinute) / espeakRATE_NORMAL;
        job.pieces.push_back({syllable, job.utf8});
    } else if (!syllable.empty() && ReadsPinyin(job.voice)) {
        job.utf8 = syllable;
    }
    d.Enqueue(std::move(job));
    return true;
}

bool SpeechEngine::SpeakWord(const std::string& word, const std::vector<std::string>& syllables) {
    Impl& d = *m_impl;
    if (!d.created) {
        return false;
    }
    const std::string utf8 = gbk::ToUtf8(word);
    const std::vector<std::string> spoken = voice::SpokenSyllables(utf8, syllables);
    const std::vector<std::string> characters = voice::SplitCharacters(utf8);
    Impl::Job job;
    job.voice = d.CurrentSpec();
    job.wordsPerMinute = WordsPerMinute(d.rate);
    job.volume = d.volume;
    job.utf8 = utf8;
    if (d.HumanCurrent()) {
        if (spoken.size() != characters.size()) {
            return Speak(word);
        }
        job.human = job.word = true;
        job.tempo = static_cast<double>(job.wordsPerMinute) / espeakRATE_NORMAL;
        for (std::size_t i = 0; i < spoken.size(); ++i) {
            job.pieces.push_back({spoken[i], characters[i]});
        }
    } else if (!spoken.empty() && ReadsPinyin(job.voice)) {
        job.utf8.clear();
        for (const std::string& syllable : spoken) {
            job.utf8 += (job.utf8.empty() ? "" : " ") + syllable;
        }
    }
    if (!job.utf8.empty()) {
        d.Enqueue(std::move(job));
    }
    return true;
}

int SpeechEngine::RecordingLengthMs(const std::string& character, const std::string& pinyin) const {
    const Impl& d = *m_impl;
    std::vector<std::int16_t> samples;
    if (!d.created || !d.HumanCurrent() || !gbk::IsDoubleByteChar(character) ||
        !d.pack.Read(voice::ReadingFor(character, pinyin), samples)) {
        return 0;
    }
    const double tempo = static_cast<double>(WordsPerMinute(d.rate)) / espeakRATE_NORMAL;
    return static_cast<int>(static_cast<double>(samples.size()) * 1000 / d.pack.SampleRate() /
                            tempo);
}

std::string SpeechEngine::ReadingOf(const std::string& character, const std::string& pinyin) const {
    const Impl& d = *m_impl;
    if (!d.created) {
        return {};
    }
    const std::string syllable = voice::ReadingFor(character, pinyin);
    if (d.HumanCurrent()) {
        if (!syllable.empty() && d.pack.Has(syllable)) {
            return "recording:" + syllable;
        }
        return "espeak:" + (syllable.empty() ? gbk::ToUtf8(character) : syllable);
    }
    return "espeak:" +
           (!syllable.empty() && ReadsPinyin(d.CurrentSpec()) ? syllable : gbk::ToUtf8(character));
}

bool SpeechEngine::Stop() {
    Impl& d = *m_impl;
    if (!d.created) {
        return false;
    }
    std::lock_guard<std::mutex> lock(d.mutex);
    ++d.generation;
    d.queue.clear();
    d.output->Discard();
    return true;
}

std::string SpeechEngine::Phonemes(const std::string& text) const {
    const Impl& d = *m_impl;
    if (!d.created) {
        return {};
    }
    const std::string utf8 = gbk::ToUtf8(text);
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
    ApplyVoice(d.CurrentSpec());
    std::string phonemes;
    const void* at = utf8.c_str();
    while (at != nullptr) {
        const char* clause = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
        if (clause == nullptr) {
            break;
        }
        if (!phonemes.empty() && *clause != '\0') {
            phonemes += ' ';
        }
        phonemes += clause;
    }
    return phonemes;
}

bool SpeechEngine::WaitUntilIdle(int timeoutMs) {
    Impl& d = *m_impl;
    if (!d.created) {
        return true;
    }
    std::unique_lock<std::mutex> lock(d.mutex);
    return d.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&d] { return !d.busy && d.queue.empty(); });
}

} // namespace kivola
