#pragma once
// The speech engine's output caught in memory, and measures of PCM: what the tests hear.

#include "speech/AudioOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kivola::test {

using Pcm = std::vector<std::int16_t>;

// What reached an output; shared so that it outlives the engine that owns the output.
// `samples` keeps everything ever written; `pieces` is cut at every Discard, so the last
// piece is what a listener hears after the last Stop.
struct Capture {
    std::mutex mutex;
    std::condition_variable wrote;
    Pcm samples;
    std::vector<Pcm> pieces{Pcm()};
    int sampleRate = 0;
    int discards = 0;

    std::size_t Size() {
        std::lock_guard<std::mutex> lock(mutex);
        return samples.size();
    }
    Pcm Since(std::size_t from) {
        std::lock_guard<std::mutex> lock(mutex);
        return Pcm(samples.begin() + static_cast<std::ptrdiff_t>(std::min(from, samples.size())),
                   samples.end());
    }
    Pcm Last() {
        std::lock_guard<std::mutex> lock(mutex);
        return pieces.back();
    }
    int Discards() {
        std::lock_guard<std::mutex> lock(mutex);
        return discards;
    }
    bool WaitForMoreThan(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return wrote.wait_for(lock, std::chrono::seconds(10),
                              [&] { return samples.size() > count; });
    }
};

class CaptureOutput : public AudioOutput {
public:
    explicit CaptureOutput(std::shared_ptr<Capture> capture) : m_capture(std::move(capture)) {}
    void Write(const std::int16_t* samples, std::size_t count, int sampleRate) override {
        std::lock_guard<std::mutex> lock(m_capture->mutex);
        m_capture->samples.insert(m_capture->samples.end(), samples, samples + count);
        m_capture->pieces.back().insert(m_capture->pieces.back().end(), samples, samples + count);
        m_capture->sampleRate = sampleRate;
        m_capture->wrote.notify_all();
    }
    void Discard() override {
        std::lock_guard<std::mutex> lock(m_capture->mutex);
        ++m_capture->discards;
        m_capture->pieces.emplace_back();
    }

private:
    std::shared_ptr<Capture> m_capture;
};

inline int Peak(const Pcm& pcm) {
    int peak = 0;
    for (std::int16_t s : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

// espeak-ng adds a little flutter: two readings of one text match in length and peak within
// a small tolerance.
inline bool Similar(const Pcm& a, const Pcm& b) {
    const double size = static_cast<double>(a.size()) / std::max<std::size_t>(b.size(), 1);
    const double peak = static_cast<double>(Peak(a)) / std::max(Peak(b), 1);
    return !a.empty() && size > 0.98 && size < 1.02 && peak > 0.9 && peak < 1.1;
}

inline std::string Describe(const Pcm& a, const Pcm& b) {
    return std::to_string(a.size()) + " samples (peak " + std::to_string(Peak(a)) + ") against " +
           std::to_string(b.size()) + " (peak " + std::to_string(Peak(b)) + ")";
}

// A sample is loud above this: far above the flutter of silence, far below speech.
constexpr int kLoudThreshold = 800;

inline std::size_t CountLoud(const Pcm& pcm, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    std::size_t count = 0;
    for (std::size_t i = from; i < std::min(to, pcm.size()); ++i) {
        count += std::abs(static_cast<int>(pcm[i])) > kLoudThreshold ? 1 : 0;
    }
    return count;
}

// One sound of a recording: where its first and last loud samples are, and how many loud
// samples it holds.
struct Sound {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t loud = 0;
};

// The sounds of pcm: runs of loud samples no more than gap samples apart.
inline std::vector<Sound> SplitIntoSounds(const Pcm& pcm, std::size_t gap) {
    std::vector<Sound> sounds;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        if (std::abs(static_cast<int>(pcm[i])) <= kLoudThreshold) {
            continue;
        }
        if (sounds.empty() || i - sounds.back().last > gap) {
            sounds.push_back({i, i, 0});
        }
        sounds.back().last = i;
        ++sounds.back().loud;
    }
    return sounds;
}

// How closely heard holds model: the best normalised correlation of the two, model's first
// loud sample placed within reach samples of heard's first (sounds split at gap samples of
// quiet). 1 is the same sound at any loudness; 0 when either holds no loud sample.
inline double Correlation(const Pcm& heard, const Pcm& model, std::size_t gap, long reach) {
    const std::vector<Sound> h = SplitIntoSounds(heard, gap);
    const std::vector<Sound> m = SplitIntoSounds(model, gap);
    if (h.empty() || m.empty()) {
        return 0;
    }
    double best = 0;
    for (long lag = -reach; lag <= reach; ++lag) {
        const long shift = static_cast<long>(h[0].first) - static_cast<long>(m[0].first) + lag;
        double sum = 0, a = 0, b = 0;
        for (std::size_t i = 0; i < model.size(); ++i) {
            const long j = static_cast<long>(i) + shift;
            const double y = j >= 0 && j < static_cast<long>(heard.size())
                                 ? heard[static_cast<std::size_t>(j)]
                                 : 0;
            sum += model[i] * y;
            a += static_cast<double>(model[i]) * model[i];
            b += y * y;
        }
        best = std::max(best, sum / std::sqrt(a * b + 1));
    }
    return best;
}

} // namespace kivola::test
