// The font window: the title over a paper card for the font list and the sample, and a bear
// with a big writing brush at the side.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace kivola::art {

namespace {

// A Chinese writing brush: bamboo shaft, a band, and a black tip; tip at tip, leaning by angle
// degrees (0 points the tip down).
void WritingBrush(QPainter& p, QPointF tip, double angle, double length) {
    p.save();
    p.translate(tip);
    p.rotate(angle);
    const QColor line(70, 44, 20);
    QPainterPath hair;
    hair.moveTo(0, 0);
    hair.cubicTo(-6, -8, -6, -16, -4.5, -20);
    hair.lineTo(4.5, -20);
    hair.cubicTo(6, -16, 6, -8, 0, 0);
    const QLinearGradient hg =
        Linear(QPointF(0, 0), QPointF(0, -20),
               {{0, QColor(20, 20, 24)}, {0.6, QColor(60, 56, 60)}, {1, QColor(230, 220, 200)}});
    p.setPen(Line(line, 1.2));
    p.setBrush(hg);
    p.drawPath(hair);
    p.setBrush(QColor(200, 60, 40));
    p.drawRect(QRectF(-5, -25, 10, 5));
    const QLinearGradient sg = Linear(QPointF(-3.5, 0), QPointF(3.5, 0),
                                      {{0, QColor(236, 210, 140)}, {1, QColor(184, 140, 70)}});
    p.setBrush(sg);
    p.drawRoundedRect(QRectF(-3.5, -length, 7, length - 25), 3, 3);
    p.setPen(Line(QColor(150, 110, 50), 1));
    for (double y = -length + 14; y < -30; y += 16)
        p.drawLine(QPointF(-3.5, y), QPointF(3.5, y));
    p.restore();
}

} // namespace

QImage FontBackground() {
    QImage img = MeadowPicture(QSize(539, 369), 318, 71, QRectF(0, 330, 539, 39), 40, 16,
                               {QRectF(18, 54, 450, 298), QRectF(466, 200, 73, 169)});
    QPainter p(&img);
    Smooth(p);
    Clouds(p, {QPointF(40, 20), QPointF(62, 14), QPointF(84, 22)}, 18, 11, 160);
    Clouds(p, {QPointF(460, 24), QPointF(482, 17), QPointF(502, 26)}, 18, 11, 160);
    Title(p, QRectF(0, 4, 539, 52), QStringLiteral("字体选择"), 36);
    PaperCard(p, QRectF(20, 58, 444, 290));
    // A bear with a big writing brush, and ink dots it has left on the grass.
    const BearPose pose{30, 150};
    const BearPaws paws = Bear(p, QPointF(502, 262), 22, BrownBear(), pose);
    WritingBrush(p, paws.right + QPointF(-6, -40), 170, 64);
    Paw(p, paws.right, 22, BrownBear());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 40, 200));
    for (QPointF c : {QPointF(474, 352), QPointF(488, 360), QPointF(526, 356)})
        p.drawEllipse(c, 2.5, 2);
    Butterfly(p, QPointF(500, 150), 7, QColor(170, 200, 255));
    return img;
}

} // namespace kivola::art
