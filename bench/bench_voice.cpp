// The recorded voice's pack in its two forms side by side, the Opus pack the program ships and
// the raw pack of plain samples: their sizes, the CPU a click's syllable costs (read or decode,
// then stretch), and how the decoded sound compares with the raw one, syllable by syllable
// (their correlation, and the log-spectral distance).
#include "app/Gbk.h"
#include "lessons/LessonText.h"
#include "voice/Readings.h"
#include "voice/TimeStretch.h"
#include "voice/VoicePack.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Pcm = std::vector<std::int16_t>;
constexpr int kRate = 22050;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const char* PackOf(int form) {
    return form == 0 ? KIVOLA_VOICE_PACK : KIVOLA_VOICE_PACK_RAW;
}

// The syllables of the board's ten characters the child meets at start.
std::vector<std::string> BoardSyllables() {
    const std::string& lesson = kivola::GreetingLesson();
    const std::vector<std::string> pinyin = kivola::LessonPinyinList(lesson);
    std::vector<std::string> syllables;
    for (const std::string& shown : pinyin) {
        syllables.push_back(kivola::voice::NumberedPinyinGbk(shown));
    }
    return syllables;
}

// Sizes of the two packs, in MB.
void BM_VoicePackSize(benchmark::State& state) {
    for (auto _ : state) {
    }
    std::error_code error;
    state.counters["opus_MB"] = std::filesystem::file_size(KIVOLA_VOICE_PACK, error) / 1e6;
    state.counters["raw_MB"] = std::filesystem::file_size(KIVOLA_VOICE_PACK_RAW, error) / 1e6;
}
BENCHMARK(BM_VoicePackSize)->Iterations(1);

// The CPU of a click's syllable: the pack's read and the stretch to the settings' default rate
// -2, for each of the board's ten characters, from a freshly opened pack; counters in
// milliseconds per click. The forms: 0, Opus decoded at the click (a syllable no board shows,
// such as a word's read before it could be decoded ahead); 1, raw (plain samples, read from
// the mapped file); 2, Opus as the program plays a board's click (its ten syllables decoded
// ahead when the board showed them, see BM_DecodeBoardAhead). Before each click the board's
// syllables are decoded ahead for every form alike.
void BM_ClickSyllableCpu(benchmark::State& state) {
    const int form = static_cast<int>(state.range(0));
    state.SetLabel(form == 0   ? "opus, decoded at the click"
                   : form == 1 ? "raw"
                               : "opus, board decoded ahead");
    const std::vector<std::string> syllables = BoardSyllables();
    const double tempo = std::pow(80.0 / 175.0, 2 / 10.0); // rate -2, as the engine sets it
    std::vector<double> readMs, allMs;
    std::size_t next = 0;
    for (auto _ : state) {
        kivola::voice::VoicePack pack;
        if (!pack.Open(PackOf(form == 1 ? 1 : 0))) {
            state.SkipWithError("no pack");
            return;
        }
        // The board's ten decoded ahead: into this pack for form 2, else into another, so
        // that every form's click comes after the same work and finds the caches alike.
        kivola::voice::VoicePack ahead;
        ahead.Open(PackOf(0));
        for (const std::string& syllable : syllables) {
            (form == 2 ? pack : ahead).Keep(syllable);
        }
        const std::string& syllable = syllables[next++ % syllables.size()];
        Pcm samples;
        const double start = ThreadCpuMs();
        pack.Read(syllable, samples);
        const double read = ThreadCpuMs();
        benchmark::DoNotOptimize(kivola::voice::Stretch(samples, kRate, tempo));
        const double done = ThreadCpuMs();
        readMs.push_back(read - start);
        allMs.push_back(done - start);
    }
    state.counters["read_median_ms"] = Median(readMs);
    state.counters["read_stretch_median_ms"] = Median(allMs);
    state.counters["read_max_ms"] =
        readMs.empty() ? 0 : *std::max_element(readMs.begin(), readMs.end());
}
BENCHMARK(BM_ClickSyllableCpu)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// The CPU of decoding a board's ten syllables ahead, once each time a lesson is shown, on the
// low-priority thread that does it in the program; milliseconds per board.
void BM_DecodeBoardAhead(benchmark::State& state) {
    const std::vector<std::string> syllables = BoardSyllables();
    std::vector<double> boardMs;
    for (auto _ : state) {
        kivola::voice::VoicePack pack;
        if (!pack.Open(KIVOLA_VOICE_PACK)) {
            state.SkipWithError("no pack");
            return;
        }
        const double start = ThreadCpuMs();
        for (const std::string& syllable : syllables) {
            pack.Keep(syllable);
        }
        boardMs.push_back(ThreadCpuMs() - start);
    }
    state.counters["board_median_ms"] = Median(boardMs);
}
BENCHMARK(BM_DecodeBoardAhead)->Iterations(30)->Unit(benchmark::kMillisecond);

