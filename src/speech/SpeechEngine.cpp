#include "speech/SpeechEngine.h"

#include "app/Gbk.h"
#include "speech/AudioOutput.h"
#include "speech/StandardVoice.h"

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
};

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
    struct Job {
        std::string utf8;
        std::string voice; // VoiceInfo::espeakName; empty means espeak-ng's default voice
        int wordsPerMinute = espeakRATE_NORMAL;
        int volume = 100;
        std::uint64_t generation = 0;
    };

    std::unique_ptr<AudioOutput> output;
    std::string dataPath;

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

    void Run();
    void Synthesize(const Job& job);
    int Deliver(const Job& job, const short* wav, int count);
};

namespace {

// The job being synthesised; set and cleared with LibraryMutex held.
struct Current {
    void* engine = nullptr;
    const void* job = nullptr;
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
        Synthesize(job);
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
        return static_cast<Impl*>(g_current.engine)
            ->Deliver(*static_cast<const Job*>(g_current.job), wav, count);
    });
    g_current = {this, &job};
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

SpeechEngine::SpeechEngine(std::unique_ptr<AudioOutput> output, std::string dataPath)
    : m_impl(new Impl) {
    m_impl->output = std::move(output);
    m_impl->dataPath = std::move(dataPath);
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
    // Loaded now rather than on the first click, which would wait for the dictionary.
    ApplyVoice(d.CurrentSpec());
    d.volume = 100;
    d.rate = 0;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.quit = false;
        d.queue.clear();
    }
    d.worker = std::thread([&d] { d.Run(); });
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
    job.utf8 = gbk::ToUtf8(text);
    if (job.utf8.empty()) {
        return true;
    }
    job.voice = d.CurrentSpec();
    job.wordsPerMinute = WordsPerMinute(d.rate);
    job.volume = d.volume;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        job.generation = d.generation;
        d.queue.push_back(std::move(job));
    }
    d.wake.notify_one();
    return true;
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
