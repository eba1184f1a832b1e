#include "voice/WordJoin.h"

#include "voice/Loudness.h"

#include <algorithm>
#include <cmath>

namespace kivola::voice {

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
            const std::size_t end = SoundingEnd(syllable.data(), syllable.size(), sampleRate);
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
