#pragma once
// The prepared recordings: one file of 16-bit mono PCM syllables with an index, mapped into
// memory and read one syllable at a time.
//
// Layout (little-endian): the 8 bytes "KVPACK01", then u32 count, u32 sample rate, i32 the
// level every syllable was brought to (hundredths of a dB below full scale), u32 reserved;
// then count index entries sorted by name: 8 bytes of name ("zhang3", zero-padded),
// u32 offset of the samples from the file's start, u32 number of samples, u32 FNV-1a hash
// of the samples' bytes; then the samples.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivola::voice {

struct PackEntry {
    std::string name; // numbered pinyin, at most 8 bytes
    std::vector<std::int16_t> samples;
};

// Writes a pack; false when the file cannot be written or a name is too long.
bool WriteVoicePack(const std::string& path, std::vector<PackEntry> entries, int sampleRate,
                    double levelDb);

class VoicePack {
public:
    VoicePack() = default;
    ~VoicePack();
    VoicePack(const VoicePack&) = delete;
    VoicePack& operator=(const VoicePack&) = delete;

    // Maps the file and checks its header and index; false (and an empty pack) when the
    // file is missing or not a pack.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_data != nullptr; }

    int SampleRate() const { return m_sampleRate; }
    double LevelDb() const { return m_levelDb; }
    std::size_t Count() const { return m_count; }
    std::string NameAt(std::size_t index) const;

    // Whether the index names the syllable (its samples may still be damaged).
    bool Has(std::string_view syllable) const;
    // The syllable's samples; false when it is not in the pack, or its samples lie past the
    // end of the file or do not match their hash.
    bool Read(std::string_view syllable, std::vector<std::int16_t>& samples) const;

private:
    const unsigned char* Find(std::string_view syllable) const;

    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_count = 0;
    int m_sampleRate = 0;
    double m_levelDb = 0;
};

} // namespace kivola::voice
