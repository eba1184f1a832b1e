#pragma once
// The stroke-order file 笔顺.dat beside the program: for each character GBK can write, its
// strokes in writing order, each as an outline on a 1024 grid (y upward, baseline at 0, the
// glyph between -124 and 900) and its centre line from where the brush starts to where it
// lifts. tools/make_strokes.py writes it from hanzi-writer-data. The file is mapped, not read:
// only the pages of the characters looked up become resident.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kivola::strokes {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

// One step of an outline: move, line, quadratic or cubic curve (control points first, end
// point last) or close.
enum class StepKind : std::uint8_t { Move = 0, Line = 1, Quad = 2, Cubic = 3, Close = 4 };
struct Step {
    StepKind kind = StepKind::Close;
    // points[0..PointCount(kind)-1] are used.
    Point points[3];
};
int PointCount(StepKind kind);

struct Stroke {
    std::vector<Step> outline;
    std::vector<Point> median;
};

class StrokeFile {
public:
    // The file's name beside the program.
    static const char* FileName();
    // Maps the file at path; null when it is missing, unreadable or not a stroke file.
    static std::unique_ptr<StrokeFile> Open(const std::string& path);
    ~StrokeFile();
    StrokeFile(const StrokeFile&) = delete;
    StrokeFile& operator=(const StrokeFile&) = delete;

    // How many characters have a record, and the i-th one's code point in code order.
    std::size_t Size() const { return m_count; }
    char32_t CodeAt(std::size_t i) const;
    // The strokes of character in writing order into strokes; false (strokes empty) when it
    // has no record or its record is damaged.
    bool Find(char32_t character, std::vector<Stroke>* strokes) const;

private:
    StrokeFile(const unsigned char* data, std::size_t size, std::size_t count, std::size_t header,
               int step);
    std::size_t RecordEnd(std::size_t i) const;

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_count;
    std::size_t m_header; // the bytes before the index
    int m_step;           // grid units of one stored unit
};

} // namespace kivola::strokes
