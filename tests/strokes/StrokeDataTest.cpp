// The stroke file the build makes, over all of it: every character of GB2312 has strokes,
// each stroke has an outline and a centre line, and the 3,500 common characters have as many
// strokes as Unihan counts.
#include "strokes/StrokeFile.h"
#include "strokes/StrokeTimeline.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

using namespace kivola::strokes;

namespace {

std::unique_ptr<StrokeFile> BuiltFile() {
    return StrokeFile::Open(kivola::test::BinDir() + "/" + StrokeFile::FileName());
}

// "code [count]" lines of a check list, code in hexadecimal.
std::map<char32_t, int> CheckList(const char* name) {
    std::map<char32_t, int> list;
    std::ifstream in(std::string(KIVOLA_STROKE_CHECKS) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        unsigned long code = 0;
        int count = 0;
        fields >> std::hex >> code >> std::dec >> count;
        list[static_cast<char32_t>(code)] = count;
    }
    return list;
}

std::string Hex(char32_t code) {
    std::ostringstream out;
    out << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(code);
    return out.str();
}

} // namespace

TEST(StrokeData, EveryGb2312CharacterHasWellFormedStrokes) {
    const auto file = BuiltFile();
    ASSERT_NE(file, nullptr);
    const std::map<char32_t, int> gb2312 = CheckList("GB2312.txt");
    ASSERT_EQ(gb2312.size(), 6763u);
    std::vector<Stroke> strokes;
    for (const auto& entry : gb2312) {
        const std::string name = Hex(entry.first);
        ASSERT_TRUE(file->Find(entry.first, &strokes)) << name;
        for (std::size_t s = 0; s < strokes.size(); ++s) {
            const Stroke& stroke = strokes[s];
            // An outline is a closed shape that starts with a move; a centre line has a
            // start and an end.
            ASSERT_GE(stroke.outline.size(), 3u) << name << " stroke " << s;
            EXPECT_EQ(stroke.outline.front().kind, StepKind::Move) << name << " stroke " << s;
            EXPECT_EQ(stroke.outline.back().kind, StepKind::Close) << name << " stroke " << s;
            EXPECT_GE(stroke.median.size(), 2u) << name << " stroke " << s;
            for (const Point& p : stroke.median) {
                EXPECT_TRUE(p.x >= -200 && p.x <= 1224 && p.y >= -300 && p.y <= 1100)
                    << name << " stroke " << s;
            }
        }
    }
}

TEST(StrokeData, CommonCharactersHaveUnihansStrokeCounts) {
    const auto file = BuiltFile();
    ASSERT_NE(file, nullptr);
    const std::map<char32_t, int> common = CheckList("COMMON.txt");
    ASSERT_EQ(common.size(), 3500u);
    std::vector<Stroke> strokes;
    for (const auto& [code, count] : common) {
        ASSERT_TRUE(file->Find(code, &strokes)) << Hex(code);
        EXPECT_EQ(static_cast<int>(strokes.size()), count) << Hex(code);
    }
}

TEST(StrokeData, KnownCharactersAndGbksCompatibilityIdeographs) {
    const auto file = BuiltFile();
    ASSERT_NE(file, nullptr);
    std::vector<Stroke> strokes;
    // 永 as the package writes it: "M 440 788 Q 497 731 535 718 ...", its first centre line
    // [[428, 824], [503, 781], [533, 756], [539, 741]], and a cubic curve in the last stroke.
    ASSERT_TRUE(file->Find(U'永', &strokes));
    ASSERT_EQ(strokes.size(), 5u);
    // Points are kept in steps of 4 units: each within 2 of the package's.
    const auto near = [](const Point& p, const Point& q) {
        return std::abs(p.x - q.x) <= 2 && std::abs(p.y - q.y) <= 2;
    };
    EXPECT_TRUE(near(strokes[0].outline[0].points[0], Point{440, 788}));
    EXPECT_EQ(strokes[0].outline[1].kind, StepKind::Quad);
    EXPECT_TRUE(near(strokes[0].outline[1].points[1], Point{535, 718}));
    const std::vector<Point> median{{428, 824}, {503, 781}, {533, 756}, {539, 741}};
    ASSERT_EQ(strokes[0].median.size(), median.size());
    for (std::size_t i = 0; i < median.size(); ++i) {
        EXPECT_TRUE(near(strokes[0].median[i], median[i])) << i;
    }
    EXPECT_EQ(strokes[4].outline[2].kind, StepKind::Cubic);

    // GBK's U+F92C stands for 郎 and is written as it.
    std::vector<Stroke> lang;
    ASSERT_TRUE(file->Find(U'郎', &lang));
    ASSERT_TRUE(file->Find(U'\uF92C', &strokes));
    ASSERT_EQ(strokes.size(), lang.size());
    EXPECT_EQ(strokes.back().median, lang.back().median);

    // Only what GBK writes: no Latin letter, no character beyond GBK.
    EXPECT_FALSE(file->Find(U'A', &strokes));
    EXPECT_FALSE(file->Find(U'\u9FA6', &strokes));
}

// The longest drawing of any character in the file, at the animation's pace, lasts no longer
// than the longest a child is made to wait (罐 took 15.3 s, 囊 14.6 s).
TEST(StrokeData, NoDrawingOutlastsTheLongest) {
    const auto file = BuiltFile();
    ASSERT_NE(file, nullptr);
    std::vector<Stroke> strokes;
    std::int64_t longest = 0;
    char32_t slowest = 0;
    for (std::size_t i = 0; i < file->Size(); ++i) {
        ASSERT_TRUE(file->Find(file->CodeAt(i), &strokes)) << Hex(file->CodeAt(i));
        const int count = static_cast<int>(strokes.size());
        const std::int64_t length = TimelineLength(count, PaceFor(count, Pace{}));
        if (length > longest) {
            longest = length;
            slowest = file->CodeAt(i);
        }
    }
    std::cout << "the longest drawing: " << Hex(slowest) << ", " << longest << " ms" << std::endl;
    EXPECT_LE(longest, kLongestDrawingMs);
    EXPECT_GE(longest, kLongestDrawingMs - 100); // some characters have as many strokes as that
}
