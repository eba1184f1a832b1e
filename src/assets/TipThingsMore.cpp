// The things the hover tips' bear holds in icons 20 to 41: books, a mug, tools, the sky, the
// house and the garden.

#include "assets/TipThings.h"

#include "assets/ArtKit.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

namespace kivola::art {

namespace {

using namespace tip;

// A plain book with a label on its cover.
void PlainBook(QPainter& p, QPointF c, const QColor& cover) {
    // The cover spans 14 by 18 around c. The label is drawn after Book so that it lies on the
    // cover; it runs from 2.5 left of c to 5.5 right of it, and from 5 to 1 above it.
    Book(p, QRectF(c.x() - 7, c.y() - 9, 14, 18), cover);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 245, 210));
    p.drawRect(QRectF(c.x() - 2.5, c.y() - 5, 8, 4));
}

// Both books ignore the paw and differ only in cover colour.
void RedBook(QPainter& p, QPointF c, QPointF) {
    PlainBook(p, c, QColor(220, 40, 40));
}

void BlueBook(QPainter& p, QPointF c, QPointF) {
    PlainBook(p, c, QColor(40, 110, 220));
}

// A cup of cocoa.
void Mug(QPainter& p, QPointF c, QPointF) {
    // The handle is drawn first so that the body, from 6 left of c to 4 right, covers its left
    // part. The same ring is stroked twice, thick and dark and then thin and light, which gives an
    // outlined handle.
    p.setPen(Line(QColor(140, 30, 30), 3.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(c.x() + 1, c.y() - 1, 7, 7));
    p.setPen(Line(QColor(230, 70, 60), 1.6));
    p.drawEllipse(QRectF(c.x() + 1, c.y() - 1, 7, 7));
    p.setPen(Line(QColor(140, 30, 30), 1.2));
    p.setBrush(QColor(230, 70, 60));
    p.drawRoundedRect(QRectF(c.x() - 6, c.y() - 4, 10, 12), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 70, 40));
    // The cocoa's surface is 8 wide at 3.2 above c, just inside the rim at 4 above.
    p.drawEllipse(QPointF(c.x() - 1, c.y() - 3.2), 4, 1.2);
    Heart(p, c + QPointF(-1, 3), 2.2, QColor(255, 255, 255));
    p.setPen(Line(QColor(140, 150, 170), 1.1));
    p.setBrush(Qt::NoBrush);
    // Two unfilled S-curves rise from 5 to 11 above c, starting above the rim.
    for (double x : {-2.5, 1.5}) {
        QPainterPath steam;
        steam.moveTo(c + QPointF(x, -5));
        steam.cubicTo(c + QPointF(x - 2, -7), c + QPointF(x + 2, -9), c + QPointF(x, -11));
        p.drawPath(steam);
    }
}

void Fish(QPainter& p, QPointF c, QPointF) {
    // The fish is laid out around f, 2 left of c, so it spans from 9 left of c to 7 right.
    const QPointF f = c + QPointF(-2, 0);
    QPainterPath fish;
    // Body and tail are one closed outline: curves from the nose at -7 to the tail root at 5, out
    // to the tail corners at 9, and back. It is filled and stroked once.
    fish.moveTo(f + QPointF(-7, 0));
    fish.quadTo(f + QPointF(-1, -7), f + QPointF(5, 0));
    fish.lineTo(f + QPointF(9, -4));
    fish.lineTo(f + QPointF(9, 4));
    fish.lineTo(f + QPointF(5, 0));
    fish.quadTo(f + QPointF(-1, 7), f + QPointF(-7, 0));
    p.setPen(Line(QColor(190, 80, 10), 1));
    p.setBrush(QColor(255, 150, 40));
    p.drawPath(fish);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(f + QPointF(-3.5, -1), 1, 1);
}

