// When each stroke is drawn, and how much of a centre line is grown.
#include "strokes/StrokeTimeline.h"

#include <gtest/gtest.h>

using namespace kivola::strokes;

namespace {

// One expected StrokeShare value: the stroke's index, the ms elapsed since the drawing began, and
// the share of that stroke's centre line grown by then.
struct ShareCase {
    int stroke;
    std::int64_t elapsed;
    double share;
};

} // namespace

TEST(StrokeTimeline, StrokesFollowOneAnotherWithAPause) {
    const Pace pace{500, 150, 400};
    // Stroke n starts at n × 650 ms (500 drawing plus 150 pause), so stroke 1 at 775 ms is 125/500
    // = 0.25 grown and stroke 4 starts at 2600. Shares are clamped: 0 before a stroke starts, 1
    // once it ends, as at 5000 ms for stroke 0.
    const ShareCase cases[] = {
        {0, 0, 0.0},    {0, 250, 0.5},  {0, 500, 1.0},  {0, 5000, 1.0},
        {1, 500, 0.0},  {1, 649, 0.0},  {1, 650, 0.0},  {1, 775, 0.25},
        {1, 1150, 1.0}, {4, 2599, 0.0}, {4, 2850, 0.5}, {4, 3100, 1.0},
    };
    for (const ShareCase& c : cases) {
        EXPECT_DOUBLE_EQ(StrokeShare(c.stroke, c.elapsed, pace), c.share)
            << "stroke " << c.stroke << " at " << c.elapsed << " ms";
    }
    // Five strokes: 5 × 500 drawing, 4 × 150 pausing, then the hold.
    EXPECT_EQ(TimelineLength(5, pace), 2500 + 600 + 400);
    // A single stroke has no pause: 500 + 400 = 900. Zero strokes give 0, not the hold alone.
    EXPECT_EQ(TimelineLength(1, pace), 900);
    EXPECT_EQ(TimelineLength(0, pace), 0);
}

TEST(StrokeTimeline, LineStartIsCutAtTheShareOfItsLength) {
    // An L: 30 units right, then 10 up; 40 long.
    const std::vector<PointF> line{{0, 0}, {30, 0}, {30, 10}};
    EXPECT_DOUBLE_EQ(LineLength(line), 40.0);
    struct Case {
        double share;
        std::vector<PointF> start;
    };
    // The cut is made along the length: 0.25 of 40 is 10 units into the first piece, and 0.875 is
    // 35, so 5 up the second piece. 0.75 ends exactly at the bend and adds no extra point. Shares
    // above 1 give the whole line.
    const Case cases[] = {
        {0.0, {}},
        {0.25, {{0, 0}, {10, 0}}},
        {0.75, {{0, 0}, {30, 0}}},
        {0.875, {{0, 0}, {30, 0}, {30, 5}}},
        {1.0, {{0, 0}, {30, 0}, {30, 10}}},
        {2.0, {{0, 0}, {30, 0}, {30, 10}}},
    };
    for (const Case& c : cases) {
        const std::vector<PointF> start = LineStart(line, c.share);
        ASSERT_EQ(start.size(), c.start.size()) << "share " << c.share;
        for (std::size_t i = 0; i < start.size(); ++i) {
            EXPECT_NEAR(start[i].x, c.start[i].x, 1e-9) << "share " << c.share << " point " << i;
            EXPECT_NEAR(start[i].y, c.start[i].y, 1e-9) << "share " << c.share << " point " << i;
        }
    }
    // A line of one point (a dot) or none.
    EXPECT_EQ(LineStart({{5, 5}}, 0.5).size(), 1u);
    // A dot keeps its one point at any share, and an empty line stays empty.
    EXPECT_TRUE(LineStart({}, 0.5).empty());
}

TEST(StrokeTimeline, LengthenedReachesBeyondBothEnds) {
    struct Case {
        const char* name;
        std::vector<Point> line;
        std::vector<PointF> lengthened;
    };
    // Each end is pushed 5 units further along its own end piece. The slant's piece is exactly 5
    // long, so it adds (-3, -4) and (6, 8). Lines of fewer than two points come back unchanged.
    const Case cases[] = {
        {"along x", {{0, 0}, {10, 0}}, {{-5, 0}, {0, 0}, {10, 0}, {15, 0}}},
        {"a bend: each end along its own piece",
         {{0, 0}, {30, 0}, {30, 40}},
         {{-5, 0}, {0, 0}, {30, 0}, {30, 40}, {30, 45}}},
        {"a slant", {{0, 0}, {3, 4}}, {{-3, -4}, {0, 0}, {3, 4}, {6, 8}}},
        {"one point", {{7, 7}}, {{7, 7}}},
        {"no point", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PointF> got = Lengthened(c.line, 5);
        ASSERT_EQ(got.size(), c.lengthened.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.lengthened[i].x, 1e-9) << "point " << i;
            EXPECT_NEAR(got[i].y, c.lengthened[i].y, 1e-9) << "point " << i;
        }
    }
}

// Characters of many strokes are drawn faster, so that no drawing outlasts the longest; the
// others keep the pace.
TEST(StrokeTimeline, ManyStrokesAreDrawnFasterWithinTheLongestDrawing) {
    const Pace base{500, 150, 400};
    const struct {
        int strokes;
        std::int64_t strokeMs;
        std::int64_t pauseMs;
    } cases[] = {
        {0, 500, 150}, {1, 500, 150}, {5, 500, 150}, {8, 500, 150}, // 8 strokes: 5,450 ms
        {9, 491, 147}, {23, 189, 56}, {36, 120, 36}, {64, 67, 20},
    };
    // At the base pace, 8 strokes take 8 × 500 + 7 × 150 + 400 = 5450 ms. At 9 strokes, 9 × 491 +
    // 8 × 147 + 400 = 5995 ms, and the hold stays 400 at every count.
    for (const auto& c : cases) {
        const Pace pace = PaceFor(c.strokes, base);
        EXPECT_EQ(pace.strokeMs, c.strokeMs) << c.strokes << " strokes";
        EXPECT_EQ(pace.pauseMs, c.pauseMs) << c.strokes << " strokes";
        EXPECT_EQ(pace.holdMs, base.holdMs);
        EXPECT_LE(TimelineLength(c.strokes, pace), kLongestDrawingMs) << c.strokes << " strokes";
        // Past 8 strokes, the pace is cut only enough to stay within 100 ms of the limit.
        if (c.strokes > 8) {
            EXPECT_GT(TimelineLength(c.strokes, pace), kLongestDrawingMs - 100)
                << c.strokes << " strokes";
        }
    }
}
