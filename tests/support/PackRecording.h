#pragma once
// One syllable's prepared samples, read from a voice pack as the program reads them.
#include "voice/VoicePack.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivola::test {

// The samples of syllable ("xue2") in the pack at packPath; empty when the pack or the
// syllable is missing or damaged.
inline std::vector<std::int16_t> PackRecording(const std::string& packPath,
                                               const std::string& syllable) {
    voice::VoicePack pack;
    std::vector<std::int16_t> samples;
    if (pack.Open(packPath)) {
        pack.Read(syllable, samples);
    }
    return samples;
}

} // namespace kivola::test
