/*
 * Turns stroke data into painter paths, places them over a label's glyph, and animates them stroke
 * by stroke. MakeStrokeShapes builds each stroke's outline and its lengthened pen line.
 * StrokePlacementOnGlyph maps the 1024-unit grid onto the cell and nudges it onto the rendered
 * glyph's ink. PaintStrokes lays the faint whole character under the strokes drawn so far.
 * StrokeAnimator keeps one Run per playing cell and filters that cell's paint events to replace
 * its text; a frame timer repaints each cell until its timeline ends, its text changes or it is
 * deleted, and Finish then drops the run and stops the timer once none remain.
 */
#include "ui/strokes/StrokeAnimator.h"

#include "app/Preferences.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kivola {

namespace {

// The pen along the centre line, in grid units: wider than any stroke, so that inside the
// outline it covers the stroke's whole width. Its ends are flat, so the stroke grows no
// further than the pen has gone; the line it follows is lengthened by half its width at both
// ends to reach the corners of the stroke's ends.
constexpr double kPenWidth = 200;

} // namespace

// Converts each outline step one for one into a QPainterPath call, reading only the points its
// kind uses: one for Move and Line, two for Quad, three for Cubic, none for Close. Shapes keep the
// order of strokes, so index i still names the i-th stroke to be written.
std::vector<StrokeShape> MakeStrokeShapes(const std::vector<strokes::Stroke>& strokes) {
    using strokes::StepKind;
    std::vector<StrokeShape> shapes;
    shapes.reserve(strokes.size());
    for (const strokes::Stroke& stroke : strokes) {
        StrokeShape shape;
        auto at = [](const strokes::Point& p) { return QPointF(p.x, p.y); };
        for (const strokes::Step& step : stroke.outline) {
            switch (step.kind) {
            case StepKind::Move:
                shape.outline.moveTo(at(step.points[0]));
                break;
            case StepKind::Line:
                shape.outline.lineTo(at(step.points[0]));
                break;
            case StepKind::Quad:
                shape.outline.quadTo(at(step.points[0]), at(step.points[1]));
                break;
            case StepKind::Cubic:
                shape.outline.cubicTo(at(step.points[0]), at(step.points[1]), at(step.points[2]));
                break;
            case StepKind::Close:
                shape.outline.closeSubpath();
                break;
            }
        }
        // Lengthening by kPenWidth / 2, that is 100 grid units, lets the flat-capped pen reach the
        // outline's end corners at both ends.
        shape.path = strokes::Lengthened(stroke.median, kPenWidth / 2);
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

QRectF StrokeBounds(const std::vector<StrokeShape>& strokes) {
    // Starts as a null rectangle, which united() replaces with the first outline's bounds; with no
    // strokes the result stays null.
    QRectF bounds;
    for (const StrokeShape& stroke : strokes) {
        bounds = bounds.united(stroke.outline.boundingRect());
    }
    return bounds;
}

// The grid's y axis points up, so the vertical scale is negated. With a 64-pixel em each grid unit
// becomes 1/16 pixel, and the grid's origin lands on the text's baseline.
QTransform StrokePlacement(const QLabel& cell) {
    const QFont& font = cell.font();
    const QFontMetricsF metrics(font);
    const Qt::Alignment alignment =
        QStyle::visualAlignment(cell.layoutDirection(), cell.alignment());
    // Lays the text out in the same rectangle with the same mirrored alignment the label uses, so
    // text.left() and text.top() are where the label draws the glyph.
    const QRectF text =
        metrics.boundingRect(QRectF(cell.contentsRect()), static_cast<int>(alignment), cell.text());
    // pixelSize() is -1 for a font sized in points; QFontInfo then gives the pixel size actually
    // used.
    const double em = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // A glyph whose advance is wider or narrower than the em is centred on it.
    const double advance = metrics.horizontalAdvance(cell.text());
    QTransform placement;
    // Example: an em of 60 and an advance of 64 put the grid's left edge 2 pixels right of the
    // text's left.
    placement.translate(text.left() + (advance - em) / 2, text.top() + metrics.ascent());
    placement.scale(em / 1024.0, -em / 1024.0);
    return placement;
}

namespace {

// The centre of the ink of image, each pixel weighing its opacity, and how far the ink
// spreads around it (the root mean square distance); nothing without ink.
struct Ink {
    QPointF centre;
    double spread = 0;
};
// Sums opacity-weighted first and second moments over every pixel. The image must be a 32-bit
// format, since each scan line is read as QRgb.
std::optional<Ink> InkOf(const QImage& image) {
    double sum = 0, x = 0, y = 0, xx = 0, yy = 0;
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int column = 0; column < image.width(); ++column) {
            const double alpha = qAlpha(line[column]);
            sum += alpha;
            x += alpha * column;
            y += alpha * row;
            xx += alpha * column * column;
            yy += alpha * row * row;
        }
    }
    if (sum <= 0) {
        return std::nullopt;
    }
    const QPointF centre(x / sum, y / sum);
    // The variance is the mean of squares minus the square of the mean, summed over x and y.
    // Rounding can push it slightly below zero, hence the clamp before the square root.
    const double variance = xx / sum - centre.x() * centre.x() + yy / sum - centre.y() * centre.y();
    // Pixel (column, row) covers column to column + 1, so its centre lies half a pixel further on.
    return Ink{centre + QPointF(0.5, 0.5), std::sqrt(std::max(0.0, variance))};
}

} // namespace

