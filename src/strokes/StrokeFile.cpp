/*
 * Reads the stroke file through a mapping that the StrokeFile owns and unmaps when destroyed. Open
 * checks the header and the whole index once, and Find then binary-searches that index and decodes
 * one record with a Cursor. A record holds a varint stroke count, then for each stroke its outline
 * steps (a kind byte and its points) and its median points, each list after a varint count.
 */
#include "strokes/StrokeFile.h"

#include "app/RegularFile.h"

#include <sys/mman.h>

#include <cstring>

namespace kivola::strokes {

namespace {

// Version 1 stores points on the 1024 grid itself; version 2 in steps of a grid given after
// the count.
constexpr char kMagic[8] = {'K', 'V', 'S', 'T', 'R', 'K', '1', '\0'};
constexpr char kSteppedMagic[8] = {'K', 'V', 'S', 'T', 'R', 'K', '2', '\0'};
constexpr std::size_t kHeaderSize = sizeof(kMagic) + 4;
constexpr std::size_t kSteppedHeaderSize = sizeof(kMagic) + 8;
constexpr std::uint32_t kLargestStep = 64;
// An index entry is the u32 code point followed by the u32 offset of its record, both
// little-endian.
constexpr std::size_t kIndexEntrySize = 8;
// No character has more; a larger count means a damaged record.
constexpr std::uint32_t kMostStrokes = 64;
constexpr std::uint32_t kMostSteps = 4096;

// Little-endian whatever the machine's byte order: bytes 01 02 00 00 give 513.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads one record's bytes; every read checks the end, a failed read sticks.
class Cursor {
public:
    Cursor(const unsigned char* at, const unsigned char* end, int step)
        : m_at(at), m_end(end), m_step(step) {}
    bool ok() const { return m_ok; }

    // Seven bits per byte, low group first, with the high bit meaning another byte follows: 0xAC
    // 0x02 gives 44 + (2 << 7) = 300. Running out of bytes, or a fifth byte that still has the
    // high bit set, fails the cursor and yields 0.
    std::uint32_t Varint() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 7) {
            if (m_at == m_end) {
                m_ok = false;
                return 0;
            }
            const unsigned char byte = *m_at++;
            value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        m_ok = false;
        return 0;
    }
    // Zigzag decoding, where odd values are negative: 0, 1, 2, 3, 4 give 0, -1, 1, -2, 2.
    int Signed() {
        const std::uint32_t z = Varint();
        return (z & 1) != 0 ? -static_cast<int>(z >> 1) - 1 : static_cast<int>(z >> 1);
    }
    unsigned char Byte() {
        if (m_at == m_end) {
            m_ok = false;
            return 0;
        }
        return *m_at++;
    }
    // The next point: a difference from the last one.
    Point NextPoint() {
        // The running sum stays in stored units and only the result is scaled, so with step 4 the
        // deltas 3 then 2 give x values of 12 then 20.
        m_point.x += Signed();
        m_point.y += Signed();
        return {m_point.x * m_step, m_point.y * m_step};
    }

private:
    const unsigned char* m_at;
    const unsigned char* m_end;
    int m_step;
    // Starts at the origin for each Find and runs on across all strokes, outline and median alike,
    // so every delta is from the previous point in the record, whichever list that point was in.
    Point m_point;
    bool m_ok = true;
};

} // namespace

// This is also how many points Find reads after each kind byte; a value outside the enum gives 0.
int PointCount(StepKind kind) {
    switch (kind) {
    case StepKind::Move:
    case StepKind::Line:
        return 1;
    case StepKind::Quad:
        return 2;
    case StepKind::Cubic:
        return 3;
    case StepKind::Close:
        return 0;
    }
    return 0;
}

const char* StrokeFile::FileName() {
    return "笔顺.dat";
}

