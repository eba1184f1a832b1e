#pragma once
// A clicked character writes itself in its cell: stroke by stroke in writing order, in the
// cell's text colour, each stroke growing along its centre line inside its outline, then the
// cell shows the character in its font again. Any number of cells may be drawing at once.
// While a cell draws, its own painting (the text) is replaced; its background stays.

#include "strokes/StrokeFile.h"
#include "strokes/StrokeTimeline.h"

#include <QImage>
#include <QObject>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QTransform>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPainter;

namespace kivola {

// One stroke as it is painted: its outline and the line the pen follows (the centre line
// lengthened by half the pen at both ends) on the data's grid.
struct StrokeShape {
    QPainterPath outline;
    std::vector<strokes::PointF> path;
};
std::vector<StrokeShape> MakeStrokeShapes(const std::vector<strokes::Stroke>& strokes);

// Where the data's grid lies on cell: its em square on the em square of the cell's font, as
// the cell lays out its text (1024 units to the font's em, the grid's x from the left of the
// glyph's advance, its baseline on the text's), so that the drawing ends where the character
// then stands.
QTransform StrokePlacement(const QLabel& cell);
// StrokePlacement moved by the little by which the centre of the strokes' ink misses the centre
// of the glyph's ink as the cell draws it, and grown by as much as the glyph's ink spreads wider
// (the data's glyphs and the font's differ a little in shape and size; at most a twelfth of the
// em and a quarter), so that the last frame stands where, and as large as, the glyph does.
QTransform StrokePlacementOnGlyph(const QLabel& cell, const std::vector<StrokeShape>& strokes);
// The bounds of every stroke's outline.
QRectF StrokeBounds(const std::vector<StrokeShape>& strokes);

// How strongly the whole character shows, faintly in the ink's colour, under the strokes
// still to come.
inline constexpr double kOutlineOpacity = 0.18;

// Paints strokes as they stand elapsedMs after the start, in colour, with placement: the whole
// character faintly, then the strokes drawn so far.
void PaintStrokes(QPainter& painter, const std::vector<StrokeShape>& strokes,
                  std::int64_t elapsedMs, const strokes::Pace& pace, const QTransform& placement,
                  const QColor& colour);
// The whole character faintly, as PaintStrokes paints it under the strokes, made once for a
// drawing at the cell's size and pixel ratio; PaintStrokes given it draws it instead of filling
// the outlines again at every frame.
QImage FaintCharacter(const QLabel& cell, const std::vector<StrokeShape>& strokes,
                      const QTransform& placement, const QColor& colour);
void PaintStrokes(QPainter& painter, const std::vector<StrokeShape>& strokes,
                  std::int64_t elapsedMs, const strokes::Pace& pace, const QTransform& placement,
                  const QColor& colour, const QImage& faint);

class StrokeAnimator final : public QObject {
    Q_OBJECT
public:
    // A frame every this many milliseconds while a cell draws; no timer runs otherwise.
    static constexpr int kFrameMs = 16;

    explicit StrokeAnimator(QObject* parent);
    ~StrokeAnimator() override;

    // The parent's switch is read now: when on, cell's character starts writing itself from
    // its first stroke (again, if it was drawing). The stroke file is looked for in
    // programFolder at the first call. A cell whose text is not one character with strokes
    // in the file, or a missing file, just keeps showing its text.
    void Play(QLabel* cell, const std::string& programFolder);
    // Ends cell's drawing, or every cell's; the cells show their text.
    void Stop(QLabel* cell);
    void StopAll();

    bool Playing(const QLabel* cell) const;
    bool AnyPlaying() const { return !m_runs.empty(); }
    // The pace of a character of few strokes; one of many strokes is drawn faster
    // (strokes::PaceFor), so that no drawing lasts longer than strokes::kLongestDrawingMs.
    const strokes::Pace& Pace() const { return m_pace; }
    // The pace cell's drawing follows, or Pace() when it is not drawing.
    strokes::Pace PaceOf(const QLabel* cell) const;
    // The clock the drawing follows, in milliseconds (a steady clock unless a test sets one).
    void SetClock(std::function<std::int64_t()> clock);
    QTimer* FrameTimer() { return &m_frames; }

public slots:
    // One frame: cells that are done show their text, the others repaint.
    void Tick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Run {
        QPointer<QLabel> cell;
        QString text;
        std::int64_t start = 0;
        std::int64_t length = 0;
        std::vector<StrokeShape> shapes;
        strokes::Pace pace;
        QTransform placement; // for the cell's size and text at the start
        QSize size;
        QImage faint; // the whole character faintly, at that size
    };
    const strokes::StrokeFile* Data(const std::string& programFolder);
    void Finish(std::size_t index);

    std::vector<Run> m_runs;
    strokes::Pace m_pace;
    std::function<std::int64_t()> m_clock;
    QTimer m_frames;
    std::unique_ptr<strokes::StrokeFile> m_file;
    bool m_looked = false;
};

} // namespace kivola
