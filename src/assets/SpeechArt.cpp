// The speech window: a bear singing out of a speech balloon above a paper card for the voice
// controls, and the pieces of its two sliders (a groove that repeats across, a glossy handle).

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace kivola::art {

namespace {

// A note head is a 4.2 x 3.2 ellipse with its stem rising from the head's right side to top, 13
// above the head. A twin adds a second head 11 right and 3 up, whose stem ends the same offset
// from top, and a 3 px beam joins the two stem tops. A single note gets a curved flag instead.
void Note(QPainter& p, QPointF head, const QColor& colour, bool twin) {
    p.setPen(Line(colour.darker(140), 1.6));
    p.setBrush(colour);
    p.drawEllipse(head, 4.2, 3.2);
    const QPointF top = head + QPointF(3.6, -13);
    p.drawLine(head + QPointF(3.6, -1), top);
    if (twin) {
        p.drawEllipse(head + QPointF(11, -3), 4.2, 3.2);
        p.drawLine(head + QPointF(14.6, -4), top + QPointF(11, -3));
        p.setPen(Line(colour.darker(140), 3));
        p.drawLine(top, top + QPointF(11, -3));
    } else {
        p.setBrush(Qt::NoBrush);
        QPainterPath flag;
        flag.moveTo(top);
        flag.quadTo(top + QPointF(7, 3), top + QPointF(5, 10));
        p.drawPath(flag);
    }
}

} // namespace

QImage SpeechBackground() {
    QImage img = MeadowPicture(QSize(359, 500), 474, 81, QRectF(0, 484, 359, 16), 14, 6,
                               {QRectF(8, 42, 343, 446)});
    QPainter p(&img);
    Smooth(p);
    // A bear peeking over the card, singing.
    Bear(p, QPointF(36, 28), 21, HoneyBear(), kHeadOnly);
    PaperCard(p, QRectF(10, 44, 339, 440));
    Paw(p, QPointF(20, 46), 21, HoneyBear());
    Paw(p, QPointF(52, 46), 21, HoneyBear());
    // The balloon and its tail are united into one path, so a single outline runs round both with
    // no line where the tail joins. The tail's tip at (60, 30) points towards the bear's head at
    // (36, 28).
    QPainterPath balloon;
    balloon.addRoundedRect(QRectF(72, 4, 270, 34), 17, 17);
    QPainterPath tail;
    tail.moveTo(82, 30);
    tail.lineTo(60, 30);
    tail.lineTo(90, 20);
    tail.closeSubpath();
    p.setPen(Line(QColor(40, 90, 170), 2));
    p.setBrush(QColor(240, 248, 255));
    p.drawPath(balloon.united(tail));
    OutlinedText(p, QRectF(94, 4, 150, 34), QStringLiteral("语音设置"), KaiFont(26),
                 QColor(40, 120, 230), QColor(255, 255, 255), 0);
    Note(p, QPointF(262, 30), QColor(255, 120, 170), false);
    Note(p, QPointF(290, 28), QColor(90, 190, 90), true);
    p.setPen(Line(QColor(255, 170, 40), 2));
    p.setBrush(Qt::NoBrush);
    // Two arcs of radius 5 and 9 around (248, 21), each running from -50 to +50 degrees (Qt counts
    // in sixteenths of a degree), open towards the right.
    for (double r : {5.0, 9.0})
        p.drawArc(QRectF(248 - r, 21 - r, r * 2, r * 2), -50 * 16, 100 * 16);
    return img;
}

QImage SliderGroove() {
    // The same column all across, so pieces side by side make one long groove.
    QImage img = NewImage(8, 13);
    QPainter p(&img);
    // Each row of the 13 rows has one colour. The two rows at the top and the two at the bottom
    // are transparent, which leaves a 9-row groove running from dark at its top edge to pale at
    // its bottom.
    const QColor rows[] = {Qt::transparent,
                           Qt::transparent,
                           QColor(150, 96, 48, 120),
                           QColor(120, 72, 34),
                           QColor(150, 98, 50),
                           QColor(186, 130, 72),
                           QColor(206, 152, 92),
                           QColor(222, 172, 112),
                           QColor(236, 196, 140),
                           QColor(255, 236, 200),
                           QColor(255, 246, 222, 140),
                           Qt::transparent,
                           Qt::transparent};
    for (int y = 0; y < 13; ++y)
        p.fillRect(QRect(0, y, 8, 1), rows[y]);
    return img;
}

QImage SliderHandle(const QString& state) {
    // The handle uses the function balls' glossy ball at 13 px, the same height as the groove.
    return GlossyBall(13, state);
}

} // namespace kivola::art