void Leaf(QPainter& p, QPointF c, QPointF) {
    QPainterPath leaf;
    leaf.moveTo(c + QPointF(-6, 7));
    leaf.cubicTo(c + QPointF(-8, -4), c + QPointF(2, -9), c + QPointF(8, -8));
    leaf.cubicTo(c + QPointF(8, 0), c + QPointF(2, 8), c + QPointF(-6, 7));
    p.setPen(Line(QColor(40, 110, 30), 1));
    p.setBrush(QColor(110, 200, 70));
    p.drawPath(leaf);
    // The midrib uses the leaf's pen after the fill. It starts below the lower tip, so it shows as
    // a stalk.
    p.drawLine(c + QPointF(-7, 9), c + QPointF(5, -5));
}

void Hammer(QPainter& p, QPointF c, QPointF paw) {
    // The handle runs from just below the paw to the head's centre, and is drawn first so the head
    // covers its end.
    Stick(p, paw + QPointF(-1, 3), c + QPointF(2, -6), QColor(200, 140, 70), 2.4);
    QTransform t;
    t.translate(c.x() + 2, c.y() - 6);
    t.rotate(20);
    p.save();
    // Combining with the painter's current transform keeps any scaling already set. Save and
    // restore keep the 20-degree turn from reaching later drawing.
    p.setTransform(t, true);
    // The gradient is given in the head's own turned coordinates, so it runs across the head's
    // 7-pixel height.
    const QLinearGradient g = Linear(QPointF(0, -3.5), QPointF(0, 3.5),
                                     {{0, QColor(220, 224, 232)}, {1, QColor(110, 116, 130)}});
    p.setPen(Line(QColor(50, 54, 64), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(-7, -3.5, 14, 7), 1.2, 1.2);
    p.restore();
}

void Key(QPainter& p, QPointF c, QPointF) {
    p.setPen(Line(QColor(160, 110, 10), 1));
    p.setBrush(QColor(250, 200, 50));
    p.drawEllipse(c + QPointF(-3, -4), 4.5, 4.5);
    // A fully transparent brush leaves the bow's yellow showing, so the hole appears only as an
    // outline.
    p.setBrush(QColor(255, 255, 255, 0));
    p.drawEllipse(c + QPointF(-3, -4), 1.6, 1.6);
    // The shaft goes down to the right from the bow, and a short yellow stroke near its end makes
    // the tooth.
    Stick(p, c + QPointF(0, -1), c + QPointF(6, 7), QColor(250, 200, 50), 1.8);
    p.setPen(Line(QColor(250, 200, 50), 1.8));
    p.drawLine(c + QPointF(4, 5), c + QPointF(2, 7));
}

void Letter(QPainter& p, QPointF c, QPointF) {
    const QRectF env(c.x() - 8, c.y() - 6, 16, 11);
    p.setPen(Line(QColor(120, 110, 100), 1));
    p.setBrush(QColor(255, 252, 245));
    p.drawRect(env);
    // The flap lines run from the top corners to 1 below the envelope's centre, where the heart
    // sits.
    p.drawLine(env.topLeft(), env.center() + QPointF(0, 1));
    p.drawLine(env.topRight(), env.center() + QPointF(0, 1));
    Heart(p, env.center() + QPointF(0, 1), 2.4, QColor(230, 40, 60));
}

void Moon(QPainter& p, QPointF c, QPointF) {
    QPainterPath moon;
    moon.addEllipse(c, 7.5, 7.5);
    QPainterPath bite;
    bite.addEllipse(c + QPointF(4, -3), 6.5, 6.5);
    p.setPen(Line(QColor(200, 150, 10), 1));
    p.setBrush(QColor(255, 226, 90));
    // Subtracting the offset disc (4 right of c, 3 up) leaves a crescent on the lower left, and
    // the outline follows only its edges.
    p.drawPath(moon.subtracted(bite));
}

void Cloud(QPainter& p, QPointF c, QPointF) {
    QPainterPath cloud;
    // The three circles are united into one path, starting from an empty one, so the outline goes
    // once around the whole cloud and not around each puff.
    for (auto [dx, dy, r] :
         {std::tuple{-4.0, 1.0, 4.0}, std::tuple{1.0, -2.0, 5.0}, std::tuple{5.5, 1.5, 3.5}}) {
        QPainterPath puff;
        puff.addEllipse(c + QPointF(dx, dy), r, r);
        cloud = cloud.united(puff);
    }
    p.setPen(Line(QColor(90, 140, 200), 1));
    p.setBrush(QColor(250, 252, 255));
    p.drawPath(cloud);
}

void Drum(QPainter& p, QPointF c, QPointF) {
    const QRectF drum(c.x() - 7, c.y() - 4, 14, 11);
    p.setPen(Line(QColor(130, 20, 20), 1));
    p.setBrush(QColor(230, 50, 50));
    p.drawRect(drum);
    p.setPen(Line(QColor(255, 220, 120), 1));
    // The cord zigzags from the top corners down to the bottom middle.
    p.drawLine(drum.topLeft(), QPointF(c.x(), drum.bottom()));
    p.drawLine(QPointF(c.x(), drum.bottom()), drum.topRight());
    p.setPen(Line(QColor(130, 20, 20), 1));
    p.setBrush(QColor(250, 240, 220));
    // The head is drawn after the cord so that it covers the cord's top ends.
    p.drawEllipse(QPointF(c.x(), drum.top()), 7, 2.5);
    // The drumstick rises up and to the right from the head.
    Stick(p, c + QPointF(2, -4), c + QPointF(7, -10), QColor(200, 150, 90), 1.2);
}

void Folder(QPainter& p, QPointF c, QPointF) {
    QPainterPath back;
    // The back's top edge climbs from 6 to 8 above c between x -3 and -1, which forms the tab on
    // the right.
    back.moveTo(c + QPointF(-8, -6));
    back.lineTo(c + QPointF(-3, -6));
    back.lineTo(c + QPointF(-1, -8));
    back.lineTo(c + QPointF(8, -8));
    back.lineTo(c + QPointF(8, 7));
    back.lineTo(c + QPointF(-8, 7));
    back.closeSubpath();
    p.setPen(Line(QColor(170, 110, 10), 1));
    p.setBrush(QColor(240, 180, 50));
    p.drawPath(back);
    p.setBrush(QColor(255, 255, 250));
    // A sheet of paper from 6 to 1 above c shows above the front, whose top edge is at 3 above.
    p.drawRect(QRectF(c.x() - 6, c.y() - 6, 12, 5));
    const QLinearGradient g = Linear(c + QPointF(0, -3), c + QPointF(0, 7),
                                     {{0, QColor(255, 220, 110)}, {1, QColor(245, 190, 60)}});
    p.setBrush(g);
    // The front is drawn last, with the back's pen still set, and is 2 wider at the top than at
    // the bottom.
    QPainterPath front;
    front.moveTo(c + QPointF(-8, 7));
    front.lineTo(c + QPointF(-9, -3));
    front.lineTo(c + QPointF(9, -3));
    front.lineTo(c + QPointF(8, 7));
    front.closeSubpath();
    p.drawPath(front);
}

void Bell(QPainter& p, QPointF c, QPointF) {
    QPainterPath bell;
    bell.moveTo(c + QPointF(-7, 5));
    bell.cubicTo(c + QPointF(-5, 3), c + QPointF(-6, -8), c + QPointF(0, -8));
    bell.cubicTo(c + QPointF(6, -8), c + QPointF(5, 3), c + QPointF(7, 5));
    bell.closeSubpath();
    p.setPen(Line(QColor(170, 110, 10), 1));
    p.setBrush(QColor(255, 204, 50));
    p.drawPath(bell);
    // The clapper, centred 6.5 below c with radius 2, overlaps the rim at 5 below.
    p.drawEllipse(c + QPointF(0, 6.5), 2, 2);
}

void Crown(QPainter& p, QPointF c, QPointF) {
    QPainterPath crown;
    crown.moveTo(c + QPointF(-8, 6));
    crown.lineTo(c + QPointF(-8, -5));
    crown.lineTo(c + QPointF(-4, 0));
    crown.lineTo(c + QPointF(0, -7));
    crown.lineTo(c + QPointF(4, 0));
    crown.lineTo(c + QPointF(8, -5));
    crown.lineTo(c + QPointF(8, 6));
    crown.closeSubpath();
    p.setPen(Line(QColor(170, 110, 10), 1));
    p.setBrush(QColor(255, 210, 50));
    p.drawPath(crown);
    p.setBrush(QColor(230, 40, 60));
    p.drawEllipse(c + QPointF(0, 2), 1.8, 1.8);
}

void ButterflyThing(QPainter& p, QPointF c, QPointF) {
    Butterfly(p, c + QPointF(0, -1), 13, QColor(255, 160, 210));
}

void MushroomThing(QPainter& p, QPointF c, QPointF) {
    Mushroom(p, c + QPointF(0, 8), 14);
}

// A paintbrush with a dab of paint.
void Paintbrush(QPainter& p, QPointF c, QPointF paw) {
    // Handle, then ferrule, then the tip, each drawn over the last.
    Stick(p, paw + QPointF(-2, 3), c + QPointF(3, -6), QColor(230, 70, 60), 2);
    p.setPen(Line(QColor(120, 120, 130), 1));
    p.setBrush(QColor(200, 200, 210));
    p.drawEllipse(c + QPointF(3.5, -7), 1.8, 1.8);
    p.setPen(Line(QColor(30, 70, 160), 1));
    p.setBrush(QColor(60, 130, 240));
    QPainterPath tip;
    tip.moveTo(c + QPointF(2, -8));
    tip.quadTo(c + QPointF(5, -13), c + QPointF(8, -12));
    tip.quadTo(c + QPointF(7, -9), c + QPointF(5, -6));
    tip.closeSubpath();
    p.drawPath(tip);
}

void Sweet(QPainter& p, QPointF c, QPointF) {
    p.setPen(Line(QColor(150, 40, 160), 1));
    p.setBrush(QColor(230, 130, 250));
    // The two wrapper ends start 4 out from c and are drawn before the sweet, whose 5-wide ellipse
    // covers their inner points.
    for (int side : {-1, 1}) {
        QPainterPath end;
        end.moveTo(c + QPointF(side * 4, 0));
        end.lineTo(c + QPointF(side * 9, -4));
        end.lineTo(c + QPointF(side * 9, 4));
        end.closeSubpath();
        p.drawPath(end);
    }
    p.setBrush(QColor(200, 80, 230));
    p.drawEllipse(c, 5, 4);
    p.setPen(Line(QColor(255, 255, 255), 1));
    p.drawLine(c + QPointF(-2, -2), c + QPointF(0, 2));
}

void Telephone(QPainter& p, QPointF c, QPointF) {
    QPainterPath body;
    body.moveTo(c + QPointF(-7, 8));
    body.lineTo(c + QPointF(-5, -1));
    body.lineTo(c + QPointF(5, -1));
    body.lineTo(c + QPointF(7, 8));
    body.closeSubpath();
    p.setPen(Line(QColor(130, 20, 20), 1));
    p.setBrush(QColor(230, 50, 50));
    p.drawPath(body);
    // The handset across the top.
    QPainterPath handset;
    // The handset is a curved band: an outer curve across from -9 to 9, then an inner curve back,
    // both ending at 2 above c. The band is drawn after the body so that it lies across the body's
    // top.
    handset.moveTo(c + QPointF(-9, -2));
    handset.lineTo(c + QPointF(-8, -6));
    handset.quadTo(c + QPointF(0, -9), c + QPointF(8, -6));
    handset.lineTo(c + QPointF(9, -2));
    handset.lineTo(c + QPointF(5, -2));
    handset.lineTo(c + QPointF(4, -4));
    handset.quadTo(c + QPointF(0, -5), c + QPointF(-4, -4));
    handset.lineTo(c + QPointF(-5, -2));
    handset.closeSubpath();
    p.setBrush(QColor(250, 80, 70));
    p.drawPath(handset);
    // The dial.
    p.setPen(Line(QColor(120, 110, 100), 0.8));
    p.setBrush(QColor(255, 250, 240));
    p.drawEllipse(c + QPointF(0, 3.5), 3.4, 3.4);
    p.setBrush(QColor(230, 50, 50));
    p.drawEllipse(c + QPointF(0, 3.5), 1, 1);
}

void Kite(QPainter& p, QPointF c, QPointF paw) {
    QPainterPath kite;
    kite.moveTo(c + QPointF(0, -10));
    kite.lineTo(c + QPointF(7, -2));
    kite.lineTo(c + QPointF(0, 7));
    kite.lineTo(c + QPointF(-7, -2));
    kite.closeSubpath();
    p.setPen(Line(QColor(40, 80, 160), 1));
    p.setBrush(QColor(120, 190, 255));
    p.drawPath(kite);
    p.drawLine(c + QPointF(0, -10), c + QPointF(0, 7));
    p.drawLine(c + QPointF(-7, -2), c + QPointF(7, -2));
    p.setPen(Line(QColor(90, 90, 90), 0.8));
    // The string runs from the kite's bottom corner to the paw and is drawn last, so it lies over
    // the kite.
    p.drawLine(c + QPointF(0, 7), paw);
}

// A wall clock on its nail.
void WallClock(QPainter& p, QPointF c, QPointF) {
    p.setPen(Line(QColor(100, 70, 40), 1));
    // The cords run from the nail, 11 above c, to the rim. The nail is drawn last so that it
    // covers their meeting point.
    p.drawLine(c + QPointF(0, -11), c + QPointF(-3, -7));
    p.drawLine(c + QPointF(0, -11), c + QPointF(3, -7));
    const QRadialGradient rim =
        Radial(c + QPointF(-2, -2), 11, {{0, QColor(250, 200, 120)}, {1, QColor(190, 120, 50)}});
    p.setPen(Line(QColor(110, 60, 20), 1));
    p.setBrush(rim);
    p.drawEllipse(c, 8.5, 8.5);
    p.setBrush(QColor(255, 253, 244));
    p.drawEllipse(c, 6.3, 6.3);
    p.setPen(Line(kInk, 0.9));
    // With k = 0, 3, 6 and 9, the angle is 0, π/2, π and 3π/2, which gives four ticks between
    // radii 4.6 and 5.6, right, below, left and above c.
    for (int k = 0; k < 12; k += 3) {
        const double a = k * kPi / 6;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 4.6,
                   c + QPointF(std::cos(a), std::sin(a)) * 5.6);
    }
    p.setPen(Line(kInk, 1.3));
    p.drawLine(c, c + QPointF(0, -4.5));
    p.setPen(Line(QColor(220, 40, 40), 1.1));
    p.drawLine(c, c + QPointF(3.2, 1.2));
    Nail(p, c + QPointF(0, -11), 1.2);
}

void Bulb(QPainter& p, QPointF c, QPointF) {
    LightBulb(p, c + QPointF(0, -1.5), 0.48);
}

} // namespace

ThingPainter tip::LaterThing(int i) {
    // The entries are for icons 20 onward in order: with 22 entries, i = 20 gives RedBook and i =
    // 41 gives Bulb.
    static const ThingPainter things[] = {
        RedBook,       BlueBook,   Mug,    Fish,      Leaf,
        Hammer,        Key,        Letter, Moon,      Cloud,
        Drum,          Folder,     Bell,   Crown,     ButterflyThing,
        MushroomThing, Paintbrush, Sweet,  Telephone, Kite,
        WallClock,     Bulb};
    // The range comes from the array's size, so an added entry extends the accepted icons. Any
    // other i gives nullptr.
    if (i >= 20 && i < 20 + static_cast<int>(std::size(things)))
        return things[i - 20];
    return nullptr;
}

} // namespace kivola::art