namespace {

// Winding fill keeps the areas where two strokes overlap filled; with odd-even fill those overlaps
// would be left empty.
QPainterPath WholeCharacter(const std::vector<StrokeShape>& strokes) {
    QPainterPath whole;
    for (const StrokeShape& stroke : strokes) {
        whole.addPath(stroke.outline);
    }
    whole.setFillRule(Qt::WindingFill);
    return whole;
}

// Scales the colour's own alpha, so an opaque colour becomes 18% opaque and a half-transparent one
// 9%.
QColor Faint(const QColor& colour) {
    QColor faint = colour;
    faint.setAlphaF(kOutlineOpacity * colour.alphaF());
    return faint;
}

// The strokes drawn so far; painter already carries the placement.
void PaintDrawn(QPainter& painter, const std::vector<StrokeShape>& strokes, std::int64_t elapsedMs,
                const strokes::Pace& pace, const QColor& colour);

} // namespace

// Rasterises the label's text and the whole stroke drawing at the cell's size, compares their ink,
// and only then corrects the plain placement. An empty size, no strokes, or an image without ink
// leaves StrokePlacement unchanged.
QTransform StrokePlacementOnGlyph(const QLabel& cell, const std::vector<StrokeShape>& strokes) {
    const QTransform placement = StrokePlacement(cell);
    const QSize size = cell.size();
    if (size.isEmpty() || strokes.empty()) {
        return placement;
    }
    // Both images have the cell's size and use the label's alignment, so their ink centres share
    // one pixel frame.
    QImage glyph(size, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter painter(&glyph);
        painter.setFont(cell.font());
        painter.setPen(Qt::black);
        painter.drawText(
            QRectF(cell.contentsRect()),
            static_cast<int>(QStyle::visualAlignment(cell.layoutDirection(), cell.alignment())),
            cell.text());
    }
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(placement);
        painter.fillPath(WholeCharacter(strokes), Qt::black);
    }
    const std::optional<Ink> glyphInk = InkOf(glyph);
    const std::optional<Ink> drawnInk = InkOf(drawn);
    if (!glyphInk || !drawnInk || drawnInk->spread <= 0) {
        return placement; // a font without the character: the em square alone
    }
    const QPointF miss = glyphInk->centre - drawnInk->centre;
    const double grow = glyphInk->spread / drawnInk->spread;
    // More than that is another shape altogether (a font's box for a missing character).
    const double most = placement.m11() * 1024 / 12;
    // Example: a glyph spread of 22 over a drawn spread of 20 gives grow 1.1, inside 0.8 to 1.25,
    // so the correction is applied.
    if (std::abs(miss.x()) > most || std::abs(miss.y()) > most || grow < 0.8 || grow > 1.25) {
        return placement;
    }
    // Grown about the drawing's centre, then moved onto the glyph's.
    const QPointF from = drawnInk->centre;
    const QPointF to = glyphInk->centre;
    // QTransform products apply left to right: grid to pixels, then the drawing's centre moved to
    // the origin, scaled there, then moved onto the glyph's centre.
    return placement * QTransform::fromTranslate(-from.x(), -from.y()) *
           QTransform::fromScale(grow, grow) * QTransform::fromTranslate(to.x(), to.y());
}

