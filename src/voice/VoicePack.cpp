/*
 * Writes and reads the pack files described in VoicePack.h. Both writers sort their entries by
 * name, build the header and index in one string and the syllable data in another, then pass both
 * to WriteFile. VoicePack::Open maps a file and checks its header, and Find binary-searches the
 * sorted index. Read either turns raw 16-bit samples back into numbers after checking their hash,
 * or, for Opus packs, goes through ReadKept, which serves a shared newest-first cache under
 * m_cacheMutex and decodes with DecodeSyllable outside that lock. Each thread reuses one Opus
 * decoder and one soxr resampler held in a thread_local Decoding. The Opus writer decodes each
 * syllable it codes with that same DecodeSyllable.
 */
#include "voice/VoicePack.h"

#include "app/RegularFile.h"

#include <opus.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kivola::voice {
namespace {

constexpr char kMagic[8] = {'K', 'V', 'P', 'A', 'C', 'K', '0', '1'};
// Raw header: 8 magic bytes and four u32 fields (8 + 16 = 24); a raw entry is the 8-byte name and
// three u32 fields (8 + 12 = 20).
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kEntrySize = 20;
constexpr char kOpusMagic[8] = {'K', 'V', 'O', 'P', 'U', 'S', '0', '1'};
// The Opus header adds the coded rate, delay and frame (8 + 24 = 32); its entries add the byte
// count to the raw fields (8 + 16 = 24).
constexpr std::size_t kOpusHeaderSize = 32;
constexpr std::size_t kOpusEntrySize = 24;
constexpr std::size_t kNameSize = 8;
// The largest Opus packet, and the longest frame (120 ms) at the highest rate.
constexpr int kLargestPacket = 1275;
// 48000 * 120 / 1000 = 5760 samples: the room each opus_decode_float call is given.
constexpr int kLongestFrame = 48000 * 120 / 1000;
// The syllables kept decoded: the board's ten, decoded ahead of their clicks, the words read
// with them, and the lesson before.
constexpr std::size_t kCachedSyllables = 32;

// Assembled byte by byte, so it reads the mapped file at any alignment and gives the same value on
// any host byte order.
std::uint32_t ReadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// 32-bit FNV-1a (offset basis 2166136261, prime 16777619); an empty range hashes to the basis
// itself.
std::uint32_t Hash(const unsigned char* bytes, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
}

// The samples at the coded rate that hold count samples at the sample rate.
std::size_t CodedLength(std::size_t count, int sampleRate, int codedRate) {
    // Rounds to nearest: 44100 samples at 44100 Hz coded at 24000 give (44100 * 24000 + 22050) /
    // 44100 = 24000. The callers keep sampleRate above zero, because it is the divisor.
    const auto rate = static_cast<std::uint64_t>(sampleRate);
    return static_cast<std::size_t>((count * static_cast<std::uint64_t>(codedRate) + rate / 2) /
                                    rate);
}

// Inverse of the reader's prefix parsing: 1000 gives 252 + (1000 & 3) = 252, then (1000 - 252) / 4
// = 187, and the reader adds 252 + 4 * 187 = 1000. At 1275 the bytes are 255 and 255, so both
// still fit in a byte.
void PutPacketLength(std::string& out, int length) {
    if (length < 252) {
        out.push_back(static_cast<char>(length));
        return;
    }
    const int first = 252 + (length & 3);
    out.push_back(static_cast<char>(first));
    out.push_back(static_cast<char>((length - first) / 4));
}

struct EncoderFree {
    void operator()(OpusEncoder* encoder) const { opus_encoder_destroy(encoder); }
};
struct DecoderFree {
    void operator()(OpusDecoder* decoder) const { opus_decoder_destroy(decoder); }
};

// Writes path + ".tmp" and renames it over path only when both writes and the close succeed, so a
// failed write never touches the file at path. A failed rename leaves the temporary file behind.
bool WriteFile(const std::string& path, const std::string& head, const std::string& body) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
                         std::fwrite(body.data(), 1, body.size(), file) == body.size();
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// The name field is zero-padded, but an 8-byte name fills it with no terminator, so strnlen stops
// at kNameSize.
std::string_view NameOf(const unsigned char* entry) {
    const char* name = reinterpret_cast<const char*>(entry);
    return {name, strnlen(name, kNameSize)};
}

} // namespace

