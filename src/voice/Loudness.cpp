/*
 * Three measures of 16-bit mono PCM that share one method: the samples are cut into fixed-length
 * frames, each frame's mean power is taken, and frames are compared with the loudest one.
 * ActiveLevelDb averages the loud frames, LeadingSilence finds the first frame near the peak, and
 * SoundingEnd finds the last frame above a lower threshold. Each call works from its own arguments
 * and keeps no state.
 */
#include "voice/Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kivola::voice {
namespace {

// The mean power of each frame of frameSamples samples (the last one may be shorter).
std::vector<double> FramePowers(const std::int16_t* samples, std::size_t count,
                                std::size_t frameSamples) {
    // Each frame is divided by its own length, so a short last frame is measured like the others:
    // with count 1000 and frameSamples 441 the frames hold 441, 441 and 118 samples.
    std::vector<double> powers;
    for (std::size_t start = 0; start < count; start += frameSamples) {
        const std::size_t end = std::min(count, start + frameSamples);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        powers.push_back(sum / static_cast<double>(end - start));
    }
    return powers;
}

// A dB difference as a power ratio: -25 gives about 0.00316.
double Ratio(double db) {
    return std::pow(10.0, db / 10.0);
}

std::size_t FrameOf(int sampleRate, int milliseconds) {
    // At 16000 Hz, 10 ms is 160 samples; the floor of 1 keeps the frame loop advancing at very low
    // rates.
    return std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate) * milliseconds / 1000);
}

} // namespace

double ActiveLevelDb(const std::int16_t* samples, std::size_t count, int sampleRate) {
    const std::vector<double> powers = FramePowers(samples, count, FrameOf(sampleRate, 10));
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    // Empty or all-zero input stops here, before any division by zero frames or log of zero.
    if (loudest <= 0) {
        return -120;
    }
    double sum = 0;
    int frames = 0;
    for (double p : powers) {
        // The loudest frame always passes, so frames is at least 1 below.
        if (p >= loudest * Ratio(-25)) {
            sum += p;
            ++frames;
        }
    }
    // Power is relative to full-scale power 32768², so a full-scale square wave measures 0 dB.
    return 10 * std::log10(sum / frames / (32768.0 * 32768.0));
}

std::size_t LeadingSilence(const std::int16_t* samples, std::size_t count, int sampleRate) {
    const std::size_t frame = FrameOf(sampleRate, 5);
    const std::vector<double> powers = FramePowers(samples, count, frame);
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    if (loudest <= 0) {
        return count;
    }
    for (std::size_t i = 0; i < powers.size(); ++i) {
        if (powers[i] >= loudest * Ratio(-30)) {
            // The result is always the start of a frame, a multiple of frame.
            return i * frame;
        }
    }
    return count;
}

std::size_t SoundingEnd(const std::int16_t* samples, std::size_t count, int sampleRate) {
    const std::size_t frame = FrameOf(sampleRate, 5);
    const std::vector<double> powers = FramePowers(samples, count, frame);
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    if (loudest <= 0) {
        return 0;
    }
    for (std::size_t i = powers.size(); i-- > 0;) {
        if (powers[i] >= loudest * Ratio(-45)) {
            // The last frame may be shorter, so the end is capped at count.
            return std::min(count, (i + 1) * frame);
        }
    }
    return 0;
}

} // namespace kivola::voice
