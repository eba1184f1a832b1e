#pragma once
// Measures of a recorded syllable (16-bit mono PCM), shared by the build's preparation of
// the recordings and the checks on them.

#include <cstddef>
#include <cstdint>

namespace kivola::voice {

// The level of the syllable's sounding part in dB below full scale: the mean power of the
// 10 ms frames within 25 dB of the loudest frame. -120 for silence.
double ActiveLevelDb(const std::int16_t* samples, std::size_t count, int sampleRate);

// The samples before the first 5 ms frame within 30 dB of the loudest frame: the silence a
// listener waits through before the syllable starts. count for silence.
std::size_t LeadingSilence(const std::int16_t* samples, std::size_t count, int sampleRate);

// One past the last 5 ms frame within 45 dB of the loudest frame; 0 for silence.
std::size_t SoundingEnd(const std::int16_t* samples, std::size_t count, int sampleRate);

} // namespace kivola::voice
