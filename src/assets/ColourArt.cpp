// The colour window: the three pickers' captions on a paper card, and a little blackboard on
// an easel with a cup of crayons beside it.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <utility>

namespace kivola::art {

namespace {

// Three chalk colours. The arc loop in Easel reads indices 0 to 2, so this table needs at least
// three entries; entry 0 also tints the first character and the second stick on the ledge.
const QColor kChalk[] = {QColor(255, 160, 200), QColor(255, 236, 120), QColor(150, 210, 255)};
// Six crayon colours. CrayonCup stands indices 0 to 4 in the cup and lays index 5 in the grass,
// and ColourBackground takes 0, 2 and 4 (i * 2) for the caption dots.
const QColor kCrayons[] = {QColor(230, 50, 50), QColor(250, 150, 30), QColor(250, 220, 40),
                           QColor(70, 180, 70), QColor(50, 120, 230), QColor(150, 80, 200)};

// Draws in the 300x226 background's own coordinates, to the right of the card, which ends at x =
// 134.
void Easel(QPainter& p) {
    // Legs first, the board over them.
    const QColor wood(170, 110, 56), line(96, 56, 26);
    // Two legs splay outward from the board's top corners; the middle leg at x = 220 is straight
    // and stops at 176, short of the others at 182.
    for (auto [top, foot] : {std::pair{QPointF(182, 60), QPointF(166, 182)},
                             std::pair{QPointF(258, 60), QPointF(274, 182)},
                             std::pair{QPointF(220, 60), QPointF(220, 176)}}) {
        // Each leg is stroked twice, first wide and dark and then narrower in wood, so a (6.5 - 4)
        // / 2 = 1.25 px dark edge shows on each side.
        p.setPen(Line(line, 6.5));
        p.drawLine(top, foot);
        p.setPen(Line(wood, 4));
        p.drawLine(top, foot);
    }
    // The frame spans x 150 to 290 and y 14 to 114. It is painted after the legs, so it covers
    // their tops at y = 60.
    const QRectF frame(150, 14, 140, 100);
    Wood(p, frame, 6, QColor(196, 134, 74), 51, false);
    p.setPen(Line(line, 1.6));
    p.setBrush(Qt::NoBrush);
    // Uses the same radius of 6 that was passed to Wood, so the outline follows the wooden fill's
    // corners.
    p.drawRoundedRect(frame, 6, 6);
    // Insetting by 8 on every side gives a slate of 158 to 282 by 22 to 106, a 124x84 area whose
    // centre x is 220.
    const QRectF slate = frame.adjusted(8, 8, -8, -8);
    const QLinearGradient g = Linear(slate.topLeft(), slate.bottomRight(),
                                     {{0, QColor(52, 84, 66)}, {1, QColor(36, 60, 48)}});
    p.setPen(Line(QColor(80, 44, 20), 1.2));
    p.setBrush(g);
    p.drawRect(slate);
    // Chalk: "colour" in two chalk colours, a rainbow arc and a smudge.
    OutlinedText(p, QRectF(slate.left() + 4, slate.top() + 2, 58, 54), QStringLiteral("颜"),
                 KaiFont(38), kChalk[0], QColor(255, 255, 255, 60), 1);
    // The second character's box starts 60 px after the first one's. Each box is 58 wide, so the
    // two boxes overlap by 2 px.
    OutlinedText(p, QRectF(slate.left() + 60, slate.top() + 2, 58, 54), QStringLiteral("色"),
                 KaiFont(38), kChalk[1], QColor(255, 255, 255, 60), 1);
    p.setBrush(Qt::NoBrush);
    // Three arcs with r = 22, 18 and 14 are centred at (220, 98). Each bounding rect is 4r wide
    // and 2r tall, so for i = 0 it is (176, 76, 88, 44). Angles are in 1/16 degree, so every arc
    // runs from 20° to 160° along the upper side.
    for (int i = 0; i < 3; ++i) {
        p.setPen(Line(kChalk[i], 2.4));
        const double r = 22 - i * 4;
        p.drawArc(QRectF(220 - r * 2, 98 - r, r * 4, r * 2), 20 * 16, 140 * 16);
    }
    // A thick, mostly transparent white stroke near the slate's lower left reads as a rubbed-out
    // smudge.
    p.setPen(Line(QColor(255, 255, 255, 50), 5));
    p.drawLine(QPointF(168, 92), QPointF(186, 90));
    // The chalk ledge with two sticks on it.
    Wood(p, QRectF(146, 112, 148, 7), 3, QColor(180, 118, 60), 52, false);
    p.setPen(Line(line, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(146, 112, 148, 7), 3, 3);
    // Both sticks lie at y = 110.5 with a 3.5 px pen, covering 108.75 to 112.25, so they rest on
    // the ledge's top edge at 112.
    p.setPen(Line(QColor(250, 250, 245), 3.5));
    p.drawLine(QPointF(252, 110.5), QPointF(266, 110.5));
    p.setPen(Line(kChalk[0], 3.5));
    p.drawLine(QPointF(272, 110.5), QPointF(282, 110.5));
}

// base is the bottom centre of the cup. The crayons are drawn before the cup, so the cup body
// hides their lower ends.
void CrayonCup(QPainter& p) {
    // Crayons standing in a round cup, fanned out.
    const QPointF base(170, 182);
    for (int i = 0; i < 5; ++i)
        Crayon(p, base + QPointF(-14 + i * 7, -50 + (i % 2) * 5), -16 + i * 8, 44, 7, kCrayons[i]);
    // A trapezoid 38 wide at the rim (y - 22) narrows to 30 at the foot. Its bottom edge bows down
    // to base.y + 6 through the quadratic control point.
    QPainterPath cup;
    cup.moveTo(base + QPointF(-19, -22));
    cup.lineTo(base + QPointF(19, -22));
    cup.lineTo(base + QPointF(15, 2));
    cup.quadTo(base + QPointF(0, 6), base + QPointF(-15, 2));
    cup.closeSubpath();
    const QLinearGradient g = Linear(
        base + QPointF(-19, 0), base + QPointF(19, 0),
        {{0, QColor(140, 200, 255)}, {0.4, QColor(90, 160, 240)}, {1, QColor(50, 110, 200)}});
    p.setPen(Line(QColor(30, 70, 140), 1.5));
    p.setBrush(g);
    p.drawPath(cup);
    p.setBrush(QColor(130, 190, 255));
    // The rim ellipse has rx 19, which matches the trapezoid's half-width at y - 22. It is drawn
    // after the body so the opening sits on top.
    p.drawEllipse(base + QPointF(0, -22), 19, 4);
    Flower(p, base + QPointF(0, -9), 5, QColor(255, 255, 255));
    // One crayon lies in the grass.
    Crayon(p, QPointF(196, 196), -100, 34, 6.5, kCrayons[5]);
}

} // namespace

QImage ColourBackground() {
    QImage img =
        MeadowPicture(QSize(300, 226), 170, 61, QRectF(136, 176, 164, 50), 18, 6,
                      {QRectF(0, 0, 140, 226), QRectF(246, 192, 54, 34), QRectF(146, 140, 60, 60)});
    QPainter p(&img);
    Smooth(p);
    // The card spans 6 to 134 by 6 to 224, leaving a 6 px margin on the left, top and bottom of
    // the 226-high image.
    PaperCard(p, QRectF(6, 6, 128, 218));
    const char* const captions[] = {"黑板颜色", "文字颜色", "拼音颜色"};
    // The caption boxes sit at y = 18, 68 and 118, each 22 tall and 50 apart.
    for (int i = 0; i < 3; ++i)
        OutlinedText(p, QRectF(20, 18 + i * 50, 100, 22), QString::fromUtf8(captions[i]),
                     KaiFont(18), QColor(150, 70, 20), QColor(255, 255, 255), 0);
    // A colour dot before each caption.
    for (int i = 0; i < 3; ++i) {
        // Each dot's centre y, 29 + i * 50, is the middle of its caption box (18 + 11 = 29). With
        // radius 3.5 the dot ends at x = 20.5, just inside the box's left edge. Its outline is the
        // fill colour darkened.
        p.setPen(Line(kCrayons[i * 2].darker(150), 1));
        p.setBrush(kCrayons[i * 2]);
        p.drawEllipse(QPointF(17, 29 + i * 50), 3.5, 3.5);
    }
    // The easel comes after the card, and the cup comes after the easel. The cup spans x 151 to
    // 189 at y up to about 188, so it is painted over the left leg's foot at (166, 182).
    Easel(p);
    CrayonCup(p);
    Butterfly(p, QPointF(290, 140), 6, QColor(255, 200, 120));
    return img;
}

} // namespace kivola::art