// A syllable read again: the Opus pack keeps the last ones decoded.
void BM_ReadKeptSyllable(benchmark::State& state) {
    kivola::voice::VoicePack pack;
    pack.Open(KIVOLA_VOICE_PACK);
    Pcm samples;
    pack.Read("xue2", samples);
    for (auto _ : state) {
        pack.Read("xue2", samples);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_ReadKeptSyllable)->Unit(benchmark::kMicrosecond);

// The normalised correlation of decoded with raw, the best within a few samples of their common
// start (the decoder gives the sound back in its place; the listening tests' correlation
// aligns the first loud samples instead, which coding may move by more than that).
double AlignedCorrelation(const Pcm& raw, const Pcm& decoded) {
    double best = 0;
    for (long lag = -5; lag <= 5; ++lag) {
        double sum = 0, a = 0, b = 0;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const long j = static_cast<long>(i) + lag;
            const double y = j >= 0 && j < static_cast<long>(decoded.size())
                                 ? decoded[static_cast<std::size_t>(j)]
                                 : 0;
            sum += raw[i] * y;
            a += static_cast<double>(raw[i]) * raw[i];
            b += y * y;
        }
        best = std::max(best, sum / std::sqrt(a * b + 1));
    }
    return best;
}

void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * M_PI / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w(1);
            for (std::size_t j = 0; j < length / 2; ++j) {
                const auto u = a[i + j];
                const auto v = a[i + j + length / 2] * w;
                a[i + j] = u + v;
                a[i + j + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

// The log-spectral distance (dB) of decoded against raw: over 512-sample Hann frames (hop 256)
// of the syllable's sounding part (frames within 30 dB of its loudest), the root mean square
// of the difference of the two power spectra in dB, each bin floored 60 dB below the raw
// frame's strongest, averaged over the frames.
double LogSpectralDistance(const Pcm& raw, const Pcm& decoded) {
    constexpr std::size_t kFrame = 512, kHop = 256;
    std::vector<double> energies;
    for (std::size_t at = 0; at + kFrame <= raw.size(); at += kHop) {
        double e = 0;
        for (std::size_t i = at; i < at + kFrame; ++i) {
            e += static_cast<double>(raw[i]) * raw[i];
        }
        energies.push_back(e);
    }
    const double loudest =
        energies.empty() ? 0 : *std::max_element(energies.begin(), energies.end());
    double sum = 0;
    int frames = 0;
    for (std::size_t f = 0; f < energies.size(); ++f) {
        if (energies[f] < loudest * 1e-3) {
            continue;
        }
        std::vector<std::complex<double>> a(kFrame), b(kFrame);
        for (std::size_t i = 0; i < kFrame; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kFrame);
            a[i] = w * raw[f * kHop + i];
            b[i] = w * (f * kHop + i < decoded.size() ? decoded[f * kHop + i] : 0);
        }
        Fft(a);
        Fft(b);
        double strongest = 0;
        for (std::size_t k = 1; k < kFrame / 2; ++k) {
            strongest = std::max(strongest, std::norm(a[k]));
        }
        const double floor = strongest * 1e-6 + 1e-9;
        double d = 0;
        for (std::size_t k = 1; k < kFrame / 2; ++k) {
            const double l = 10 * std::log10(std::max(std::norm(a[k]), floor) /
                                             std::max(std::norm(b[k]), floor));
            d += l * l;
        }
        sum += std::sqrt(d / (kFrame / 2 - 1));
        ++frames;
    }
    return frames > 0 ? sum / frames : 0;
}

// Every syllable decoded from the Opus pack against the raw pack's.
void BM_OpusAgainstRaw(benchmark::State& state) {
    kivola::voice::VoicePack opus, raw;
    if (!opus.Open(KIVOLA_VOICE_PACK) || !raw.Open(KIVOLA_VOICE_PACK_RAW) ||
        opus.Count() != raw.Count()) {
        state.SkipWithError("the two packs are not there or differ");
        return;
    }
    std::vector<double> correlations, distances;
    std::string worstCorrelated, worstDistant;
    double lowest = 2, highest = 0;
    int failed = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < raw.Count(); ++i) {
            const std::string name = raw.NameAt(i);
            Pcm a, b;
            if (!raw.Read(name, a) || !opus.Read(name, b) || a.size() != b.size()) {
                ++failed;
                continue;
            }
            const double c = AlignedCorrelation(a, b);
            const double d = LogSpectralDistance(a, b);
            correlations.push_back(c);
            distances.push_back(d);
            if (c < lowest) {
                lowest = c;
                worstCorrelated = name;
            }
            if (d > highest) {
                highest = d;
                worstDistant = name;
            }
        }
    }
    state.SetLabel("lowest correlation " + worstCorrelated + ", farthest spectrum " + worstDistant);
    state.counters["syllables"] = static_cast<double>(correlations.size());
    state.counters["failed"] = failed;
    state.counters["correlation_min"] = lowest;
    state.counters["correlation_median"] = Median(correlations);
    state.counters["below_0.9"] = static_cast<double>(
        std::count_if(correlations.begin(), correlations.end(), [](double c) { return c <= 0.9; }));
    state.counters["lsd_median_dB"] = Median(distances);
    state.counters["lsd_worst_dB"] = highest;
}
BENCHMARK(BM_OpusAgainstRaw)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
