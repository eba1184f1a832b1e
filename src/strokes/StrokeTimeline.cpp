/*
 * Times the stroke-by-stroke animation of a character: each stroke draws for strokeMs, strokes are
 * pauseMs apart, and holdMs of rest follows the last. PaceFor fits a pace into a longest length,
 * and StrokeShare tells how much of one stroke is drawn at a given moment. The polyline helpers
 * then cut a stroke's median down to that share.
 */
#include "strokes/StrokeTimeline.h"

#include <algorithm>
#include <cmath>

namespace kivola::strokes {

// 3 strokes of 500 ms, with 200 ms pauses and a 1000 ms hold, give 1500 + 400 + 1000 = 2900 ms.
std::int64_t TimelineLength(int strokes, const Pace& pace) {
    if (strokes <= 0) {
        return 0;
    }
    return strokes * pace.strokeMs + (strokes - 1) * pace.pauseMs + pace.holdMs;
}

// Only the drawing shrinks; the hold stays. With that pace and longestMs 2000, drawing is 1900 and
// room is 1000, so strokeMs becomes 263 and pauseMs 105, a drawing of 999 ms.
Pace PaceFor(int strokes, const Pace& base, std::int64_t longestMs) {
    const std::int64_t drawing = TimelineLength(strokes, base) - base.holdMs;
    const std::int64_t room = longestMs - base.holdMs;
    if (strokes <= 0 || drawing <= room || room <= 0) {
        return base;
    }
    // Rounded down, so that the drawing never runs over.
    Pace pace = base;
    pace.strokeMs = base.strokeMs * room / drawing;
    pace.pauseMs = base.pauseMs * room / drawing;
    return pace;
}

double StrokeShare(int stroke, std::int64_t elapsedMs, const Pace& pace) {
    // Strokes count from 0: with that pace, stroke 1 begins at 700 ms and is half drawn at 950 ms.
    const std::int64_t begins = stroke * (pace.strokeMs + pace.pauseMs);
    if (elapsedMs <= begins) {
        return 0.0;
    }
    if (pace.strokeMs <= 0 || elapsedMs >= begins + pace.strokeMs) {
        return 1.0;
    }
    return static_cast<double>(elapsedMs - begins) / static_cast<double>(pace.strokeMs);
}

namespace {

double Distance(const PointF& a, const PointF& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// from moved by `by` away from towards.
PointF Beyond(const PointF& from, const PointF& towards, double by) {
    const double length = Distance(from, towards);
    if (length <= 0) {
        return from;
    }
    return {from.x + (from.x - towards.x) * by / length,
            from.y + (from.y - towards.y) * by / length};
}

} // namespace

// (0,0),(10,0) with by 5 becomes (-5,0),(0,0),(10,0),(15,0); a line of fewer than two points gets
// nothing added.
std::vector<PointF> Lengthened(const std::vector<Point>& line, double by) {
    std::vector<PointF> points;
    points.reserve(line.size() + 2);
    for (const Point& p : line) {
        points.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    }
    if (points.size() < 2) {
        return points;
    }
    const PointF first = Beyond(points[0], points[1], by);
    const PointF last = Beyond(points.back(), points[points.size() - 2], by);
    points.insert(points.begin(), first);
    points.push_back(last);
    return points;
}

double LineLength(const std::vector<PointF>& line) {
    double length = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        length += Distance(line[i - 1], line[i]);
    }
    return length;
}

// For (0,0),(3,0),(3,4), of length 7, share 0.5 leaves 3.5: the first piece uses 3, then t = 0.5/4
// along the second gives the end point (3,0.5).
std::vector<PointF> LineStart(const std::vector<PointF>& line, double share) {
    std::vector<PointF> start;
    if (line.empty() || share <= 0) {
        return start;
    }
    share = std::min(share, 1.0);
    double left = LineLength(line) * share;
    start.push_back(line[0]);
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double piece = Distance(line[i - 1], line[i]);
        if (piece >= left) {
            const double t = piece > 0 ? left / piece : 0.0;
            start.push_back({line[i - 1].x + t * (line[i].x - line[i - 1].x),
                             line[i - 1].y + t * (line[i].y - line[i - 1].y)});
            return start;
        }
        left -= piece;
        start.push_back(line[i]);
    }
    return start;
}

} // namespace kivola::strokes