std::unique_ptr<StrokeFile> StrokeFile::Open(const std::string& path) {
    FileMapping mapping;
    if (!MapRegularFile(path, mapping)) {
        return nullptr;
    }
    if (mapping.size < kHeaderSize) {
        UnmapFile(mapping);
        return nullptr;
    }
    const std::size_t size = mapping.size;
    const unsigned char* data = mapping.data;
    const bool stepped = std::memcmp(data, kSteppedMagic, sizeof(kSteppedMagic)) == 0;
    const std::size_t header = stepped ? kSteppedHeaderSize : kHeaderSize;
    const std::size_t count = U32(data + sizeof(kMagic));
    // The step is read only when its bytes are there; a version 2 file shorter than 16 bytes gets
    // 1 here and then fails the size test below.
    const std::uint32_t step = stepped && size >= header ? U32(data + sizeof(kMagic) + 4) : 1;
    // The count test keeps the whole index inside the file: a 100-byte version 2 file allows at
    // most (100 - 16) / 8 = 10 entries.
    bool good = (stepped || std::memcmp(data, kMagic, sizeof(kMagic)) == 0) && size >= header &&
                step >= 1 && step <= kLargestStep && count <= (size - header) / kIndexEntrySize;
    // Code points rise and records lie in order inside the file, so a lookup can trust them.
    const std::size_t bodyStart = header + count * kIndexEntrySize;
    // Starting at the end of the index keeps every record off the index. Equal offsets are allowed
    // and give an empty record, which Find then reports as damaged.
    std::size_t lastOffset = bodyStart;
    for (std::size_t i = 0; good && i < count; ++i) {
        const unsigned char* entry = data + header + i * kIndexEntrySize;
        const std::size_t offset = U32(entry + 4);
        good = offset >= lastOffset && offset <= size &&
               (i == 0 || U32(entry) > U32(entry - kIndexEntrySize));
        lastOffset = offset;
    }
    if (!good) {
        UnmapFile(mapping);
        return nullptr;
    }
    return std::unique_ptr<StrokeFile>(
        new StrokeFile(data, size, count, header, static_cast<int>(step)));
}

StrokeFile::StrokeFile(const unsigned char* data, std::size_t size, std::size_t count,
                       std::size_t header, int step)
    : m_data(data), m_size(size), m_count(count), m_header(header), m_step(step) {}

StrokeFile::~StrokeFile() {
    ::munmap(const_cast<unsigned char*>(m_data), m_size);
}

char32_t StrokeFile::CodeAt(std::size_t i) const {
    return i < m_count ? U32(m_data + m_header + i * kIndexEntrySize) : 0;
}

// A record ends where the next one starts, and the last one ends at the end of the file.
std::size_t StrokeFile::RecordEnd(std::size_t i) const {
    return i + 1 < m_count ? U32(m_data + m_header + (i + 1) * kIndexEntrySize + 4) : m_size;
}

bool StrokeFile::Find(char32_t character, std::vector<Stroke>* strokes) const {
    strokes->clear();
    std::size_t low = 0;
    std::size_t high = m_count;
    while (low < high) {
        // A lower-bound search: low ends at the first code that is not below character. With codes
        // 10, 20, 30 and character 20, middle 1 sets high to 1, then middle 0 sets low to 1, so
        // entry 1 is the match.
        const std::size_t middle = low + (high - low) / 2;
        if (CodeAt(middle) < character) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == m_count || CodeAt(low) != character) {
        return false;
    }
    const std::size_t start = U32(m_data + m_header + low * kIndexEntrySize + 4);
    Cursor in(m_data + start, m_data + RecordEnd(low), m_step);
    const std::uint32_t strokeCount = in.Varint();
    if (!in.ok() || strokeCount == 0 || strokeCount > kMostStrokes) {
        return false;
    }
    strokes->resize(strokeCount);
    for (Stroke& stroke : *strokes) {
        const std::uint32_t steps = in.Varint();
        if (!in.ok() || steps > kMostSteps) {
            strokes->clear();
            return false;
        }
        stroke.outline.resize(steps);
        for (Step& step : stroke.outline) {
            // A failed Byte returns 0, which is a Move, so decoding carries on with zeros until
            // the next ok() check catches the failure.
            const unsigned char kind = in.Byte();
            if (kind > static_cast<unsigned char>(StepKind::Close)) {
                strokes->clear();
                return false;
            }
            step.kind = static_cast<StepKind>(kind);
            for (int p = 0; p < PointCount(step.kind); ++p) {
                step.points[p] = in.NextPoint();
            }
        }
        const std::uint32_t points = in.Varint();
        if (!in.ok() || points > kMostSteps) {
            strokes->clear();
            return false;
        }
        stroke.median.resize(points);
        for (Point& point : stroke.median) {
            point = in.NextPoint();
        }
    }
    // Catches running out of bytes while reading the last stroke's median points, which no check
    // inside the loop sees.
    if (!in.ok()) {
        strokes->clear();
        return false;
    }
    return true;
}

} // namespace kivola::strokes
