// The pictures of the test by ear and of today's review: the loudspeaker in the target box,
// the wordless "try again" after the time ran out, the review button's calendar and the
// picture that says nothing is due today. A child who cannot read understands each of them.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QPainterPath>

#include <cmath>

namespace kivola::art {

namespace {

// A five-pointed star of outer radius r around c.
QPainterPath Star(QPointF c, double r, double inner = 0.45) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? r : r * inner;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point = c + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

void GoldStar(QPainter& p, QPointF c, double r) {
    p.setPen(Line(QColor(190, 120, 10), std::max(1.0, r / 9)));
    p.setBrush(Radial(c + QPointF(-r / 4, -r / 4), r * 1.2,
                      {{0, QColor(255, 250, 190)}, {1, QColor(255, 196, 30)}}));
    p.drawPath(Star(c, r));
}

// A small four-pointed sparkle.
void Sparkle(QPainter& p, QPointF c, double r, const QColor& colour) {
    QPainterPath s;
    s.moveTo(c + QPointF(0, -r));
    s.quadTo(c, c + QPointF(r, 0));
    s.quadTo(c, c + QPointF(0, r));
    s.quadTo(c, c + QPointF(-r, 0));
    s.quadTo(c, c + QPointF(0, -r));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(s);
}

// A loudspeaker facing right, its body's centre at c, scale s (1: about 60 pixels across with
// its waves); waves is the number of sound waves drawn (0 to 3).
void Loudspeaker(QPainter& p, QPointF c, double s, int waves) {
    QPainterPath cone;
    cone.moveTo(c + QPointF(-6, -9) * s);
    cone.lineTo(c + QPointF(8, -21) * s);
    cone.quadTo(c + QPointF(12, 0) * s, c + QPointF(8, 21) * s);
    cone.lineTo(c + QPointF(-6, 9) * s);
    cone.closeSubpath();
    const QRectF box(c.x() - 18 * s, c.y() - 10 * s, 13 * s, 20 * s);
    p.setPen(Line(QColor(150, 70, 10), 2.2 * s));
    p.setBrush(Linear(box.topLeft(), box.bottomLeft(),
                      {{0, QColor(255, 214, 120)}, {1, QColor(236, 150, 40)}}));
    p.drawRoundedRect(box, 3 * s, 3 * s);
    p.setBrush(Linear(c + QPointF(0, -21) * s, c + QPointF(0, 21) * s,
                      {{0, QColor(255, 190, 90)}, {1, QColor(226, 110, 30)}}));
    p.drawPath(cone);
    // A shine on the cone.
    p.setPen(Line(QColor(255, 246, 220, 200), 2 * s));
    p.drawLine(c + QPointF(0, -10) * s, c + QPointF(5, -15) * s);
    p.setBrush(Qt::NoBrush);
    const QColor wave[] = {QColor(255, 236, 120), QColor(140, 220, 255), QColor(255, 170, 200)};
    for (int i = 0; i < waves; ++i) {
        const double r = (20 + 9 * i) * s;
        p.setPen(Line(wave[i % 3], 3.2 * s));
        p.drawArc(QRectF(c.x() + 4 * s - r, c.y() - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
    }
}

// A round arrow that goes once round c and back to where it began: do it again.
void RoundArrow(QPainter& p, QPointF c, double r, const QColor& colour) {
    const double width = r * 0.34;
    p.setPen(QPen(colour.darker(135), width + 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.drawArc(ring, 110 * 16, 290 * 16);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, 110 * 16, 290 * 16);
    // The head at the arc's end (angle 40 degrees, counter-clockwise from 3 o'clock).
    const double end = 40 * M_PI / 180;
    const QPointF tip = c + QPointF(std::cos(end), -std::sin(end)) * r;
    const QPointF along(-std::sin(end), -std::cos(end)); // direction of travel
    const QPointF across(std::cos(end), -std::sin(end));
    QPainterPath head;
    head.moveTo(tip + along * (width * 1.5));
    head.lineTo(tip + across * (width * 1.2));
    head.lineTo(tip - across * (width * 1.2));
    head.closeSubpath();
    p.setPen(Line(colour.darker(135), 2));
    p.setBrush(colour);
    p.drawPath(head);
}

// A small desk calendar with rings and a red top, a gold star on its page: today's review.
void Calendar(QPainter& p, const QRectF& page) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 90, 20, 50));
    p.drawRoundedRect(page.translated(2, 3), 6, 6);
    p.setPen(Line(QColor(140, 60, 30), 2));
    p.setBrush(Linear(page.topLeft(), page.bottomLeft(),
                      {{0, QColor(255, 253, 244)}, {1, QColor(250, 238, 208)}}));
    p.drawRoundedRect(page, 6, 6);
    const QRectF top(page.left(), page.top(), page.width(), page.height() * 0.26);
    QPainterPath band;
    band.addRoundedRect(top, 6, 6);
    band.addRect(top.adjusted(0, top.height() / 2, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(Linear(top.topLeft(), top.bottomLeft(),
                      {{0, QColor(250, 96, 80)}, {1, QColor(214, 50, 40)}}));
    p.drawPath(band.simplified());
    p.setPen(Line(QColor(140, 60, 30), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(page, 6, 6);
    for (double x : {page.left() + page.width() * 0.3, page.left() + page.width() * 0.7}) {
        p.setPen(Line(QColor(110, 110, 120), 2.4));
        p.drawLine(QPointF(x, page.top() - 4), QPointF(x, page.top() + 6));
    }
    GoldStar(p, QPointF(page.center().x(), page.top() + page.height() * 0.62), page.height() * 0.3);
}

} // namespace

QImage LoudspeakerPicture() {
    QImage img = NewImage(84, 84);
    QPainter p(&img);
    Smooth(p);
    Glow(p, QPointF(38, 42), 40,
         {{0, QColor(255, 230, 140, 120)},
          {0.7, QColor(255, 230, 140, 30)},
          {1, QColor(255, 230, 140, 0)}});
    Loudspeaker(p, QPointF(30, 42), 1.25, 3);
    return img;
}

QImage TryAgainPicture() {
    QImage img = NewImage(320, 150);
    QPainter p(&img);
    Smooth(p);
    PaperCard(p, QRectF(4, 4, 310, 140));
    // A bear cheering the child on, both arms up.
    const BearPose cheer{150, 150};
    Bear(p, QPointF(92, 62), 26, HoneyBear(), cheer);
    // The arrow round once: again.
    RoundArrow(p, QPointF(222, 74), 38, QColor(60, 170, 230));
    Loudspeaker(p, QPointF(222, 74), 0.72, 0);
    Sparkle(p, QPointF(40, 30), 8, QColor(255, 200, 60));
    Sparkle(p, QPointF(150, 26), 6, QColor(255, 150, 190));
    Sparkle(p, QPointF(286, 122), 7, QColor(255, 200, 60));
    Sparkle(p, QPointF(282, 28), 5, QColor(140, 210, 255));
    return img;
}

QImage NothingDuePicture() {
    QImage img = NewImage(320, 220);
    QPainter p(&img);
    Smooth(p);
    PaperCard(p, QRectF(4, 4, 310, 210));
    // The calendar's page is empty but for its star: nothing left for today.
    Calendar(p, QRectF(190, 52, 88, 96));
    // A sleepy, happy bear: all done, time to play.
    const BearPose rest{40, 150, true};
    Bear(p, QPointF(96, 92), 30, BrownBear(), rest);
    // A big green tick over the calendar.
    p.setPen(QPen(QColor(30, 110, 30), 15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(196, 150);
    tick.lineTo(222, 178);
    tick.lineTo(284, 112);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    p.setPen(QPen(QColor(90, 200, 70), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    for (const QPointF& at : {QPointF(36, 34), QPointF(160, 30), QPointF(290, 190)})
        GoldStar(p, at, 9);
    Sparkle(p, QPointF(40, 186), 7, QColor(255, 150, 190));
    Sparkle(p, QPointF(168, 190), 6, QColor(140, 210, 255));
    return img;
}

void ReviewObject(QPainter& p, const QRectF& area) {
    // Two character cards behind the calendar, fanned out.
    const QPointF c = area.center();
    for (int side : {-1, 1}) {
        p.save();
        p.translate(c + QPointF(side * 16, 2));
        p.rotate(side * 16);
        const QRectF card(-15, -22, 30, 40);
        p.setPen(Line(QColor(120, 80, 40), 1.5));
        p.setBrush(side < 0 ? QColor(200, 236, 255) : QColor(255, 226, 236));
        p.drawRoundedRect(card, 4, 4);
        p.setPen(QColor(60, 40, 30));
        p.setFont(KaiFont(18));
        p.drawText(card, Qt::AlignCenter, side < 0 ? QStringLiteral("口") : QStringLiteral("人"));
        p.restore();
    }
    Calendar(p, QRectF(c.x() - 22, c.y() - 14, 44, 46));
}

} // namespace kivola::art
