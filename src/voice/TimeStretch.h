#pragma once
// Changes the speed of speech without changing its pitch (SoundTouch's time stretching).

#include <cstdint>
#include <vector>

namespace kivola::voice {

// samples played tempo times as fast (0.25..4; 1 gives them back as they are), at the same
// pitch. The result starts with the first sound and holds the whole of it.
std::vector<std::int16_t> Stretch(const std::vector<std::int16_t>& samples, int sampleRate,
                                  double tempo);

} // namespace kivola::voice
