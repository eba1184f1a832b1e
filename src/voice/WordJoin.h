#pragma once
// A word read from syllables recorded one at a time: the syllables follow each other without
// a pause, each overlapping the one before it by a short cross-fade, so the word is heard as
// one sound. No Qt.

#include <cstdint>
#include <vector>

namespace kivola::voice {

// How long two syllables of a word overlap.
inline constexpr int kWordCrossFadeMs = 30;

// The syllables (16-bit mono PCM at sampleRate) joined into one: each syllable but the last
// is cut crossFadeMs after its last sound (its last 5 ms within 30 dB of its loudest: what a
// syllable said alone trails below that is no pause in a word), and the next one starts
// crossFadeMs before that cut, fading in while the one before fades out. Empty syllables are
// passed over.
std::vector<std::int16_t> JoinSyllables(const std::vector<std::vector<std::int16_t>>& syllables,
                                        int sampleRate, int crossFadeMs = kWordCrossFadeMs);

} // namespace kivola::voice