QImage FaintCharacter(const QLabel& cell, const std::vector<StrokeShape>& strokes,
                      const QTransform& placement, const QColor& colour) {
    // The image is sized in device pixels and tagged with the ratio, so drawing it at (0, 0)
    // covers the cell one to one on high-density screens. It must be rebuilt whenever the size,
    // placement or colour changes.
    const qreal ratio = cell.devicePixelRatioF();
    QImage image((QSizeF(cell.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(placement);
    painter.fillPath(WholeCharacter(strokes), Faint(colour));
    return image;
}

void PaintStrokes(QPainter& painter, const std::vector<StrokeShape>& strokes,
                  std::int64_t elapsedMs, const strokes::Pace& pace, const QTransform& placement,
                  const QColor& colour, const QImage& faint) {
    painter.save();
    // The image is drawn before the placement is combined, so it lands in the painter's cell
    // coordinates.
    painter.drawImage(QPointF(0, 0), faint);
    painter.setRenderHint(QPainter::Antialiasing);
    // Combining rather than replacing keeps any transform the painter already carries.
    painter.setTransform(placement, true);
    PaintDrawn(painter, strokes, elapsedMs, pace, colour);
    painter.restore();
}

// Without a cached image, the faint character is filled from the outlines on every call.
void PaintStrokes(QPainter& painter, const std::vector<StrokeShape>& strokes,
                  std::int64_t elapsedMs, const strokes::Pace& pace, const QTransform& placement,
                  const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(placement, true);
    // The whole character faintly, so the child sees at once what is being written.
    painter.fillPath(WholeCharacter(strokes), Faint(colour));
    PaintDrawn(painter, strokes, elapsedMs, pace, colour);
    painter.restore();
}

namespace {

// Strokes are taken in order, and the loop stops at the first stroke with no share of time yet, so
// no later stroke is drawn. A finished stroke is filled exactly; a stroke in progress is drawn as
// the wide pen along the first part of its path, clipped to its outline.
void PaintDrawn(QPainter& painter, const std::vector<StrokeShape>& strokes, std::int64_t elapsedMs,
                const strokes::Pace& pace, const QColor& colour) {
    QPen pen(colour, kPenWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const double share = strokes::StrokeShare(static_cast<int>(i), elapsedMs, pace);
        if (share <= 0) {
            break;
        }
        const StrokeShape& stroke = strokes[i];
        if (share >= 1) {
            painter.fillPath(stroke.outline, colour);
            continue;
        }
        // LineStart gives the first share of the path as a polyline; fewer than two points draw
        // nothing.
        const std::vector<strokes::PointF> grown = strokes::LineStart(stroke.path, share);
        if (grown.size() < 2) {
            continue;
        }
        QPainterPath line(QPointF(grown[0].x, grown[0].y));
        for (std::size_t p = 1; p < grown.size(); ++p) {
            line.lineTo(grown[p].x, grown[p].y);
        }
        // Save and restore around each clip, since IntersectClip would otherwise narrow the clip
        // of every following stroke.
        painter.save();
        painter.setClipPath(stroke.outline, Qt::IntersectClip);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line);
        painter.restore();
    }
}

} // namespace

StrokeAnimator::StrokeAnimator(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("StrokeAnimator"));
    // The timer lives behind a shared pointer captured by the clock lambda, so it stays alive
    // after the constructor returns and across copies of the function.
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    m_clock = [steady] { return static_cast<std::int64_t>(steady->elapsed()); };
    m_frames.setInterval(kFrameMs);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &StrokeAnimator::Tick);
}

StrokeAnimator::~StrokeAnimator() {
    // Removes the filter from each cell still alive and repaints it, so it shows its text again.
    StopAll();
}

void StrokeAnimator::SetClock(std::function<std::int64_t()> clock) {
    m_clock = std::move(clock);
}

const strokes::StrokeFile* StrokeAnimator::Data(const std::string& programFolder) {
    // Looked for once: a missing file stays missing for this run of the program.
    if (!m_looked) {
        m_looked = true;
        m_file = strokes::StrokeFile::Open(programFolder + "/" + strokes::StrokeFile::FileName());
    }
    return m_file.get();
}