bool WriteVoicePack(const std::string& path, std::vector<PackEntry> entries, int sampleRate,
                    double levelDb) {
    // Find relies on this byte order, which is the order std::string's < gives. The sort works on
    // the by-value parameter. Duplicate names are kept, and Find then returns whichever of them
    // its search reaches.
    std::sort(entries.begin(), entries.end(),
              [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
    std::string head(kMagic, sizeof kMagic);
    PutU32(head, static_cast<std::uint32_t>(entries.size()));
    PutU32(head, static_cast<std::uint32_t>(sampleRate));
    // Level stored in hundredths of a dB, truncated toward zero: -3.456 becomes -345.
    PutU32(head, static_cast<std::uint32_t>(static_cast<std::int32_t>(levelDb * 100)));
    PutU32(head, 0);
    std::string body;
    // The samples start right after the index: 24 + 20 * count bytes into the file.
    std::size_t offset = kHeaderSize + kEntrySize * entries.size();
    for (const PackEntry& entry : entries) {
        // This check fails before WriteFile runs, so no file is created.
        if (entry.name.empty() || entry.name.size() > kNameSize) {
            return false;
        }
        std::string name = entry.name;
        name.resize(kNameSize, '\0');
        head += name;
        std::string bytes;
        for (std::int16_t s : entry.samples) {
            // Two little-endian bytes per sample, the order ReadRaw puts back together.
            bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(s) & 0xFF));
            bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(s) >> 8));
        }
        PutU32(head, static_cast<std::uint32_t>(offset));
        PutU32(head, static_cast<std::uint32_t>(entry.samples.size()));
        PutU32(head, Hash(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        offset += bytes.size();
        body += bytes;
    }
    return WriteFile(path, head, body);
}

namespace {

struct ResamplerFree {
    void operator()(soxr* resampler) const { soxr_delete(resampler); }
};

// What one thread decodes with, made at its first syllable and reset for each next one:
// making a decoder and designing a resampler's filter cost more than a short syllable's
// decoding.
struct Decoding {
    // Reused while the coded rate stays the same; DecodeSyllable resets its state between
    // syllables.
    std::unique_ptr<OpusDecoder, DecoderFree> decoder;
    int decoderRate = 0;
    std::unique_ptr<soxr, ResamplerFree> resampler;
    int fromRate = 0;
    int toRate = 0;
    // Buffers that keep their capacity across syllables, so repeated reads on one thread do not
    // reallocate.
    std::vector<float> pcm;
    std::vector<float> out;
};

Decoding& ThreadDecoding() {
    // One per thread, so concurrent Reads of different syllables never share a decoder or
    // resampler.
    thread_local Decoding decoding;
    return decoding;
}

// The thread's resampler from one rate to another, cleared for a new sound; null when soxr
// refuses the rates.
soxr* ThreadResampler(int fromRate, int toRate) {
    // A change of either rate designs a new filter. Same rates only clear the old state. After a
    // soxr error the resampler is null, so the next call tries to create it again.
    Decoding& d = ThreadDecoding();
    if (d.resampler == nullptr || d.fromRate != fromRate || d.toRate != toRate) {
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        soxr_error_t error = nullptr;
        d.resampler.reset(soxr_create(fromRate, toRate, 1, &error, &io, &quality, nullptr));
        if (error != nullptr) {
            d.resampler.reset();
        }
        d.fromRate = fromRate;
        d.toRate = toRate;
    } else {
        soxr_clear(d.resampler.get());
    }
    return d.resampler.get();
}

// Resamples into out (count samples, zeroed first), feeding everything and then flushing.
void ResampleInto(const float* samples, std::size_t size, int fromRate, int toRate, float* out,
                  std::size_t count) {
    // Zero-filled first, so any output soxr does not fill stays silent.
    std::fill(out, out + count, 0.0f);
    if (size == 0 || count == 0) {
        return;
    }
    // Equal rates copy directly, cutting at count or leaving the tail zero.
    if (fromRate == toRate) {
        std::copy(samples, samples + std::min(size, count), out);
        return;
    }
    soxr* resampler = ThreadResampler(fromRate, toRate);
    if (resampler == nullptr) {
        return;
    }
    std::size_t fed = 0;
    std::size_t made = 0;
    // Whatever the resampler does not give stays silent.
    while (made < count) {
        std::size_t used = 0;
        std::size_t given = 0;
        // Once every input sample has been used, soxr is passed null input, which tells it the
        // input has ended and makes it flush what it still holds.
        const bool input = fed < size;
        if (soxr_process(resampler, input ? samples + fed : nullptr, input ? size - fed : 0, &used,
                         out + made, count - made, &given) != nullptr) {
            return;
        }
        fed += used;
        made += given;
        // A flush that gives nothing more ends the loop even if out is not full.
        if (!input && given == 0) {
            return;
        }
    }
}

} // namespace

