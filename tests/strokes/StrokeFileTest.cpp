// The stroke file's reader on small files written here: what it reads back, and damaged or
// missing files, which give no strokes and never a crash.
#include "strokes/StrokeFile.h"
#include "support/ChildProcess.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/stat.h>

using namespace kivola::strokes;
using kivola::test::ChildResult;
using kivola::test::RunInChild;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

namespace {

std::string Varint(std::uint32_t value) {
    std::string out;
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
    return out;
}

// A record as tools/make_strokes.py writes it: points as differences from the last one.
class RecordWriter {
public:
    std::string bytes;
    void Count(std::uint32_t n) { bytes += Varint(n); }
    void Op(StepKind kind) { bytes += static_cast<char>(kind); }
    void At(int x, int y) {
        bytes += Zigzag(x - m_x) + Zigzag(y - m_y);
        m_x = x;
        m_y = y;
    }

private:
    static std::string Zigzag(int v) {
        return Varint(v >= 0 ? static_cast<std::uint32_t>(v) << 1
                             : (static_cast<std::uint32_t>(-v) << 1) - 1);
    }
    int m_x = 0;
    int m_y = 0;
};

std::string U32(std::uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>(v >> (8 * i));
    }
    return out;
}

// The file of records; with a step, in the form whose points are stored in steps of the grid.
std::string FileOf(const std::vector<std::pair<char32_t, std::string>>& records,
                   std::uint32_t step = 0) {
    std::string header = std::string(step == 0 ? "KVSTRK1" : "KVSTRK2", 8) +
                         U32(static_cast<std::uint32_t>(records.size()));
    if (step != 0) {
        header += U32(step);
    }
    std::size_t offset = header.size() + 8 * records.size();
    std::string index;
    std::string body;
    for (const auto& [code, bytes] : records) {
        index += U32(code) + U32(static_cast<std::uint32_t>(offset + body.size()));
        body += bytes;
    }
    return header + index + body;
}

// 一: one stroke, a box outline with a curve, a straight centre line.
std::string One() {
    RecordWriter w;
    w.Count(1);
    w.Count(5);
    w.Op(StepKind::Move);
    w.At(100, 400);
    w.Op(StepKind::Line);
    w.At(900, 400);
    w.Op(StepKind::Quad);
    w.At(950, 450);
    w.At(900, 500);
    w.Op(StepKind::Cubic);
    w.At(600, 520);
    w.At(300, 520);
    w.At(100, 500);
    w.Op(StepKind::Close);
    w.Count(2);
    w.At(120, 450);
    w.At(880, 450);
    return w.bytes;
}

// 二: two strokes, each a triangle, the first centre line of three points and a negative y.
std::string Two() {
    RecordWriter w;
    w.Count(2);
    for (int s = 0; s < 2; ++s) {
        const int y = s == 0 ? 600 : -100;
        w.Count(4);
        w.Op(StepKind::Move);
        w.At(200, y);
        w.Op(StepKind::Line);
        w.At(800, y);
        w.Op(StepKind::Line);
        w.At(500, y + 60);
        w.Op(StepKind::Close);
        w.Count(s == 0 ? 3 : 2);
        w.At(220, y + 20);
        if (s == 0) {
            w.At(500, y + 30);
        }
        w.At(780, y + 20);
    }
    return w.bytes;
}

std::string Fixture() {
    return FileOf({{U'一', One()}, {U'二', Two()}});
}

} // namespace

TEST(StrokeFile, ReadsBackWhatTheToolWrites) {
    TestDir dir;
    WriteBytes(dir.File("strokes.dat"), Fixture());
    const auto file = StrokeFile::Open(dir.File("strokes.dat"));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->Size(), 2u);
    EXPECT_EQ(file->CodeAt(0), U'一');
    EXPECT_EQ(file->CodeAt(1), U'二');

    std::vector<Stroke> strokes;
    ASSERT_TRUE(file->Find(U'一', &strokes));
    ASSERT_EQ(strokes.size(), 1u);
    const std::vector<Step>& outline = strokes[0].outline;
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline[0].kind, StepKind::Move);
    EXPECT_EQ(outline[0].points[0], (Point{100, 400}));
    EXPECT_EQ(outline[2].kind, StepKind::Quad);
    EXPECT_EQ(outline[2].points[0], (Point{950, 450}));
    EXPECT_EQ(outline[2].points[1], (Point{900, 500}));
    EXPECT_EQ(outline[3].kind, StepKind::Cubic);
    EXPECT_EQ(outline[3].points[2], (Point{100, 500}));
    EXPECT_EQ(outline[4].kind, StepKind::Close);
    EXPECT_EQ(strokes[0].median, (std::vector<Point>{{120, 450}, {880, 450}}));

    ASSERT_TRUE(file->Find(U'二', &strokes));
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].median.size(), 3u);
    EXPECT_EQ(strokes[1].outline[0].points[0], (Point{200, -100}));
    EXPECT_EQ(strokes[1].median, (std::vector<Point>{{220, -80}, {780, -80}}));

    // Characters around, between and beyond the two have none.
    for (char32_t missing : {U'a', U'丁', U'三', U'\U0002A6D6'}) {
        EXPECT_FALSE(file->Find(missing, &strokes));
        EXPECT_TRUE(strokes.empty());
    }
}

