#pragma once
// When each stroke of a character is drawn: one after another, each growing along its centre
// line for strokeMs, a pause of pauseMs between two, and a moment of holdMs with the whole
// character drawn before the cell shows it in its font again.

#include "strokes/StrokeFile.h"

#include <cstdint>
#include <vector>

namespace kivola::strokes {

struct Pace {
    std::int64_t strokeMs = 500;
    std::int64_t pauseMs = 150;
    std::int64_t holdMs = 400;
};

// No character's drawing, the hold included, lasts longer than this.
inline constexpr std::int64_t kLongestDrawingMs = 6000;

// How long the whole drawing of strokes strokes lasts, the hold included.
std::int64_t TimelineLength(int strokes, const Pace& pace);
// The pace of a character of strokes strokes: base, or, when its drawing would last longer
// than longestMs, each stroke and pause shortened in proportion so that it lasts longestMs (the
// hold stays as it is).
Pace PaceFor(int strokes, const Pace& base, std::int64_t longestMs = kLongestDrawingMs);
// How much of stroke (0-based) is drawn elapsedMs after the start: 0 before it begins, 1 once
// it is done, the share of its time in between.
double StrokeShare(int stroke, std::int64_t elapsedMs, const Pace& pace);

struct PointF {
    double x = 0;
    double y = 0;
};
// A centre line lengthened by `by` at both ends along its first and last pieces, so that a pen
// with flat ends that follows it covers the ends of its stroke; a line of one point or with
// equal ends stays as it is.
std::vector<PointF> Lengthened(const std::vector<Point>& line, double by);
// The length of a line.
double LineLength(const std::vector<PointF>& line);
// The start of line up to share (0..1) of its length, the last point cut where it ends; empty
// for an empty line or share 0.
std::vector<PointF> LineStart(const std::vector<PointF>& line, double share);

} // namespace kivola::strokes
