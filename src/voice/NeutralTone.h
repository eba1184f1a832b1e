#pragma once
// The neutral tone (了 le, 的 de, 们 men …) made from the speaker's own recording of the
// syllable in another tone: short, soft, and at the pitch Mandarin gives it after the tone
// before it. Pitch is measured by autocorrelation and moved with SoundTouch.

#include <cstdint>
#include <vector>

namespace kivola::voice {

// The pitch (Hz) of samples in 10 ms steps, each from a 40 ms window; 0 where the window is
// unvoiced or quiet. Pitches between 70 and 500 Hz are found.
std::vector<double> PitchTrack(const std::vector<std::int16_t>& samples, int sampleRate);

// The median of the voiced steps of PitchTrack; 0 when none is voiced.
double MedianPitch(const std::vector<std::int16_t>& samples, int sampleRate);

// Where the neutral tone's pitch starts and ends after previousTone (1..4; anything else: a
// syllable alone), on the five-level scale of tone letters (5 the speaker's high level
// pitch, 1 the lowest): after the first and second tones mid-low, after the third mid-high,
// after the fourth low; alone a light fall from the middle.
struct PitchLevels {
    double start;
    double end;
};
PitchLevels NeutralToneLevels(int previousTone);

// The pitch (Hz) of level on the speaker's scale whose level 5 is highHz; the five levels
// span ten semitones.
double PitchOfLevel(double level, double highHz);

// source (the syllable in another tone) spoken in the neutral tone after previousTone: its
// pitch moved onto NeutralToneLevels on the scale of highHz, about half as long at tempo 1
// and tempo times as fast besides, faded in and out and brought to levelDb (the level of
// Loudness's ActiveLevelDb). Empty when source holds no sound.
std::vector<std::int16_t> MakeNeutralTone(const std::vector<std::int16_t>& source, int sampleRate,
                                          double highHz, int previousTone, double tempo,
                                          double levelDb);

} // namespace kivola::voice
