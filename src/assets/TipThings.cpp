// The things the hover tips' bear holds, one painter per thing: the pieces they share, the
// things of icons 0 to 19 (those of 20 to 41 are in TipThingsMore.cpp), and which icon holds
// which.

#include "assets/TipThings.h"

#include "assets/ArtKit.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

namespace kivola::art {

namespace tip {

// Ten points alternate between the full radius and 0.45 of it, stepping 36 degrees from straight
// up. With r = 8 the tips lie 8 out and the notches 3.6 out.
void Star(QPainter& p, QPointF c, double r, const QColor& colour) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double d = i % 2 ? r * 0.45 : r;
        const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * d;
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Line(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawPath(star);
}

// A closed book standing up, spine on the left, its cover facing us.
void Book(QPainter& p, const QRectF& r, const QColor& cover) {
    p.setPen(Line(cover.darker(170), 1));
    p.setBrush(QColor(255, 250, 232));
    // A pale page block, offset 1.5 right and 1 down, is painted first and peeks out behind the
    // cover's right and lower edges.
    p.drawRoundedRect(r.translated(1.5, 1), 1.5, 1.5);
    const QLinearGradient g =
        Linear(r.topLeft(), r.topRight(),
               {{0, cover.darker(125)}, {0.25, cover.lighter(115)}, {1, cover}});
    p.setBrush(g);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setPen(Line(cover.darker(150), 1));
    p.drawLine(QPointF(r.left() + 2.5, r.top() + 1), QPointF(r.left() + 2.5, r.bottom() - 1));
}

// Same construction as the parents' heart, with other proportions: tip at 0.9s below c and notch
// at 0.35s above it.
void Heart(QPainter& p, QPointF c, double s, const QColor& colour) {
    QPainterPath h;
    h.moveTo(c + QPointF(0, s * 0.9));
    h.cubicTo(c + QPointF(-s * 1.3, 0), c + QPointF(-s * 0.7, -s * 1.1), c + QPointF(0, -s * 0.35));
    h.cubicTo(c + QPointF(s * 0.7, -s * 1.1), c + QPointF(s * 1.3, 0), c + QPointF(0, s * 0.9));
    p.setPen(Line(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawPath(h);
}

// The line is stroked twice, dark and w + 2 wide first, then in colour w wide, so a 1 px dark
// border shows on each side.
void Stick(QPainter& p, QPointF from, QPointF to, const QColor& colour, double w) {
    p.setPen(Line(colour.darker(170), w + 2));
    p.drawLine(from, to);
    p.setPen(Line(colour, w));
    p.drawLine(from, to);
}

} // namespace tip

namespace {

using namespace tip;

// Every thing painter takes the thing's centre and the right paw; those drawn with nothing
// reaching the paw ignore the third argument.
void GoldStar(QPainter& p, QPointF c, QPointF) {
    Star(p, c, 8, QColor(255, 214, 40));
}

void BeachBall(QPainter& p, QPointF c, QPointF) {
    const QColor colours[] = {QColor(240, 60, 50), QColor(255, 255, 255), QColor(50, 130, 230),
                              QColor(255, 210, 40)};
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 4; ++k) {
        p.setBrush(colours[k]);
        // Four 90-degree wedges, starting at three o'clock and turning counter-clockwise, one per
        // colour.
        p.drawPie(QRectF(c.x() - 7, c.y() - 7, 14, 14), k * 90 * 16, 90 * 16);
    }
    p.setPen(Line(QColor(80, 40, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 7, 7);
    p.setBrush(QColor(255, 255, 255, 150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(-2.5, -3), 2, 1.5);
}

void FlowerOnStem(QPainter& p, QPointF c, QPointF paw) {
    // The stem runs from the paw to 2 below the flower's centre, so the flower, painted next,
    // covers its end.
    Stick(p, paw, c + QPointF(0, 2), QColor(80, 160, 60), 1.2);
    Flower(p, c + QPointF(0, -1), 7, FlowerColour(0));
}

void Balloon(QPainter& p, QPointF c, QPointF paw) {
    p.setPen(Line(QColor(90, 90, 90), 0.8));
    // The string ends at c.y + 6, just under the balloon's bottom at c.y - 2 + 7.5 = c.y + 5.5.
    // The gradient's light centre sits at the upper left.
    p.drawLine(paw, c + QPointF(0, 6));
    const QRadialGradient g =
        Radial(c + QPointF(-2, -4), 9, {{0, QColor(255, 150, 140)}, {1, QColor(220, 30, 40)}});
    p.setPen(Line(QColor(150, 20, 20), 1));
    p.setBrush(g);
    p.drawEllipse(c + QPointF(0, -2), 6.5, 7.5);
}

void Apple(QPainter& p, QPointF c, QPointF) {
    const QRadialGradient g =
        Radial(c + QPointF(-2, -2), 9, {{0, QColor(255, 120, 100)}, {1, QColor(200, 20, 30)}});
    p.setPen(Line(QColor(130, 20, 20), 1));
    p.setBrush(g);
    p.drawEllipse(c + QPointF(0, 1), 7, 6.5);
    p.setPen(Line(QColor(100, 60, 20), 1.4));
    p.drawLine(c + QPointF(0, -5), c + QPointF(1, -8));
    p.setPen(Line(QColor(40, 120, 30), 0.8));
    p.setBrush(QColor(90, 190, 60));
    p.drawEllipse(c + QPointF(3.5, -7), 3, 1.6);
}

void PinkHeart(QPainter& p, QPointF c, QPointF) {
    Heart(p, c, 7.5, QColor(255, 90, 140));
}

void IceCream(QPainter& p, QPointF c, QPointF) {
    // The cone is painted first, so the scoop overlaps its open top, and the cherry sits on the
    // scoop's upper edge.
    QPainterPath cone;
    cone.moveTo(c + QPointF(-5, -1));
    cone.lineTo(c + QPointF(5, -1));
    cone.lineTo(c + QPointF(0, 12));
    cone.closeSubpath();
    p.setPen(Line(QColor(150, 90, 30), 1));
    p.setBrush(QColor(236, 180, 100));
    p.drawPath(cone);
    p.setPen(Line(QColor(200, 80, 120), 1));
    p.setBrush(QColor(255, 170, 200));
    p.drawEllipse(c + QPointF(0, -4), 6, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 40, 50));
    p.drawEllipse(c + QPointF(1, -9), 1.8, 1.8);
}

void Notes(QPainter& p, QPointF c, QPointF) {
    p.setPen(Line(QColor(40, 100, 200), 1.2));
    p.setBrush(QColor(60, 130, 230));
    p.drawEllipse(c + QPointF(-3, 6), 3.6, 2.8);
    p.drawEllipse(c + QPointF(5, 4), 3.6, 2.8);
    // Each stem rises from near the right side of its head; the 3 px beam slants up from the lower
    // note to the higher one.
    p.drawLine(c + QPointF(0.4, 5.5), c + QPointF(0.4, -7));
    p.drawLine(c + QPointF(8.4, 3.5), c + QPointF(8.4, -9));
    p.setPen(Line(QColor(40, 100, 200), 3));
    p.drawLine(c + QPointF(0.4, -7), c + QPointF(8.4, -9));
}

void Sun(QPainter& p, QPointF c, QPointF) {
    p.setPen(Line(QColor(255, 170, 20), 1.6));
    // Eight rays every 45 degrees, each from radius 6.5 to 9, around a disc of radius 5.
    for (int k = 0; k < 8; ++k) {
        const double a = k * kPi / 4;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 6.5,
                   c + QPointF(std::cos(a), std::sin(a)) * 9);
    }
    p.setPen(Line(QColor(220, 130, 10), 1));
    p.setBrush(QColor(255, 214, 50));
    p.drawEllipse(c, 5, 5);
}

void Umbrella(QPainter& p, QPointF c, QPointF paw) {
    // The handle starts 2 below the paw and meets the canopy 4 above c. The canopy's lower edge is
    // three shallow scallops.
    Stick(p, paw + QPointF(0, 2), c + QPointF(0, -4), QColor(120, 80, 40), 1);
    QPainterPath canopy;
    canopy.moveTo(c + QPointF(-9, -2));
    canopy.cubicTo(c + QPointF(-8, -12), c + QPointF(8, -12), c + QPointF(9, -2));
    canopy.quadTo(c + QPointF(6, -4), c + QPointF(3, -2));
    canopy.quadTo(c + QPointF(0, -4), c + QPointF(-3, -2));
    canopy.quadTo(c + QPointF(-6, -4), c + QPointF(-9, -2));
    p.setPen(Line(QColor(30, 90, 170), 1));
    p.setBrush(QColor(80, 160, 240));
    p.drawPath(canopy);
}

void MagnifyingGlass(QPainter& p, QPointF c, QPointF paw) {
    const QPointF lens = c + QPointF(1, -2);
    // The handle ends 4 left and 4 below the lens centre, about 5.7 from it. That is inside the 6
    // px rim, so the lens painted next covers the join.
    Stick(p, paw, lens + QPointF(-4, 4), QColor(150, 90, 40), 2);
    const QRadialGradient g =
        Radial(lens + QPointF(-2, -2), 7, {{0, QColor(245, 252, 255)}, {1, QColor(150, 210, 240)}});
    p.setPen(Line(QColor(50, 50, 70), 2));
    p.setBrush(g);
    p.drawEllipse(lens, 6, 6);
    p.setPen(Line(QColor(255, 255, 255), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(lens.x() - 3.5, lens.y() - 3.5, 7, 7), 100 * 16, 70 * 16);
}

void Present(QPainter& p, QPointF c, QPointF) {
    const QRectF box(c.x() - 7, c.y() - 4, 14, 12);
    p.setPen(Line(QColor(40, 90, 160), 1));
    p.setBrush(QColor(90, 170, 240));
    p.drawRect(box);
    // The ribbon crosses at the box's centre, and the two bow loops sit at c.y - 6, just above the
    // box top at c.y - 4.
    p.setPen(Line(QColor(220, 40, 60), 2.4));
    p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), box.bottom()));
    p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    p.setPen(Line(QColor(200, 30, 50), 1));
    p.setBrush(QColor(250, 80, 100));
    p.drawEllipse(c + QPointF(-2.5, -6), 2.5, 2);
    p.drawEllipse(c + QPointF(2.5, -6), 2.5, 2);
}

void BigX(QPainter& p, QPointF c, QPointF) {
    // Two passes, a dark 6.5 px stroke and then a bright 4.2 px one on top, give the cross a dark
    // border.
    for (auto [w, colour] :
         {std::pair{6.5, QColor(140, 10, 10)}, std::pair{4.2, QColor(235, 40, 40)}}) {
        p.setPen(Line(colour, w));
        p.drawLine(c + QPointF(-7, -8), c + QPointF(7, 8));
        p.drawLine(c + QPointF(7, -8), c + QPointF(-7, 8));
    }
}

void Tick(QPainter& p, QPointF c, QPointF) {
    for (auto [w, colour] :
         {std::pair{6.0, QColor(20, 100, 20)}, std::pair{3.8, QColor(70, 190, 60)}}) {
        p.setPen(Line(colour, w));
        QPainterPath tick;
        tick.moveTo(c + QPointF(-7, 0));
        tick.lineTo(c + QPointF(-2, 6));
        tick.lineTo(c + QPointF(7, -8));
        // The brush is cleared so the open tick path is only stroked, never filled into a
        // triangle.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

void Lollipop(QPainter& p, QPointF c, QPointF paw) {
    Stick(p, paw, c + QPointF(0, 2), QColor(250, 250, 250), 1.2);
    p.setPen(Line(QColor(180, 30, 100), 1));
    p.setBrush(QColor(255, 120, 190));
    p.drawEllipse(c + QPointF(0, -3), 6.5, 6.5);
    p.setPen(Line(QColor(255, 255, 255), 1.4));
    p.setBrush(Qt::NoBrush);
    // Two white arcs, a larger 270-degree one and a smaller one inside it, make the swirl.
    p.drawArc(QRectF(c.x() - 4, c.y() - 7, 8, 8), 0, 270 * 16);
    p.drawArc(QRectF(c.x() - 2, c.y() - 5, 4, 4), 90 * 16, 270 * 16);
}

// A sign with letters on a post.
void LetteredSign(QPainter& p, QPointF c, QPointF paw) {
    // The post runs from 4 below the paw up to c, the bottom edge of the board.
    Stick(p, paw + QPointF(0, 4), c + QPointF(0, 0), QColor(150, 96, 48), 1.6);
    const QRectF board(c.x() - 8.5, c.y() - 10, 17, 11);
    Wood(p, board, 1.5, QColor(230, 184, 120), 416, false);
    p.setPen(Line(QColor(110, 64, 28), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(board, 1.5, 1.5);
    const QColor colours[] = {QColor(220, 30, 30), QColor(30, 100, 220), QColor(30, 140, 40)};
    // A, B and C each fill a 5 px column of the board, starting 1 in from its left. The outline
    // colour is fully transparent and its width 0, so only the fill shows.
    for (int k = 0; k < 3; ++k)
        OutlinedText(p, QRectF(board.left() + 1 + k * 5, board.top(), 5, board.height()),
                     QString(QChar(u'A' + k)), RoundFont(8), colours[k], QColor(0, 0, 0, 0), 0);
}

void Carrot(QPainter& p, QPointF c, QPointF) {
    QPainterPath root;
    root.moveTo(c + QPointF(-4, -4));
    root.quadTo(c + QPointF(0, -6), c + QPointF(4, -3));
    // The root narrows to a point at c + (-3, 9), and three leaves fan out from its top at c + (0,
    // -5).
    root.lineTo(c + QPointF(-3, 9));
    root.closeSubpath();
    p.setPen(Line(QColor(190, 90, 10), 1));
    p.setBrush(QColor(255, 140, 30));
    p.drawPath(root);
    p.setPen(Line(QColor(50, 150, 40), 1.6));
    p.drawLine(c + QPointF(0, -5), c + QPointF(-2, -10));
    p.drawLine(c + QPointF(0, -5), c + QPointF(3, -10));
    p.drawLine(c + QPointF(0, -5), c + QPointF(5, -7));
}

// Pencils fanned out.
void Pencils(QPainter& p, QPointF c, QPointF) {
    for (int k = 0; k < 3; ++k) {
        const QColor colours[] = {QColor(230, 50, 50), QColor(250, 200, 30), QColor(50, 120, 230)};
        // The three crayons step 5 apart in x, the fourth argument runs -20, 0 and 20, and the
        // middle one sits 1 higher than the others.
        Crayon(p, c + QPointF(-5 + k * 5, -10 + (k == 1 ? -1 : 0)), -20 + k * 20, 17, 3.6,
               colours[k]);
    }
}

void QuestionBook(QPainter& p, QPointF c, QPointF) {
    Book(p, QRectF(c.x() - 7, c.y() - 9, 14, 18), QColor(70, 170, 80));
    // The text box runs from c.x - 5 to c.x + 7, so the mark is centred 1 right of the book's
    // centre and clear of the spine line at c.x - 4.5.
    OutlinedText(p, QRectF(c.x() - 5, c.y() - 9, 12, 18), QStringLiteral("?"), RoundFont(14),
                 QColor(255, 240, 80), QColor(30, 90, 30), 1);
}

} // namespace

ThingPainter TipThing(int i) {
    // Icon 8 (asleep) holds nothing up; 42 (reading) and beyond are not held things.
    static const ThingPainter things[] = {
        GoldStar, BeachBall, FlowerOnStem, Balloon,  Apple,           PinkHeart,   IceCream,
        Notes,    nullptr,   Sun,          Umbrella, MagnifyingGlass, Present,     BigX,
        Tick,     Lollipop,  LetteredSign, Carrot,   Pencils,         QuestionBook};
    // The table is indexed by icon number, 0 to 19. Entry 8 is null, so Tip paints no thing for
    // that icon. Negative numbers and numbers from 20 up go to LaterThing.
    if (i >= 0 && i < static_cast<int>(std::size(things)))
        return things[i];
    return tip::LaterThing(i);
}

} // namespace kivola::art