std::vector<float> Resample(const float* samples, std::size_t size, int fromRate, int toRate,
                            std::size_t count) {
    std::vector<float> out(count, 0.0f);
    ResampleInto(samples, size, fromRate, toRate, out.data(), count);
    return out;
}

// Decodes one syllable's packets to count samples at sampleRate; false when they do not decode.
bool DecodeSyllable(const unsigned char* bytes, std::size_t size, std::size_t count, int sampleRate,
                    int codedRate, int delay, std::vector<std::int16_t>& samples) {
    // Example: 8000 samples at 16 kHz coded at 24 kHz give length 12000. With delay 100, 12100
    // samples must be decoded, because the first 100 are the codec's delay.
    const std::size_t length = CodedLength(count, sampleRate, codedRate);
    const std::size_t wanted = length + static_cast<std::size_t>(delay);
    // No syllable lasts a minute: a count that says so is not believed.
    if (length > static_cast<std::size_t>(codedRate) * 60) {
        return false;
    }
    Decoding& d = ThreadDecoding();
    // Resetting the state matches the writer, which codes each syllable from a fresh encoder, so
    // every syllable decodes on its own.
    if (d.decoder == nullptr || d.decoderRate != codedRate) {
        int error = OPUS_OK;
        d.decoder.reset(opus_decoder_create(codedRate, 1, &error));
        if (error != OPUS_OK || d.decoder == nullptr) {
            d.decoder.reset();
            return false;
        }
        d.decoderRate = codedRate;
    } else {
        opus_decoder_ctl(d.decoder.get(), OPUS_RESET_STATE);
    }
    std::vector<float>& pcm = d.pcm;
    // Spare room of one longest frame, so each decode call can write a full 120 ms.
    pcm.resize(wanted + static_cast<std::size_t>(kLongestFrame));
    std::size_t decoded = 0;
    const unsigned char* at = bytes;
    const unsigned char* end = bytes + size;
    while (at < end && decoded < wanted) {
        // Reads the length prefix that PutPacketLength wrote; a two-byte prefix cut off at the end
        // fails.
        int packet = *at++;
        if (packet >= 252) {
            if (at == end) {
                return false;
            }
            packet += 4 * *at++;
        }
        // A packet running past the data, or a buffer without room for another longest frame,
        // means the data does not match its count.
        if (packet > end - at || pcm.size() - decoded < static_cast<std::size_t>(kLongestFrame)) {
            return false;
        }
        const int got =
            opus_decode_float(d.decoder.get(), at, packet, pcm.data() + decoded, kLongestFrame, 0);
        if (got < 0) {
            return false;
        }
        decoded += static_cast<std::size_t>(got);
        at += packet;
    }
    // Packets left over after wanted are ignored; too few packets fail.
    if (decoded < wanted) {
        return false;
    }
    d.out.resize(count);
    // Skips the delay, then resamples length coded samples back to exactly count.
    ResampleInto(pcm.data() + delay, length, codedRate, sampleRate, d.out.data(), count);
    samples.resize(count);
    std::transform(d.out.begin(), d.out.end(), samples.begin(), [](float v) {
        // Scaled back to 16-bit and clamped: 1.0 would give 32768, which becomes 32767.
        return static_cast<std::int16_t>(std::lrint(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)));
    });
    return true;
}

// The normalised correlation of two sounds of one length.
double Correlation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    double sum = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        sum += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    // Sums only over the shorter length. If either side is silent the result is 1.0, so a silent
    // syllable always passes the writer's threshold.
    return aa > 0 && bb > 0 ? sum / std::sqrt(aa * bb) : 1.0;
}

