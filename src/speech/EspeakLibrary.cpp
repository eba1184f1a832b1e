#include "speech/EspeakLibrary.h"

#include "speech/StandardVoice.h"

#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <sys/stat.h>

namespace kivola::espeak {
namespace {

// espeak-ng keeps one synthesiser per process. It is initialised once and kept for the
// life of the process: espeak_ng_Terminate in 1.51 can hang joining its own helper
// thread, and each fresh initialisation starts another such thread. Every call into the
// library holds this lock.
std::mutex& LibraryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Only voices that read Chinese characters are offered. espeak-ng's "cmn" voice ("latin as
// English") is left out: it reads a single character as pinyin spelled through English
// ("yi one"); "cmn-latn-pinyin" reads it in Mandarin. The female variant doubles the pitch
// (about 175 Hz against 90 Hz); the male variants differ from the plain voice by a few hertz
// only, so none is offered.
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

struct Library {
    bool initialized = false;
    int sampleRate = 0;
    std::vector<VoiceInfo> voices;
    bool voiceApplied = false;
    std::string appliedVoice; // identifier last made current in espeak-ng
    int appliedRate = -1;
    // The synthesis under way: where its sound goes, and whether its leading silence is
    // still to be skipped.
    const Sink* sink = nullptr;
    bool leadingSilence = false;
    bool delivered = false;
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

// Makes espeakName (empty: espeak-ng's default voice) the library's current voice unless it
// already is. Called with LibraryMutex held.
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

// Called with LibraryMutex held.
void ApplyRate(int wordsPerMinute) {
    Library& lib = TheLibrary();
    if (lib.appliedRate != wordsPerMinute) {
        espeak_ng_SetParameter(espeakRATE, wordsPerMinute, 0);
        lib.appliedRate = wordsPerMinute;
    }
}

// espeak-ng's one callback for every synthesis; it serves the sink of the synthesis under
// way (set with LibraryMutex held, which every synthesis holds throughout).
int SynthCallback(short* wav, int count, espeak_EVENT*) {
    Library& lib = TheLibrary();
    if (lib.sink == nullptr) {
        return 1;
    }
    if (wav == nullptr || count <= 0) {
        return (*lib.sink)(nullptr, 0) ? 0 : 1;
    }
    // espeak-ng starts every text with some 12 ms of silence: the sound comes that much
    // sooner without it.
    if (lib.leadingSilence) {
        short* end = wav + count;
        short* first = std::find_if(wav, end, [](short s) { return s != 0; });
        if (first == end) {
            return 0;
        }
        lib.leadingSilence = false;
        count = static_cast<int>(end - first);
        wav = first;
    }
    lib.delivered = true;
    return (*lib.sink)(wav, count) ? 0 : 1;
}

// The rate scale: 0 is espeak-ng's normal 175 words per minute, -10 its slowest 80, 10 is
// 430, and each step between multiplies the speed by the same factor (about 8 % below 0,
// 9 % above). Every step gives another whole number, so the speed changes at each one.
// espeak-ng stays in its normal method up to 440; from 450 it switches to a speed-up
// method under which the speech gets slower again.
constexpr int kSlowestWordsPerMinute = espeakRATE_MINIMUM; // 80
constexpr int kFastestWordsPerMinute = 430;

} // namespace

bool Initialize(const std::string& dataPath) {
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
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

int SampleRate() {
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
    return TheLibrary().sampleRate;
}

std::vector<VoiceInfo> Voices() {
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
    return TheLibrary().voices;
}

void PreloadVoice(const std::string& espeakName) {
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
    if (TheLibrary().initialized) {
        ApplyVoice(espeakName);
    }
}

bool ReadsPinyin(const std::string& espeakName) {
    return LowerAscii(espeakName).find("cmn-latn-pinyin") != std::string::npos;
}

int WordsPerMinute(int rate) {
    const double end = rate < 0 ? kSlowestWordsPerMinute : kFastestWordsPerMinute;
    const double wpm = espeakRATE_NORMAL * std::pow(end / espeakRATE_NORMAL, std::abs(rate) / 10.0);
    return static_cast<int>(std::lround(wpm));
}

bool Synthesize(const std::string& utf8, const std::string& voice, int wordsPerMinute,
                const Sink& sink) {
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
    Library& lib = TheLibrary();
    if (!lib.initialized || utf8.empty()) {
        return false;
    }
    ApplyVoice(voice);
    ApplyRate(wordsPerMinute);
    // Installed here, for every synthesis, so that no way into the library relies on another
    // having run first.
    espeak_SetSynthCallback(SynthCallback);
    lib.sink = &sink;
    lib.leadingSilence = true;
    lib.delivered = false;
    espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                         nullptr, nullptr);
    lib.sink = nullptr;
    return lib.delivered;
}

std::vector<std::int16_t> SynthesizeToBuffer(const std::string& utf8, const std::string& voice,
                                             int wordsPerMinute) {
    std::vector<std::int16_t> samples;
    Synthesize(utf8, voice, wordsPerMinute, [&samples](const std::int16_t* wav, int count) {
        if (wav != nullptr && count > 0) {
            samples.insert(samples.end(), wav, wav + count);
        }
        return true;
    });
    return samples;
}

std::string Phonemes(const std::string& utf8, const std::string& voice) {
    std::lock_guard<std::mutex> libraryLock(LibraryMutex());
    if (!TheLibrary().initialized) {
        return {};
    }
    ApplyVoice(voice);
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

} // namespace kivola::espeak
