#include "voice/VoicePack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivola::voice {
namespace {

constexpr char kMagic[8] = {'K', 'V', 'P', 'A', 'C', 'K', '0', '1'};
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kEntrySize = 20;
constexpr std::size_t kNameSize = 8;

std::uint32_t ReadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::uint32_t Hash(const unsigned char* bytes, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
}

std::string_view NameOf(const unsigned char* entry) {
    const char* name = reinterpret_cast<const char*>(entry);
    return {name, strnlen(name, kNameSize)};
}

} // namespace

bool WriteVoicePack(const std::string& path, std::vector<PackEntry> entries, int sampleRate,
                    double levelDb) {
    std::sort(entries.begin(), entries.end(),
              [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
    std::string head(kMagic, sizeof kMagic);
    PutU32(head, static_cast<std::uint32_t>(entries.size()));
    PutU32(head, static_cast<std::uint32_t>(sampleRate));
    PutU32(head, static_cast<std::uint32_t>(static_cast<std::int32_t>(levelDb * 100)));
    PutU32(head, 0);
    std::string body;
    std::size_t offset = kHeaderSize + kEntrySize * entries.size();
    for (const PackEntry& entry : entries) {
        if (entry.name.empty() || entry.name.size() > kNameSize) {
            return false;
        }
        std::string name = entry.name;
        name.resize(kNameSize, '\0');
        head += name;
        std::string bytes;
        for (std::int16_t s : entry.samples) {
            bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(s) & 0xFF));
            bytes.push_back(static_cast<char>(static_cast<std::uint16_t>(s) >> 8));
        }
        PutU32(head, static_cast<std::uint32_t>(offset));
        PutU32(head, static_cast<std::uint32_t>(entry.samples.size()));
        PutU32(head, Hash(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        offset += bytes.size();
        body += bytes;
    }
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

VoicePack::~VoicePack() {
    Close();
}

bool VoicePack::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) < kHeaderSize) {
        ::close(fd);
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) {
        return false;
    }
    const auto* data = static_cast<const unsigned char*>(map);
    const std::size_t count = ReadU32(data + 8);
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0 ||
        count > (size - kHeaderSize) / kEntrySize) {
        ::munmap(map, size);
        return false;
    }
    m_data = data;
    m_size = size;
    m_count = count;
    m_sampleRate = static_cast<int>(ReadU32(data + 12));
    m_levelDb = static_cast<std::int32_t>(ReadU32(data + 16)) / 100.0;
    return true;
}

void VoicePack::Close() {
    if (m_data != nullptr) {
        ::munmap(const_cast<unsigned char*>(m_data), m_size);
    }
    m_data = nullptr;
    m_size = 0;
    m_count = 0;
}

std::string VoicePack::NameAt(std::size_t index) const {
    if (index >= m_count) {
        return {};
    }
    return std::string(NameOf(m_data + kHeaderSize + index * kEntrySize));
}

const unsigned char* VoicePack::Find(std::string_view syllable) const {
    std::size_t low = 0;
    std::size_t high = m_count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const unsigned char* entry = m_data + kHeaderSize + middle * kEntrySize;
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
    samples.clear();
    const unsigned char* entry = Find(syllable);
    if (entry == nullptr) {
        return false;
    }
    const std::size_t offset = ReadU32(entry + kNameSize);
    const std::size_t count = ReadU32(entry + kNameSize + 4);
    if (offset > m_size || count == 0 || count > (m_size - offset) / 2) {
        return false;
    }
    const unsigned char* bytes = m_data + offset;
    if (Hash(bytes, count * 2) != ReadU32(entry + kNameSize + 8)) {
        return false;
    }
    samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return true;
}

} // namespace kivola::voice
