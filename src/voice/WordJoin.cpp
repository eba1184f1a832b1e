#include "voice/WordJoin.h"

#include <algorithm>
#include <cmath>

namespace kivola::voice {
namespace {

// Where a syllable's sound ends inside a word: one past the last 5 ms frame within 30 dB of
// its loudest. A syllable recorded alone trails off for a few hundred milliseconds below that
// (breath, the room), which inside a word would be heard as a pause.
std::size_t EndInWord(const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::size_t frame = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate) / 200);
    std::vector<double> powers;
    for (std::size_t start = 0; start < samples.size(); start += frame) {
        const std::size_t end = std::min(samples.size(), start + frame);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
        }
        powers.push_back(sum / static_cast<double>(end - start));
    }
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    for (std::size_t i = powers.size(); i-- > 0;) {
        if (loudest > 0 && powers[i] >= loudest / 1000) {
            return std::min(samples.size(), (i + 1) * frame);
        }
    }
    return 0;
}

} // namespace

std::vector<std::int16_t> JoinSyllables(const std::vector<std::vector<std::int16_t>>& syllables,
                                        int sampleRate, int crossFadeMs) {
    const std::size_t fade =
        static_cast<std::size_t>(std::max(0, sampleRate) * std::max(0, crossFadeMs) / 1000);
    std::vector<std::int16_t> joined;
    std::size_t remaining = 0;
    for (const std::vector<std::int16_t>& syllable : syllables) {
        remaining += syllable.empty() ? 0 : 1;
    }
    for (const std::vector<std::int16_t>& syllable : syllables) {
        if (syllable.empty()) {
            continue;
        }
        --remaining;
        std::size_t length = syllable.size();
        if (remaining > 0) {
            const std::size_t end = EndInWord(syllable, sampleRate);
            length = std::min(length, end + fade);
        }
        // The overlap with what is there already: no longer than either side.
        const std::size_t overlap = std::min({fade, joined.size(), length});
        const std::size_t start = joined.size() - overlap;
        for (std::size_t k = 0; k < overlap; ++k) {
            const double in = (static_cast<double>(k) + 0.5) / static_cast<double>(overlap);
            const double mixed = joined[start + k] * (1.0 - in) + syllable[k] * in;
            joined[start + k] =
                static_cast<std::int16_t>(std::clamp(std::lround(mixed), -32768L, 32767L));
        }
        joined.insert(joined.end(), syllable.begin() + static_cast<std::ptrdiff_t>(overlap),
                      syllable.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return joined;
}

} // namespace kivola::voice
