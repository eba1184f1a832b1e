// The ten 32x32 cursors. Each is drawn with a dark outline so it shows on any ground.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace kivola::art {

namespace {

// An arrow with its tip at the origin.
void Arrow(QPainter& p, const QColor& light, const QColor& dark, const QColor& line) {
    // The tip is at the origin, and the seven points are scaled by 1.12, so the far corner (7.2,
    // 20.6) becomes about (8.1, 23.1). After the hot-spot shift of (5.5, 3.5), the arrow ends near
    // (19.6, 26.6), inside 32x32.
    QPolygonF shape;
    const double pts[][2] = {{0, 0},       {0, 17.5},   {4.2, 13.8}, {7.2, 20.6},
                             {10.2, 19.3}, {7.3, 12.8}, {12.6, 12.8}};
    for (const auto& pt : pts)
        shape << QPointF(pt[0] * 1.12, pt[1] * 1.12);
    // The gradient's end point is given in unscaled units, so the darkest shade falls slightly
    // short of the scaled arrow's far corner.
    const QLinearGradient g = Linear(QPointF(0, 0), QPointF(12, 20), {{0, light}, {1, dark}});
    p.setPen(Line(line, 1.6));
    p.setBrush(g);
    p.drawPolygon(shape);
    // A translucent white stroke inside the left edge gives a highlight.
    p.setPen(Line(QColor(255, 255, 255, 170), 1));
    p.drawLine(QPointF(1.6, 4), QPointF(1.6, 14.5));
}

// A pointing hand, finger up, fingertip at the origin.
void Hand(QPainter& p, const QColor& skin, const QColor& line, bool bow) {
    // Parts are layered in order, and each one covers the one before: palm (-3.2 to 11.3 by 10 to
    // 22.5), three knuckles, the index finger (0.3 to 14.8 tall, tip at the origin), the thumb,
    // then the white cuff from 22.2 to 26.6.
    p.setPen(Line(line, 1.4));
    const QLinearGradient g =
        Linear(QPointF(-3, 0), QPointF(12, 24), {{0, skin.lighter(115)}, {1, skin.darker(112)}});
    p.setBrush(g);
    p.drawRoundedRect(QRectF(-3.2, 10, 14.5, 12.5), 4, 4);
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(2.6 + i * 2.8, 9.2, 2.8, 4.6), 1.4, 1.4);
    p.drawRoundedRect(QRectF(-2.6, 0.3, 5.2, 14.5), 2.6, 2.6);
    // save and restore keep the translate and 20° turn limited to the thumb's ellipse.
    p.save();
    p.translate(-3.4, 15.8);
    p.rotate(20);
    p.drawEllipse(QPointF(0, 0), 2.5, 4.2);
    p.restore();
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(-2.8, 22.2, 13.6, 4.4), 1.5, 1.5);
    p.setPen(Line(QColor(255, 255, 255, 190), 1));
    p.drawLine(QPointF(-1.1, 2.5), QPointF(-1.1, 9));
    // Two triangles meet at the knot k = (4, 25) on the cuff, one opening left and one right, with
    // a small round knot drawn over the meeting point.
    if (bow) {
        // A little ribbon bow tied at the wrist.
        const QPointF k(4, 25);
        p.setPen(Line(QColor(120, 0, 40), 1.2));
        p.setBrush(QColor(240, 40, 100));
        QPainterPath loops;
        loops.moveTo(k);
        loops.lineTo(k + QPointF(-6, -3.5));
        loops.lineTo(k + QPointF(-6, 3.5));
        loops.closeSubpath();
        loops.moveTo(k);
        loops.lineTo(k + QPointF(6, -3.5));
        loops.lineTo(k + QPointF(6, 3.5));
        loops.closeSubpath();
        p.drawPath(loops);
        p.drawEllipse(k, 1.8, 1.8);
    }
}