void StrokeAnimator::Play(QLabel* cell, const std::string& programFolder) {
    // Stopping first makes a second play restart the cell from its first stroke rather than add a
    // second run.
    Stop(cell);
    if (!ShowsStrokeOrder()) {
        return;
    }
    const QString text = cell->text();
    // toUcs4 joins surrogate pairs, so a character outside the basic plane still counts as one.
    const QList<uint> characters = text.toUcs4();
    if (characters.size() != 1) {
        return;
    }
    const strokes::StrokeFile* file = Data(programFolder);
    std::vector<strokes::Stroke> strokes;
    if (file == nullptr || !file->Find(static_cast<char32_t>(characters[0]), &strokes)) {
        return;
    }
    Run run;
    run.cell = cell;
    run.text = text;
    run.start = m_clock();
    // The pace and the timeline length depend on the stroke count; run.length is when Tick ends
    // the drawing.
    run.pace = strokes::PaceFor(static_cast<int>(strokes.size()), m_pace);
    run.length = strokes::TimelineLength(static_cast<int>(strokes.size()), run.pace);
    run.shapes = MakeStrokeShapes(strokes);
    // The placement and the faint image are computed for the current size; eventFilter redoes both
    // if the cell is resized.
    run.placement = StrokePlacementOnGlyph(*cell, run.shapes);
    run.size = cell->size();
    run.faint = FaintCharacter(*cell, run.shapes, run.placement,
                               cell->palette().color(cell->foregroundRole()));
    m_runs.push_back(std::move(run));
    cell->installEventFilter(this);
    // Repaints at once with the first frame instead of waiting for the timer.
    cell->update();
    if (!m_frames.isActive()) {
        m_frames.start();
    }
}

void StrokeAnimator::Finish(std::size_t index) {
    // The cell pointer is copied before erase destroys the run. The QPointer is null if the cell
    // was deleted, and then there is no filter to remove.
    QPointer<QLabel> cell = m_runs[index].cell;
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(index));
    if (cell != nullptr) {
        cell->removeEventFilter(this);
        cell->update();
    }
    // The timer runs only while some run remains.
    if (m_runs.empty()) {
        m_frames.stop();
    }
}

void StrokeAnimator::Stop(QLabel* cell) {
    // A cell has at most one run, since Play stops any earlier one, so the first match is the only
    // one.
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        if (m_runs[i].cell == cell) {
            Finish(i);
            return;
        }
    }
}

void StrokeAnimator::StopAll() {
    // Finishing the last run each time avoids shifting the others.
    while (!m_runs.empty()) {
        Finish(m_runs.size() - 1);
    }
}

bool StrokeAnimator::Playing(const QLabel* cell) const {
    for (const Run& run : m_runs) {
        if (run.cell == cell) {
            return true;
        }
    }
    return false;
}

strokes::Pace StrokeAnimator::PaceOf(const QLabel* cell) const {
    for (const Run& run : m_runs) {
        if (run.cell == cell) {
            return run.pace;
        }
    }
    return m_pace;
}

void StrokeAnimator::Tick() {
    const std::int64_t now = m_clock();
    // Walks backwards, so Finish erasing index i leaves the indices still to visit unchanged.
    for (std::size_t i = m_runs.size(); i-- > 0;) {
        Run& run = m_runs[i];
        // A cell that is gone, done, or shows another text now ends its drawing.
        if (run.cell == nullptr || now - run.start >= run.length || run.cell->text() != run.text) {
            Finish(i);
        } else {
            run.cell->update();
        }
    }
}

bool StrokeAnimator::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the label's paint event, so its own text is not drawn. Any other
    // event, or a run whose text no longer matches, lets the label paint itself until Tick ends
    // the run.
    if (event->type() != QEvent::Paint) {
        return false;
    }
    for (Run& run : m_runs) {
        if (run.cell != watched || run.cell->text() != run.text) {
            continue;
        }
        if (run.cell->size() != run.size) {
            run.placement = StrokePlacementOnGlyph(*run.cell, run.shapes);
            run.size = run.cell->size();
            run.faint = FaintCharacter(*run.cell, run.shapes, run.placement,
                                       run.cell->palette().color(run.cell->foregroundRole()));
        }
        // The background is filled already; the strokes take the place of the text.
        QLabel* cell = run.cell;
        QPainter painter(cell);
        // The elapsed time is read at paint time rather than at the tick, so each frame matches
        // the clock when it is drawn.
        PaintStrokes(painter, run.shapes, m_clock() - run.start, run.pace, run.placement,
                     cell->palette().color(cell->foregroundRole()), run.faint);
        return true;
    }
    return false;
}

} // namespace kivola