bool WriteOpusVoicePack(const std::string& path, std::vector<PackEntry> entries, int sampleRate,
                        double levelDb, const OpusCoding& coding) {
    std::sort(entries.begin(), entries.end(),
              [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
    int error = OPUS_OK;
    std::unique_ptr<OpusEncoder, EncoderFree> encoder(
        opus_encoder_create(coding.codedRate, 1, OPUS_APPLICATION_AUDIO, &error));
    // sampleRate is checked here because CodedLength divides by it.
    if (error != OPUS_OK || encoder == nullptr || sampleRate <= 0) {
        return false;
    }
    OpusEncoder* e = encoder.get();
    // The encoder's lookahead is stored in the header as the delay the reader drops.
    opus_int32 delay = 0;
    if (opus_encoder_ctl(e, OPUS_SET_BITRATE(coding.bitsPerSecond)) != OPUS_OK ||
        opus_encoder_ctl(e, OPUS_SET_VBR(1)) != OPUS_OK ||
        opus_encoder_ctl(e, OPUS_SET_COMPLEXITY(10)) != OPUS_OK ||
        // As music, Opus codes these clean recordings with its transform coder alone: the
        // hiss of s, sh, c and x keeps its shape (the speech coder's noise for it correlates
        // with the recording at 0.87 against 0.94), and decoding is cheaper too.
        opus_encoder_ctl(e, OPUS_SET_SIGNAL(OPUS_SIGNAL_MUSIC)) != OPUS_OK ||
        opus_encoder_ctl(e, OPUS_GET_LOOKAHEAD(&delay)) != OPUS_OK) {
        return false;
    }
    // Example: 24000 * 20 / 1000 = 480 samples. A frame length Opus rejects makes
    // opus_encode_float fail, and then the writer returns false.
    const int frame = coding.codedRate * coding.frameMs / 1000;
    std::string head(kOpusMagic, sizeof kOpusMagic);
    PutU32(head, static_cast<std::uint32_t>(entries.size()));
    PutU32(head, static_cast<std::uint32_t>(sampleRate));
    PutU32(head, static_cast<std::uint32_t>(static_cast<std::int32_t>(levelDb * 100)));
    PutU32(head, static_cast<std::uint32_t>(coding.codedRate));
    PutU32(head, static_cast<std::uint32_t>(delay));
    PutU32(head, static_cast<std::uint32_t>(frame));
    std::string body;
    std::size_t offset = kOpusHeaderSize + kOpusEntrySize * entries.size();
    unsigned char packet[kLargestPacket];
    for (const PackEntry& entry : entries) {
        if (entry.name.empty() || entry.name.size() > kNameSize) {
            return false;
        }
        // 16-bit values scaled into [-1, 1), the inverse of DecodeSyllable's scaling.
        std::vector<float> pcm(entry.samples.size());
        std::transform(entry.samples.begin(), entry.samples.end(), pcm.begin(),
                       [](std::int16_t v) { return static_cast<float>(v) / 32768.0f; });
        const std::size_t length = CodedLength(pcm.size(), sampleRate, coding.codedRate);
        std::vector<float> coded =
            Resample(pcm.data(), pcm.size(), sampleRate, coding.codedRate, length);
        // The decoder gives the sound `delay` samples late: the last frames carry its end.
        const std::size_t frames = (length + static_cast<std::size_t>(delay) + frame - 1) / frame;
        coded.resize(frames * static_cast<std::size_t>(frame), 0.0f);
        // A syllable of mostly hiss (s, x, c) sounds right at 24 kbit/s but follows the
        // recording's waveform less closely: it gets more bits until it does.
        std::string bytes;
        // With the defaults this tries 24000, 32000, 40000 and 48000 bits per second. It stops at
        // the first rate that meets leastCorrelation, and at the latest at twice the base rate.
        for (int bits = coding.bitsPerSecond;; bits += 8000) {
            // Every syllable starts from a fresh coder, so it decodes alone.
            opus_encoder_ctl(e, OPUS_RESET_STATE);
            opus_encoder_ctl(e, OPUS_SET_BITRATE(bits));
            bytes.clear();
            for (std::size_t f = 0; f < frames; ++f) {
                const opus_int32 size =
                    opus_encode_float(e, coded.data() + f * frame, frame, packet, kLargestPacket);
                if (size < 0) {
                    return false;
                }
                PutPacketLength(bytes, size);
                bytes.append(reinterpret_cast<const char*>(packet), static_cast<std::size_t>(size));
            }
            std::vector<std::int16_t> decoded;
            // Decoded with the reader's own path. A syllable that does not decode fails the whole
            // pack.
            if (!DecodeSyllable(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                entry.samples.size(), sampleRate, coding.codedRate, delay,
                                decoded)) {
                return false;
            }
            if (bits >= 2 * coding.bitsPerSecond ||
                Correlation(decoded, entry.samples) >= coding.leastCorrelation) {
                break;
            }
        }
        std::string name = entry.name;
        name.resize(kNameSize, '\0');
        head += name;
        PutU32(head, static_cast<std::uint32_t>(offset));
        // Field order offset, bytes, samples, hash: the order Decode reads them at +0, +4, +8 and
        // +12 after the name.
        PutU32(head, static_cast<std::uint32_t>(bytes.size()));
        PutU32(head, static_cast<std::uint32_t>(entry.samples.size()));
        PutU32(head, Hash(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        offset += bytes.size();
        body += bytes;
    }
    return WriteFile(path, head, body);
}

VoicePack::~VoicePack() {
    Close();
}

bool VoicePack::Open(const std::string& path) {
    // Closing first means a failed Open leaves no pack open.
    Close();
    FileMapping mapping;
    if (!MapRegularFile(path, mapping)) {
        return false;
    }
    const unsigned char* data = mapping.data;
    const std::size_t size = mapping.size;
    // The two magics differ, so at most one form matches. The size check ensures its whole header
    // can be read.
    const bool raw = size >= kHeaderSize && std::memcmp(data, kMagic, sizeof kMagic) == 0;
    const bool coded =
        size >= kOpusHeaderSize && std::memcmp(data, kOpusMagic, sizeof kOpusMagic) == 0;
    const std::size_t headerSize = coded ? kOpusHeaderSize : kHeaderSize;
    const std::size_t entrySize = coded ? kOpusEntrySize : kEntrySize;
    // Count and sample rate sit at bytes 8 and 12 in both forms.
    const std::size_t count = raw || coded ? ReadU32(data + 8) : 0;
    const int sampleRate = raw || coded ? static_cast<int>(ReadU32(data + 12)) : 0;
    // Divides rather than multiplies, so a huge count cannot overflow. For example, a raw file of
    // 1000 bytes holds at most (1000 - 24) / 20 = 48 entries.
    bool good = (raw || coded) && count <= (size - headerSize) / entrySize;
    if (good && coded) {
        m_codedRate = static_cast<int>(ReadU32(data + 20));
        m_delay = static_cast<int>(ReadU32(data + 24));
        m_frame = static_cast<int>(ReadU32(data + 28));
        // The rates an Opus decoder accepts.
        const int rates[] = {8000, 12000, 16000, 24000, 48000};
        good = std::find(std::begin(rates), std::end(rates), m_codedRate) != std::end(rates) &&
               sampleRate > 0 && sampleRate <= 192000 && m_delay >= 0 && m_delay <= m_codedRate &&
               m_frame > 0 && m_frame <= kLongestFrame;
    }
    if (!good) {
        UnmapFile(mapping);
        return false;
    }
    m_data = data;
    m_size = size;
    m_count = count;
    m_coded = coded;
    m_headerSize = headerSize;
    m_entrySize = entrySize;
    m_sampleRate = sampleRate;
    // Read as signed and turned back from hundredths into dB.
    m_levelDb = static_cast<std::int32_t>(ReadU32(data + 16)) / 100.0;
    return true;
}

void VoicePack::Close() {
    FileMapping mapping{m_data, m_size};
    UnmapFile(mapping);
    m_data = nullptr;
    m_size = 0;
    m_count = 0;
    m_coded = false;
    // The cache is cleared under its lock because other threads may be inside ReadKept.
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_cache.clear();
}

std::string VoicePack::NameAt(std::size_t index) const {
    // An index past the end gives an empty name.
    if (index >= m_count) {
        return {};
    }
    return std::string(NameOf(m_data + m_headerSize + index * m_entrySize));
}

const unsigned char* VoicePack::Find(std::string_view syllable) const {
    std::size_t low = 0;
    std::size_t high = m_count;
    // Binary search over the index Open bounded. With no pack open, m_count is zero and the search
    // finds nothing.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const unsigned char* entry = m_data + m_headerSize + middle * m_entrySize;
        const std::string_view name = NameOf(entry);
        if (name == syllable) {
            return entry;
        }
        if (name < syllable) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}

bool VoicePack::Has(std::string_view syllable) const {
    return Find(syllable) != nullptr;
}

bool VoicePack::Read(std::string_view syllable, std::vector<std::int16_t>& samples) const {
    // Cleared first. Every path that returns false leaves samples empty, because decoded data is
    // copied in only on success.
    samples.clear();
    const unsigned char* entry = Find(syllable);
    if (entry == nullptr) {
        return false;
    }
    if (!m_coded) {
        return ReadRaw(entry, samples);
    }
    return ReadKept(syllable, entry, &samples);
}

bool VoicePack::Keep(std::string_view syllable) const {
    const unsigned char* entry = Find(syllable);
    if (entry == nullptr) {
        return false;
    }
    // A raw pack has nothing to decode, so any syllable the index names counts as kept.
    return !m_coded || ReadKept(syllable, entry, nullptr);
}

bool VoicePack::IsKept(std::string_view syllable) const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    // A linear scan is enough for at most kCachedSyllables entries.
    return std::any_of(m_cache.begin(), m_cache.end(),
                       [&](const auto& item) { return item.first == syllable; });
}

bool VoicePack::ReadKept(std::string_view syllable, const unsigned char* entry,
                         std::vector<std::int16_t>* samples) const {
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        const auto kept = std::find_if(m_cache.begin(), m_cache.end(),
                                       [&](const auto& item) { return item.first == syllable; });
        if (kept != m_cache.end()) {
            if (samples != nullptr) {
                *samples = kept->second;
            }
            // A hit moves to the front, so the least recently used syllable is the one dropped at
            // the back.
            if (kept != m_cache.begin()) {
                auto item = std::move(*kept);
                m_cache.erase(kept);
                m_cache.push_front(std::move(item));
            }
            return true;
        }
    }
    // Decoded outside the lock: another thread's syllable does not wait for this one.
    std::vector<std::int16_t> decoded;
    // Two threads may decode the same syllable at once. The check under the lock below keeps only
    // the first copy.
    if (!Decode(entry, decoded)) {
        return false;
    }
    if (samples != nullptr) {
        *samples = decoded;
    }
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const bool kept = std::any_of(m_cache.begin(), m_cache.end(),
                                  [&](const auto& item) { return item.first == syllable; });
    if (!kept) {
        m_cache.emplace_front(std::string(syllable), std::move(decoded));
        // The newest goes first, and the oldest goes once there are more than kCachedSyllables.
        if (m_cache.size() > kCachedSyllables) {
            m_cache.pop_back();
        }
    }
    return true;
}

bool VoicePack::ReadRaw(const unsigned char* entry, std::vector<std::int16_t>& samples) const {
    const std::size_t offset = ReadU32(entry + kNameSize);
    const std::size_t count = ReadU32(entry + kNameSize + 4);
    // Offset is checked before m_size - offset so that the subtraction cannot wrap. Dividing by
    // two bounds count without overflow.
    if (offset > m_size || count == 0 || count > (m_size - offset) / 2) {
        return false;
    }
    const unsigned char* bytes = m_data + offset;
    if (Hash(bytes, count * 2) != ReadU32(entry + kNameSize + 8)) {
        return false;
    }
    samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Little-endian: for example, bytes 0x34 and 0x12 give 0x1234, and 0xFF 0xFF gives -1.
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return true;
}

bool VoicePack::Decode(const unsigned char* entry, std::vector<std::int16_t>& samples) const {
    const std::size_t offset = ReadU32(entry + kNameSize);
    const std::size_t size = ReadU32(entry + kNameSize + 4);
    const std::size_t count = ReadU32(entry + kNameSize + 8);
    // The same bounds as the raw form, applied to a byte count rather than a sample count.
    if (offset > m_size || size == 0 || size > m_size - offset || count == 0) {
        return false;
    }
    const unsigned char* bytes = m_data + offset;
    if (Hash(bytes, size) != ReadU32(entry + kNameSize + 12)) {
        return false;
    }
    return DecodeSyllable(bytes, size, count, m_sampleRate, m_codedRate, m_delay, samples);
}

} // namespace kivola::voice