TEST(StrokeFile, DamagedFilesGiveNoStrokes) {
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        bool opens;
    };
    const std::string good = Fixture();
    auto changed = [&good](std::size_t at, std::string with) {
        return [good, at, with] { return std::string(good).replace(at, with.size(), with); };
    };
    const std::size_t firstRecord = 12 + 16;
    const std::size_t secondRecord = firstRecord + One().size();
    const Case cases[] = {
        {"empty", [] { return std::string(); }, false},
        {"header only, cut", [good] { return good.substr(0, 10); }, false},
        {"another magic", changed(0, "KVSTRK2"), false},
        {"more characters than the index holds", changed(8, U32(1000)), false},
        {"a count that wraps around", changed(8, U32(0xFFFFFFFF)), false},
        {"codes not rising", changed(12 + 8, U32(U'一')), false},
        {"an offset past the end", changed(12 + 12, U32(1 << 30)), false},
        {"records out of order", changed(12 + 12, U32(12)), false},
        // The last record cut: the file opens, that character has no strokes.
        {"the last record cut short", [good] { return good.substr(0, good.size() - 3); }, true},
        {"an unknown outline step", changed(firstRecord + 2, std::string(1, '\x09')), true},
        {"too many strokes", changed(secondRecord, Varint(5000)), true},
        {"a varint that never ends", changed(secondRecord, std::string(6, '\xFF')), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDir dir;
        WriteBytes(dir.File("strokes.dat"), c.bytes());
        const auto file = StrokeFile::Open(dir.File("strokes.dat"));
        ASSERT_EQ(file != nullptr, c.opens);
        if (file == nullptr) {
            continue;
        }
        std::vector<Stroke> strokes;
        const bool one = file->Find(U'一', &strokes);
        const bool two = file->Find(U'二', &strokes);
        EXPECT_FALSE(one && two);
        if (!two) {
            EXPECT_TRUE(strokes.empty());
        }
    }
}

// Points stored in steps of the grid (the tool stores them in steps of 4) come back on the
// grid; a step of 0 or a huge one is no stroke file.
TEST(StrokeFile, PointsStoredInStepsOfTheGrid) {
    TestDir dir;
    WriteBytes(dir.File("strokes.dat"), FileOf({{U'一', One()}, {U'二', Two()}}, 4));
    const auto file = StrokeFile::Open(dir.File("strokes.dat"));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->Size(), 2u);
    std::vector<Stroke> strokes;
    ASSERT_TRUE(file->Find(U'一', &strokes));
    EXPECT_EQ(strokes[0].outline[0].points[0], (Point{400, 1600}));
    EXPECT_EQ(strokes[0].outline[3].points[2], (Point{400, 2000}));
    EXPECT_EQ(strokes[0].median, (std::vector<Point>{{480, 1800}, {3520, 1800}}));
    ASSERT_TRUE(file->Find(U'二', &strokes));
    EXPECT_EQ(strokes[1].median, (std::vector<Point>{{880, -320}, {3120, -320}}));
    for (std::uint32_t step : {0u, 65u, 0xFFFFFFFFu}) {
        std::string bytes = FileOf({{U'一', One()}}, 4);
        bytes.replace(12, 4, U32(step));
        WriteBytes(dir.File("strokes.dat"), bytes);
        EXPECT_EQ(StrokeFile::Open(dir.File("strokes.dat")), nullptr) << step;
    }
}

TEST(StrokeFile, MissingOrNotAFile) {
    TestDir dir;
    EXPECT_EQ(StrokeFile::Open(dir.File("none.dat")), nullptr);
    EXPECT_EQ(StrokeFile::Open(dir.Path()), nullptr);
}

// A FIFO in the file's place: no strokes, and the open (made at a click) does not wait for a
// writer, which froze the board for good.
TEST(StrokeFile, FifoIsNoFileAndDoesNotBlock) {
    TestDir dir;
    const std::string path = dir.File("strokes.dat");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(RunInChild([&] { return StrokeFile::Open(path) == nullptr; }), ChildResult::True);
}