// The tip sits at the origin and the body runs along +x, so callers rotate it into place. The
// crayon branch returns early: tip 0 to 7, wax body 6.5 to 30.5 overlapping the tip by 0.5, and a
// label band 11 to 26.
void Pencil(QPainter& p, bool crayon) {
    const QColor line(50, 30, 20);
    if (crayon) {
        const QColor wax(236, 70, 50);
        QPainterPath tip;
        tip.moveTo(0, 0);
        tip.lineTo(7, -4.2);
        tip.lineTo(7, 4.2);
        tip.closeSubpath();
        p.setPen(Line(line, 1.3));
        p.setBrush(wax.darker(110));
        p.drawPath(tip);
        const QLinearGradient g = Linear(QPointF(0, -4.5), QPointF(0, 4.5),
                                         {{0, wax.lighter(130)}, {1, wax.darker(120)}});
        p.setBrush(g);
        p.drawRoundedRect(QRectF(6.5, -4.5, 24, 9), 2.5, 2.5);
        p.setBrush(QColor(255, 220, 90));
        p.drawRect(QRectF(11, -4.5, 15, 9));
        p.setPen(Line(wax.darker(120), 1));
        p.drawLine(QPointF(13, -2), QPointF(24, -2));
        p.drawLine(QPointF(13, 2), QPointF(24, 2));
        return;
    }
    // Pencil layout along x: a wooden cone 0 to 8 with the dark lead 0 to 3 over its point, the
    // body 8 to 23, the metal band 23 to 26.5 and the eraser 26.5 to 31.
    p.setPen(Line(line, 1.3));
    QPainterPath cone;
    cone.moveTo(0, 0);
    cone.lineTo(8, -3.8);
    cone.lineTo(8, 3.8);
    cone.closeSubpath();
    p.setBrush(QColor(244, 214, 168));
    p.drawPath(cone);
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(3, -1.45);
    lead.lineTo(3, 1.45);
    lead.closeSubpath();
    p.setBrush(QColor(60, 60, 70));
    p.drawPath(lead);
    const QLinearGradient g =
        Linear(QPointF(0, -3.8), QPointF(0, 3.8),
               {{0, QColor(255, 226, 90)}, {0.5, QColor(255, 196, 40)}, {1, QColor(216, 150, 20)}});
    p.setBrush(g);
    p.drawRect(QRectF(8, -3.8, 15, 7.6));
    p.setBrush(QColor(190, 196, 206));
    p.drawRect(QRectF(23, -3.8, 3.5, 7.6));
    p.setBrush(QColor(255, 140, 170));
    p.drawRoundedRect(QRectF(26.5, -3.8, 4.5, 7.6), 2, 2);
}

} // namespace

// CursorPicture uses these same points as its drawing origin, so changing one moves both the
// artwork and the click point. Help is the only case that draws at fixed coordinates instead.
QPoint CursorHotSpot(CursorId id) {
    switch (id) {
    case CursorId::Arrow:
        return {5, 3};
    case CursorId::Character:
        return {12, 0};
    case CursorId::Card:
        return {15, 15};
    case CursorId::Help:
        return {11, 6};
    case CursorId::Leave:
        return {15, 15};
    case CursorId::About:
        return {12, 4};
    case CursorId::Button:
        return {5, 3};
    case CursorId::Hand:
        return {0, 0};
    case CursorId::Edit:
        return {4, 4};
    case CursorId::Crayon:
        return {1, 6};
    }
    // Reached only for a value outside the listed enumerators.
    return {0, 0};
}

