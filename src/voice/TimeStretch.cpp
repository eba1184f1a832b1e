/*
 * Converts samples to floats, feeds them to a SoundTouch stretcher with speech settings in one
 * call, flushes and drains it, then rounds back to int16 and trims the flush padding. Nothing is
 * kept between calls.
 */
#include "voice/TimeStretch.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace kivola::voice {

std::vector<std::int16_t> Stretch(const std::vector<std::int16_t>& samples, int sampleRate,
                                  double tempo) {
    // A tempo within 1e-6 of 1, empty input or a non-positive rate returns the input unchanged.
    if (std::abs(tempo - 1.0) < 1e-6 || samples.empty() || sampleRate <= 0) {
        return samples;
    }
    // Tempo 6 would be held at 4.
    tempo = std::clamp(tempo, 0.25, 4.0);
    soundtouch::SoundTouch stretcher;
    stretcher.setSampleRate(static_cast<unsigned>(sampleRate));
    stretcher.setChannels(1);
    stretcher.setTempo(tempo);
    // Settings for speech: shorter sequences and seek windows than for music keep the
    // syllable's onset crisp.
    stretcher.setSetting(SETTING_SEQUENCE_MS, 40);
    stretcher.setSetting(SETTING_SEEKWINDOW_MS, 15);
    stretcher.setSetting(SETTING_OVERLAP_MS, 8);

    std::vector<float> input(samples.size());
    std::transform(samples.begin(), samples.end(), input.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    stretcher.putSamples(input.data(), static_cast<unsigned>(input.size()));
    // flush pushes out what the stretcher still holds.
    stretcher.flush();

    std::vector<std::int16_t> output;
    // For example, 16000 samples at tempo 2 are expected to give 8000.
    const std::size_t expected =
        static_cast<std::size_t>(static_cast<double>(samples.size()) / tempo);
    output.reserve(expected + 4096);
    float block[4096];
    for (;;) {
        const unsigned got = stretcher.receiveSamples(block, 4096);
        if (got == 0) {
            break;
        }
        for (unsigned i = 0; i < got; ++i) {
            // The clamp keeps +1.0 (32768) from overflowing int16.
            const float v = std::clamp(block[i] * 32768.0f, -32768.0f, 32767.0f);
            output.push_back(static_cast<std::int16_t>(std::lround(v)));
        }
    }
    // flush() pads the end with silence; the length follows the tempo.
    if (output.size() > expected) {
        output.resize(expected);
    }
    return output;
}

} // namespace kivola::voice
