#pragma once
// The prepared recordings: one file of mono syllables with an index, mapped into memory and
// read one syllable at a time. Two forms share the index: the raw form holds 16-bit PCM, the
// Opus form holds each syllable coded with Opus at a lower rate and decodes it when it is
// read, back to the pack's sample rate.
//
// Raw form (little-endian): the 8 bytes "KVPACK01", then u32 count, u32 sample rate, i32 the
// level every syllable was brought to (hundredths of a dB below full scale), u32 reserved;
// then count index entries sorted by name: 8 bytes of name ("zhang3", zero-padded),
// u32 offset of the samples from the file's start, u32 number of samples, u32 FNV-1a hash
// of the samples' bytes; then the samples.
//
// Opus form: "KVOPUS01", u32 count, u32 sample rate (of the samples Read gives), i32 level,
// u32 the coded rate, u32 the decoder's delay (samples at the coded rate to drop), u32 the
// samples of one Opus frame at the coded rate; then count entries sorted by name: 8 bytes of
// name, u32 offset, u32 number of bytes, u32 number of samples (at the sample rate), u32
// FNV-1a hash of the bytes; then each syllable's Opus packets, each after its length (one
// byte below 252, else two: 252 + length % 4, then (length - that) / 4).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivola::voice {

struct PackEntry {
    std::string name; // numbered pinyin, at most 8 bytes
    std::vector<std::int16_t> samples;
};

// Writes a raw pack; false when the file cannot be written or a name is too long.
bool WriteVoicePack(const std::string& path, std::vector<PackEntry> entries, int sampleRate,
                    double levelDb);

// How a pack's syllables are coded in Opus.
struct OpusCoding {
    int codedRate = 24000; // 8, 12, 16, 24 or 48 kHz
    int bitsPerSecond = 24000;
    int frameMs = 20;
    // A syllable whose decoded sound correlates less with its samples is coded again with
    // 8 kbit/s more, up to twice bitsPerSecond.
    double leastCorrelation = 0.93;
};
// Writes an Opus pack of samples at sampleRate; false when the file cannot be written, a name
// is too long or the coder refuses the settings.
bool WriteOpusVoicePack(const std::string& path, std::vector<PackEntry> entries, int sampleRate,
                        double levelDb, const OpusCoding& coding = {});

// Resamples samples from one rate to another (high quality, no delay), to exactly count samples.
std::vector<float> Resample(const float* samples, std::size_t size, int fromRate, int toRate,
                            std::size_t count);

class VoicePack {
public:
    VoicePack() = default;
    ~VoicePack();
    VoicePack(const VoicePack&) = delete;
    VoicePack& operator=(const VoicePack&) = delete;

    // Maps the file and checks its header and index; false (and an empty pack) when the
    // file is missing, is no regular file or is not a pack.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_data != nullptr; }
    // Whether the syllables are Opus-coded (decoded when read).
    bool IsCoded() const { return m_coded; }

    int SampleRate() const { return m_sampleRate; }
    double LevelDb() const { return m_levelDb; }
    std::size_t Count() const { return m_count; }
    std::string NameAt(std::size_t index) const;

    // Whether the index names the syllable (its samples may still be damaged).
    bool Has(std::string_view syllable) const;
    // The syllable's samples at SampleRate(); false when it is not in the pack, or its data
    // lie past the end of the file, do not match their hash or do not decode. The few syllables
    // read last are kept decoded. Safe to call from several threads.
    bool Read(std::string_view syllable, std::vector<std::int16_t>& samples) const;
    // Decodes a coded syllable into the kept ones, ahead of its Read, unless it is kept
    // already; either way it becomes the newest kept. False when Read would fail. A pack of
    // plain samples keeps nothing (its samples are read as fast as kept ones): there, false
    // only when the index does not name the syllable.
    bool Keep(std::string_view syllable) const;
    // Whether the syllable is kept decoded (for tests).
    bool IsKept(std::string_view syllable) const;

private:
    const unsigned char* Find(std::string_view syllable) const;
    bool ReadRaw(const unsigned char* entry, std::vector<std::int16_t>& samples) const;
    // The kept samples of a coded syllable, decoded and kept first when they are not there;
    // samples may be null.
    bool ReadKept(std::string_view syllable, const unsigned char* entry,
                  std::vector<std::int16_t>* samples) const;
    bool Decode(const unsigned char* entry, std::vector<std::int16_t>& samples) const;

    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_count = 0;
    bool m_coded = false;
    std::size_t m_headerSize = 0;
    std::size_t m_entrySize = 0;
    int m_sampleRate = 0;
    double m_levelDb = 0;
    int m_codedRate = 0;
    int m_delay = 0;
    int m_frame = 0;

    // The syllables decoded last, the newest first.
    mutable std::mutex m_cacheMutex;
    mutable std::deque<std::pair<std::string, std::vector<std::int16_t>>> m_cache;
};

} // namespace kivola::voice