QImage CursorPicture(CursorId id) {
    QImage img = NewImage(32, 32);
    QPainter p(&img);
    Smooth(p);
    // Each case except Help and Hand translates to the hot spot plus a fraction of a pixel, so
    // that point of the artwork lands inside the hot-spot pixel.
    const QPoint hot = CursorHotSpot(id);
    switch (id) {
    case CursorId::Arrow:
        p.translate(hot.x() + 0.5, hot.y() + 0.5);
        Arrow(p, QColor(120, 200, 255), QColor(20, 90, 220), QColor(10, 30, 80));
        break;
    case CursorId::Button: {
        // A soft green glow behind a green arrow.
        p.setPen(Qt::NoPen);
        // Four ellipses share one colour at alpha 26. Their radii shrink from (13.4, 16.4) at i =
        // 4 to (8.6, 11.6) at i = 1, so the centre, at (12, 14) for hot spot (5, 3), is covered by
        // all four layers and is brightest.
        for (int i = 4; i >= 1; --i) {
            p.setBrush(QColor(150, 255, 120, 26));
            p.drawEllipse(QPointF(hot.x() + 7, hot.y() + 11), 7.0 + i * 1.6, 10.0 + i * 1.6);
        }
        p.translate(hot.x() + 0.5, hot.y() + 0.5);
        Arrow(p, QColor(170, 250, 130), QColor(30, 150, 40), QColor(10, 60, 10));
        break;
    }
    case CursorId::Character:
        // Character and About draw the same pink hand; only Character gets the bow.
        p.translate(hot.x() + 0.5, hot.y() + 0.6);
        Hand(p, QColor(255, 168, 200), QColor(110, 20, 60), true);
        break;
    case CursorId::About:
        p.translate(hot.x() + 0.5, hot.y() + 0.6);
        Hand(p, QColor(255, 168, 200), QColor(110, 20, 60), false);
        break;
    case CursorId::Hand:
        // The hot spot is (0, 0), so the fingertip at the origin is shifted by 0.9 only. The -40°
        // turn then tilts the hand about that fingertip.
        p.translate(0.9, 0.9);
        p.rotate(-40);
        Hand(p, QColor(130, 226, 110), QColor(20, 70, 20), false);
        break;
    case CursorId::Card: {
        QPolygonF shape;
        QTransform turn;
        // One arm of a four-way arrow has six points, with its tip at y = -14.6. Each point is
        // mapped through turn before turn gains another 90°, so the arms come out up, then turned
        // 90°, 180° and 270°, giving a 24-point outline. Centred at 15.5, the tips stop 0.9 px
        // from the edges.
        const double arm[][2] = {{-2.6, -8}, {-6.8, -8}, {0, -14.6},
                                 {6.8, -8},  {2.6, -8},  {2.6, -2.6}};
        for (int k = 0; k < 4; ++k) {
            for (const auto& pt : arm)
                shape << turn.map(QPointF(pt[0], pt[1]));
            turn.rotate(90);
        }
        p.translate(hot.x() + 0.5, hot.y() + 0.5);
        const QLinearGradient g = Linear(QPointF(-14, -14), QPointF(14, 14),
                                         {{0, QColor(210, 160, 255)}, {1, QColor(110, 40, 190)}});
        p.setPen(Line(QColor(50, 10, 80), 1.6));
        p.setBrush(g);
        p.drawPolygon(shape);
        break;
    }
    case CursorId::Help:
        // The rect is fixed and ignores hot: the glyph fills 5 to 25 by 3 to 31, and (11, 6) is
        // where the hot spot lands on it.
        OutlinedText(p, QRectF(5, 3, 20, 28), QStringLiteral("?"), RoundFont(27),
                     QColor(40, 130, 250), QColor(10, 30, 90), 1.3);
        break;
    case CursorId::Leave: {
        const QPointF c(hot.x() + 0.5, hot.y() + 0.5);
        // The two diagonals run ±8.5 around (15.5, 15.5). Each is stroked dark at width 8 and then
        // red at 5.2, which leaves a 1.4 px dark rim. A light stroke on the upper arm adds a
        // highlight.
        const QPointF a(8.5, 8.5), b(8.5, -8.5);
        p.setPen(Line(QColor(90, 0, 0), 8));
        p.drawLine(c - a, c + a);
        p.drawLine(c - b, c + b);
        p.setPen(Line(QColor(236, 40, 40), 5.2));
        p.drawLine(c - a, c + a);
        p.drawLine(c - b, c + b);
        p.setPen(Line(QColor(255, 170, 160), 1.4));
        p.drawLine(c - a + QPointF(0.5, -1.2), c + QPointF(-1.5, -2.5));
        break;
    }
    case CursorId::Edit:
        p.translate(hot.x() + 0.2, hot.y() + 0.2);
        // Turning 45° sends the 31 px pencil down and to the right from its tip, ending about 22
        // px further in each axis, near (26, 26).
        p.rotate(45);
        Pencil(p, false);
        break;
    case CursorId::Crayon:
        p.translate(hot.x() + 0.3, hot.y() + 0.3);
        // The 30.5 px crayon is turned only 32°, so it runs flatter; it reaches about x 27 and y
        // 23.
        p.rotate(32);
        Pencil(p, true);
        break;
    }
    return img;
}

} // namespace kivola::art
