// The hover tips' icon list: 43 icons of 32x32, four to a row, each the honey bear holding
// something (a book, a hammer, a light bulb ...), so a tip's picture says what it is about.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <tuple>
#include <utility>

namespace kivola::art {

namespace {

constexpr int kTipCount = 43;
constexpr double kPi = 3.14159265358979323846;
const QColor kInk(60, 40, 30);

// Where the bear stands and where the thing it holds is, in a 32x32 cell.
const QPointF kHead(9.5, 13);
const double kR = 6.6;
const QPointF kThing(23, 12);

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
    p.drawRoundedRect(r.translated(1.5, 1), 1.5, 1.5);
    const QLinearGradient g =
        Linear(r.topLeft(), r.topRight(),
               {{0, cover.darker(125)}, {0.25, cover.lighter(115)}, {1, cover}});
    p.setBrush(g);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setPen(Line(cover.darker(150), 1));
    p.drawLine(QPointF(r.left() + 2.5, r.top() + 1), QPointF(r.left() + 2.5, r.bottom() - 1));
}

void Heart(QPainter& p, QPointF c, double s, const QColor& colour) {
    QPainterPath h;
    h.moveTo(c + QPointF(0, s * 0.9));
    h.cubicTo(c + QPointF(-s * 1.3, 0), c + QPointF(-s * 0.7, -s * 1.1), c + QPointF(0, -s * 0.35));
    h.cubicTo(c + QPointF(s * 0.7, -s * 1.1), c + QPointF(s * 1.3, 0), c + QPointF(0, s * 0.9));
    p.setPen(Line(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawPath(h);
}

void Stick(QPainter& p, QPointF from, QPointF to, const QColor& colour, double w) {
    p.setPen(Line(colour.darker(170), w + 2));
    p.drawLine(from, to);
    p.setPen(Line(colour, w));
    p.drawLine(from, to);
}

// The bear closing its eyes: the open eyes are covered and two smiling lids drawn.
void ClosedEyes(QPainter& p, QPointF head, double r, const BearLook& look) {
    for (int side : {-1, 1}) {
        const QPointF e = head + QPointF(side * r * 0.36, -r * 0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(look.fur.lighter(108));
        p.drawEllipse(e, r * 0.2, r * 0.2);
        p.setPen(Line(QColor(40, 26, 18), 1));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(e.x() - r * 0.2, e.y() - r * 0.2, r * 0.4, r * 0.3), 200 * 16, 140 * 16);
    }
}

// The thing the bear holds in its raised right paw, drawn before the paw goes over it.
void Thing(QPainter& p, int i, QPointF paw) {
    const QPointF c = kThing;
    switch (i) {
    case 0:
        Star(p, c, 8, QColor(255, 214, 40));
        break;
    case 1: { // a beach ball
        const QColor colours[] = {QColor(240, 60, 50), QColor(255, 255, 255), QColor(50, 130, 230),
                                  QColor(255, 210, 40)};
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 4; ++k) {
            p.setBrush(colours[k]);
            p.drawPie(QRectF(c.x() - 7, c.y() - 7, 14, 14), k * 90 * 16, 90 * 16);
        }
        p.setPen(Line(QColor(80, 40, 40), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 7, 7);
        p.setBrush(QColor(255, 255, 255, 150));
        p.setPen(Qt::NoPen);
        p.drawEllipse(c + QPointF(-2.5, -3), 2, 1.5);
        break;
    }
    case 2:
        Stick(p, paw, c + QPointF(0, 2), QColor(80, 160, 60), 1.2);
        Flower(p, c + QPointF(0, -1), 7, FlowerColour(0));
        break;
    case 3: { // a balloon on a string
        p.setPen(Line(QColor(90, 90, 90), 0.8));
        p.drawLine(paw, c + QPointF(0, 6));
        const QRadialGradient g =
            Radial(c + QPointF(-2, -4), 9, {{0, QColor(255, 150, 140)}, {1, QColor(220, 30, 40)}});
        p.setPen(Line(QColor(150, 20, 20), 1));
        p.setBrush(g);
        p.drawEllipse(c + QPointF(0, -2), 6.5, 7.5);
        break;
    }
    case 4: { // an apple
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
        break;
    }
    case 5:
        Heart(p, c, 7.5, QColor(255, 90, 140));
        break;
    case 6: { // an ice cream cone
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
        break;
    }
    case 7: { // a music note
        p.setPen(Line(QColor(40, 100, 200), 1.2));
        p.setBrush(QColor(60, 130, 230));
        p.drawEllipse(c + QPointF(-3, 6), 3.6, 2.8);
        p.drawEllipse(c + QPointF(5, 4), 3.6, 2.8);
        p.drawLine(c + QPointF(0.4, 5.5), c + QPointF(0.4, -7));
        p.drawLine(c + QPointF(8.4, 3.5), c + QPointF(8.4, -9));
        p.setPen(Line(QColor(40, 100, 200), 3));
        p.drawLine(c + QPointF(0.4, -7), c + QPointF(8.4, -9));
        break;
    }
    case 9: { // the sun
        p.setPen(Line(QColor(255, 170, 20), 1.6));
        for (int k = 0; k < 8; ++k) {
            const double a = k * kPi / 4;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 6.5,
                       c + QPointF(std::cos(a), std::sin(a)) * 9);
        }
        p.setPen(Line(QColor(220, 130, 10), 1));
        p.setBrush(QColor(255, 214, 50));
        p.drawEllipse(c, 5, 5);
        break;
    }
    case 10: { // an umbrella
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
        break;
    }
    case 11: { // a magnifying glass
        const QPointF lens = c + QPointF(1, -2);
        Stick(p, paw, lens + QPointF(-4, 4), QColor(150, 90, 40), 2);
        const QRadialGradient g = Radial(lens + QPointF(-2, -2), 7,
                                         {{0, QColor(245, 252, 255)}, {1, QColor(150, 210, 240)}});
        p.setPen(Line(QColor(50, 50, 70), 2));
        p.setBrush(g);
        p.drawEllipse(lens, 6, 6);
        p.setPen(Line(QColor(255, 255, 255), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(lens.x() - 3.5, lens.y() - 3.5, 7, 7), 100 * 16, 70 * 16);
        break;
    }
    case 12: { // a present
        const QRectF box(c.x() - 7, c.y() - 4, 14, 12);
        p.setPen(Line(QColor(40, 90, 160), 1));
        p.setBrush(QColor(90, 170, 240));
        p.drawRect(box);
        p.setPen(Line(QColor(220, 40, 60), 2.4));
        p.drawLine(QPointF(c.x(), box.top()), QPointF(c.x(), box.bottom()));
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        p.setPen(Line(QColor(200, 30, 50), 1));
        p.setBrush(QColor(250, 80, 100));
        p.drawEllipse(c + QPointF(-2.5, -6), 2.5, 2);
        p.drawEllipse(c + QPointF(2.5, -6), 2.5, 2);
        break;
    }
    case 13: { // a big red X
        for (auto [w, colour] :
             {std::pair{6.5, QColor(140, 10, 10)}, std::pair{4.2, QColor(235, 40, 40)}}) {
            p.setPen(Line(colour, w));
            p.drawLine(c + QPointF(-7, -8), c + QPointF(7, 8));
            p.drawLine(c + QPointF(7, -8), c + QPointF(-7, 8));
        }
        break;
    }
    case 14: { // a green tick
        for (auto [w, colour] :
             {std::pair{6.0, QColor(20, 100, 20)}, std::pair{3.8, QColor(70, 190, 60)}}) {
            p.setPen(Line(colour, w));
            QPainterPath tick;
            tick.moveTo(c + QPointF(-7, 0));
            tick.lineTo(c + QPointF(-2, 6));
            tick.lineTo(c + QPointF(7, -8));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
        break;
    }
    case 15: { // a lollipop
        Stick(p, paw, c + QPointF(0, 2), QColor(250, 250, 250), 1.2);
        p.setPen(Line(QColor(180, 30, 100), 1));
        p.setBrush(QColor(255, 120, 190));
        p.drawEllipse(c + QPointF(0, -3), 6.5, 6.5);
        p.setPen(Line(QColor(255, 255, 255), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 4, c.y() - 7, 8, 8), 0, 270 * 16);
        p.drawArc(QRectF(c.x() - 2, c.y() - 5, 4, 4), 90 * 16, 270 * 16);
        break;
    }
    case 16: { // a sign with letters on a post
        Stick(p, paw + QPointF(0, 4), c + QPointF(0, 0), QColor(150, 96, 48), 1.6);
        const QRectF board(c.x() - 8.5, c.y() - 10, 17, 11);
        Wood(p, board, 1.5, QColor(230, 184, 120), 400 + i, false);
        p.setPen(Line(QColor(110, 64, 28), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(board, 1.5, 1.5);
        const QColor colours[] = {QColor(220, 30, 30), QColor(30, 100, 220), QColor(30, 140, 40)};
        for (int k = 0; k < 3; ++k)
            OutlinedText(p, QRectF(board.left() + 1 + k * 5, board.top(), 5, board.height()),
                         QString(QChar(u'A' + k)), RoundFont(8), colours[k], QColor(0, 0, 0, 0), 0);
        break;
    }
    case 17: { // a carrot
        QPainterPath root;
        root.moveTo(c + QPointF(-4, -4));
        root.quadTo(c + QPointF(0, -6), c + QPointF(4, -3));
        root.lineTo(c + QPointF(-3, 9));
        root.closeSubpath();
        p.setPen(Line(QColor(190, 90, 10), 1));
        p.setBrush(QColor(255, 140, 30));
        p.drawPath(root);
        p.setPen(Line(QColor(50, 150, 40), 1.6));
        p.drawLine(c + QPointF(0, -5), c + QPointF(-2, -10));
        p.drawLine(c + QPointF(0, -5), c + QPointF(3, -10));
        p.drawLine(c + QPointF(0, -5), c + QPointF(5, -7));
        break;
    }
    case 18: // pencils fanned out
        for (int k = 0; k < 3; ++k) {
            const QColor colours[] = {QColor(230, 50, 50), QColor(250, 200, 30),
                                      QColor(50, 120, 230)};
            Crayon(p, c + QPointF(-5 + k * 5, -10 + (k == 1 ? -1 : 0)), -20 + k * 20, 17, 3.6,
                   colours[k]);
        }
        break;
    case 19:
        Book(p, QRectF(c.x() - 7, c.y() - 9, 14, 18), QColor(70, 170, 80));
        OutlinedText(p, QRectF(c.x() - 5, c.y() - 9, 12, 18), QStringLiteral("?"), RoundFont(14),
                     QColor(255, 240, 80), QColor(30, 90, 30), 1);
        break;
    case 20:
    case 21: {
        const QColor cover = i == 20 ? QColor(220, 40, 40) : QColor(40, 110, 220);
        Book(p, QRectF(c.x() - 7, c.y() - 9, 14, 18), cover);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 245, 210));
        p.drawRect(QRectF(c.x() - 2.5, c.y() - 5, 8, 4));
        break;
    }
    case 22: { // a cup of cocoa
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
        p.drawEllipse(QPointF(c.x() - 1, c.y() - 3.2), 4, 1.2);
        Heart(p, c + QPointF(-1, 3), 2.2, QColor(255, 255, 255));
        p.setPen(Line(QColor(140, 150, 170), 1.1));
        p.setBrush(Qt::NoBrush);
        for (double x : {-2.5, 1.5}) {
            QPainterPath steam;
            steam.moveTo(c + QPointF(x, -5));
            steam.cubicTo(c + QPointF(x - 2, -7), c + QPointF(x + 2, -9), c + QPointF(x, -11));
            p.drawPath(steam);
        }
        break;
    }
    case 23: { // a fish
        const QPointF f = c + QPointF(-2, 0);
        QPainterPath fish;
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
        break;
    }
    case 24: { // a leaf
        QPainterPath leaf;
        leaf.moveTo(c + QPointF(-6, 7));
        leaf.cubicTo(c + QPointF(-8, -4), c + QPointF(2, -9), c + QPointF(8, -8));
        leaf.cubicTo(c + QPointF(8, 0), c + QPointF(2, 8), c + QPointF(-6, 7));
        p.setPen(Line(QColor(40, 110, 30), 1));
        p.setBrush(QColor(110, 200, 70));
        p.drawPath(leaf);
        p.drawLine(c + QPointF(-7, 9), c + QPointF(5, -5));
        break;
    }
    case 25: { // a hammer
        Stick(p, paw + QPointF(-1, 3), c + QPointF(2, -6), QColor(200, 140, 70), 2.4);
        QTransform t;
        t.translate(c.x() + 2, c.y() - 6);
        t.rotate(20);
        p.save();
        p.setTransform(t, true);
        const QLinearGradient g = Linear(QPointF(0, -3.5), QPointF(0, 3.5),
                                         {{0, QColor(220, 224, 232)}, {1, QColor(110, 116, 130)}});
        p.setPen(Line(QColor(50, 54, 64), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(-7, -3.5, 14, 7), 1.2, 1.2);
        p.restore();
        break;
    }
    case 26: { // a key
        p.setPen(Line(QColor(160, 110, 10), 1));
        p.setBrush(QColor(250, 200, 50));
        p.drawEllipse(c + QPointF(-3, -4), 4.5, 4.5);
        p.setBrush(QColor(255, 255, 255, 0));
        p.drawEllipse(c + QPointF(-3, -4), 1.6, 1.6);
        Stick(p, c + QPointF(0, -1), c + QPointF(6, 7), QColor(250, 200, 50), 1.8);
        p.setPen(Line(QColor(250, 200, 50), 1.8));
        p.drawLine(c + QPointF(4, 5), c + QPointF(2, 7));
        break;
    }
    case 27: { // a letter
        const QRectF env(c.x() - 8, c.y() - 6, 16, 11);
        p.setPen(Line(QColor(120, 110, 100), 1));
        p.setBrush(QColor(255, 252, 245));
        p.drawRect(env);
        p.drawLine(env.topLeft(), env.center() + QPointF(0, 1));
        p.drawLine(env.topRight(), env.center() + QPointF(0, 1));
        Heart(p, env.center() + QPointF(0, 1), 2.4, QColor(230, 40, 60));
        break;
    }
    case 28: { // a crescent moon
        QPainterPath moon;
        moon.addEllipse(c, 7.5, 7.5);
        QPainterPath bite;
        bite.addEllipse(c + QPointF(4, -3), 6.5, 6.5);
        p.setPen(Line(QColor(200, 150, 10), 1));
        p.setBrush(QColor(255, 226, 90));
        p.drawPath(moon.subtracted(bite));
        break;
    }
    case 29: { // a cloud
        QPainterPath cloud;
        for (auto [dx, dy, r] :
             {std::tuple{-4.0, 1.0, 4.0}, std::tuple{1.0, -2.0, 5.0}, std::tuple{5.5, 1.5, 3.5}}) {
            QPainterPath puff;
            puff.addEllipse(c + QPointF(dx, dy), r, r);
            cloud = cloud.united(puff);
        }
        p.setPen(Line(QColor(90, 140, 200), 1));
        p.setBrush(QColor(250, 252, 255));
        p.drawPath(cloud);
        break;
    }
    case 30: { // a drum
        const QRectF drum(c.x() - 7, c.y() - 4, 14, 11);
        p.setPen(Line(QColor(130, 20, 20), 1));
        p.setBrush(QColor(230, 50, 50));
        p.drawRect(drum);
        p.setPen(Line(QColor(255, 220, 120), 1));
        p.drawLine(drum.topLeft(), QPointF(c.x(), drum.bottom()));
        p.drawLine(QPointF(c.x(), drum.bottom()), drum.topRight());
        p.setPen(Line(QColor(130, 20, 20), 1));
        p.setBrush(QColor(250, 240, 220));
        p.drawEllipse(QPointF(c.x(), drum.top()), 7, 2.5);
        Stick(p, c + QPointF(2, -4), c + QPointF(7, -10), QColor(200, 150, 90), 1.2);
        break;
    }
    case 31: { // a folder
        QPainterPath back;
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
        p.drawRect(QRectF(c.x() - 6, c.y() - 6, 12, 5));
        const QLinearGradient g = Linear(c + QPointF(0, -3), c + QPointF(0, 7),
                                         {{0, QColor(255, 220, 110)}, {1, QColor(245, 190, 60)}});
        p.setBrush(g);
        QPainterPath front;
        front.moveTo(c + QPointF(-8, 7));
        front.lineTo(c + QPointF(-9, -3));
        front.lineTo(c + QPointF(9, -3));
        front.lineTo(c + QPointF(8, 7));
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case 32: { // a bell
        QPainterPath bell;
        bell.moveTo(c + QPointF(-7, 5));
        bell.cubicTo(c + QPointF(-5, 3), c + QPointF(-6, -8), c + QPointF(0, -8));
        bell.cubicTo(c + QPointF(6, -8), c + QPointF(5, 3), c + QPointF(7, 5));
        bell.closeSubpath();
        p.setPen(Line(QColor(170, 110, 10), 1));
        p.setBrush(QColor(255, 204, 50));
        p.drawPath(bell);
        p.drawEllipse(c + QPointF(0, 6.5), 2, 2);
        break;
    }
    case 33: { // a crown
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
        break;
    }
    case 34:
        Butterfly(p, c + QPointF(0, -1), 13, QColor(255, 160, 210));
        break;
    case 35:
        Mushroom(p, c + QPointF(0, 8), 14);
        break;
    case 36: { // a paintbrush with a dab of paint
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
        break;
    }
    case 37: { // a wrapped sweet
        p.setPen(Line(QColor(150, 40, 160), 1));
        p.setBrush(QColor(230, 130, 250));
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
        break;
    }
    case 38: { // a telephone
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
        break;
    }
    case 39: { // a kite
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
        p.drawLine(c + QPointF(0, 7), paw);
        break;
    }
    case 40: { // a wall clock on its nail
        p.setPen(Line(QColor(100, 70, 40), 1));
        p.drawLine(c + QPointF(0, -11), c + QPointF(-3, -7));
        p.drawLine(c + QPointF(0, -11), c + QPointF(3, -7));
        const QRadialGradient rim = Radial(c + QPointF(-2, -2), 11,
                                           {{0, QColor(250, 200, 120)}, {1, QColor(190, 120, 50)}});
        p.setPen(Line(QColor(110, 60, 20), 1));
        p.setBrush(rim);
        p.drawEllipse(c, 8.5, 8.5);
        p.setBrush(QColor(255, 253, 244));
        p.drawEllipse(c, 6.3, 6.3);
        p.setPen(Line(kInk, 0.9));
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
        break;
    }
    case 41:
        LightBulb(p, c + QPointF(0, -1.5), 0.48);
        break;
    default: { // a sparkly star for the rest, in changing colours
        const QColor colours[] = {QColor(255, 214, 40), QColor(255, 150, 200),
                                  QColor(140, 200, 255), QColor(150, 220, 120)};
        Star(p, c, 7.5, colours[i % 4]);
        break;
    }
    }
}

void Tip(QPainter& p, int i) {
    BearLook look = HoneyBear();
    look.line = QColor(110, 60, 20);
    BearPose pose;
    if (i == 42) {
        // Reading: sitting, an open book held in front.
        pose.sitting = true;
        pose.leftArm = 50;
        pose.rightArm = 50;
        const QPointF head(16, 11);
        Bear(p, head, 7.5, look, pose);
        const QRectF book(7, 19, 18, 10);
        p.setPen(Line(QColor(140, 30, 30), 1));
        p.setBrush(QColor(210, 60, 50));
        p.drawRect(book.adjusted(-0.5, 0.5, 0.5, 2));
        p.setPen(Line(QColor(150, 120, 80), 0.8));
        p.setBrush(QColor(255, 252, 238));
        for (int side : {-1, 1}) {
            QPainterPath page;
            const double cx = book.center().x();
            page.moveTo(cx, book.top() + 1);
            page.quadTo(cx + side * 4, book.top() - 1.5, cx + side * 9, book.top());
            page.lineTo(cx + side * 9, book.bottom());
            page.quadTo(cx + side * 4, book.bottom() - 1.5, cx, book.bottom() + 1);
            page.closeSubpath();
            p.drawPath(page);
            p.setPen(Line(QColor(120, 120, 140), 0.7));
            for (double y : {3.5, 6.0})
                p.drawLine(QPointF(cx + side * 2, book.top() + y),
                           QPointF(cx + side * 7, book.top() + y));
            p.setPen(Line(QColor(150, 120, 80), 0.8));
        }
        Paw(p, QPointF(book.left() - 0.5, book.center().y() + 1), 7.5, look);
        Paw(p, QPointF(book.right() + 0.5, book.center().y() + 1), 7.5, look);
        return;
    }
    if (i == 8) {
        // Asleep: eyes closed, two little z's.
        pose.sitting = true;
        pose.leftArm = 30;
        pose.rightArm = 30;
        const QPointF head(13, 12);
        Bear(p, head, 7.5, look, pose);
        ClosedEyes(p, head, 7.5, look);
        OutlinedText(p, QRectF(20, 0, 8, 10), QStringLiteral("z"), RoundFont(8),
                     QColor(60, 110, 220), QColor(255, 255, 255), 1);
        OutlinedText(p, QRectF(24, 4, 8, 12), QStringLiteral("Z"), RoundFont(10),
                     QColor(60, 110, 220), QColor(255, 255, 255), 1);
        return;
    }
    pose.leftArm = 25;
    pose.rightArm = 95;
    const BearPaws paws = Bear(p, kHead, kR, look, pose);
    if (i == 18) {
        // The painter's beret, tilted.
        const QPointF top = kHead + QPointF(0, -kR * 0.7);
        p.setPen(Line(QColor(120, 20, 40), 1));
        p.setBrush(QColor(220, 40, 70));
        p.drawEllipse(top, kR * 0.95, kR * 0.42);
        p.drawLine(top + QPointF(1, -kR * 0.42), top + QPointF(2, -kR * 0.42 - 2));
    }
    Thing(p, i, paws.right);
    Paw(p, paws.right, kR, look);
}

} // namespace

QImage TipIcons() {
    QImage img = NewImage(128, 384);
    QPainter p(&img);
    Smooth(p);
    for (int i = 0; i < kTipCount; ++i) {
        p.save();
        p.translate(32 * (i % 4), 32 * (i / 4));
        p.setClipRect(QRect(0, 0, 32, 32));
        Tip(p, i);
        p.restore();
    }
    return img;
}

} // namespace kivola::art
