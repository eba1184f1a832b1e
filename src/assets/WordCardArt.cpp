// The word card that comes beside the board when a character is clicked: a cream paper card
// pinned at its top corners, a round plate for the character's picture and a small
// loudspeaker that says a touch reads the word again. Painted at any size, in the card's own
// paint event, so that it is sharp at every display scale.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QPainterPath>

namespace kivola::art {

namespace {

// A round glossy drawing pin.
void Pin(QPainter& p, QPointF c, double r, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 20, 60));
    p.drawEllipse(c + QPointF(1.2, 1.8), r, r);
    Glow(p, c, r * 1.3, {{0, colour.lighter(170)}, {0.45, colour}, {1, colour.darker(150)}}, r,
         QPointF(-r * 0.35, -r * 0.4));
    p.setPen(Line(colour.darker(170), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.4), r * 0.28, r * 0.22);
}

// A small loudspeaker with two sound waves, its box centred at c, about 2s wide.
void Speaker(QPainter& p, QPointF c, double s, const QColor& colour) {
    QPainterPath body;
    body.moveTo(c + QPointF(-s, -s * 0.35));
    body.lineTo(c + QPointF(-s * 0.55, -s * 0.35));
    body.lineTo(c + QPointF(-s * 0.05, -s * 0.8));
    body.lineTo(c + QPointF(-s * 0.05, s * 0.8));
    body.lineTo(c + QPointF(-s * 0.55, s * 0.35));
    body.lineTo(c + QPointF(-s, s * 0.35));
    body.closeSubpath();
    p.setPen(Line(colour.darker(130), 1));
    p.setBrush(colour);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(Line(colour, s * 0.16));
    for (double r : {0.45, 0.85}) {
        const double d = s * r;
        p.drawArc(QRectF(c.x() + s * 0.05 - d, c.y() - d, 2 * d, 2 * d), -45 * 16, 90 * 16);
    }
}

} // namespace

void WordCardFace(QPainter& p, const QRectF& card, const QRectF& plate) {
    p.save();
    Smooth(p);
    // A soft shadow on the board behind it, then the paper.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 10, 70));
    p.drawRoundedRect(card.translated(3, 4), 14, 14);
    const QLinearGradient paper = Linear(
        card.topLeft(), card.bottomLeft(),
        {{0, QColor(255, 253, 242)}, {0.7, QColor(254, 246, 224)}, {1, QColor(250, 236, 204)}});
    p.setPen(Line(QColor(206, 150, 70), 2.5));
    p.setBrush(paper);
    p.drawRoundedRect(card, 14, 14);
    p.setPen(QPen(QColor(214, 168, 96, 170), 1.3, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(5, 5, -5, -5), 10, 10);

    if (!plate.isEmpty()) {
        Glow(p, plate.center(), plate.width() / 2 + 3,
             {{0, QColor(255, 255, 255)}, {0.8, QColor(255, 255, 255)}, {1, QColor(240, 226, 196)}},
             plate.width() / 2 + 1);
        p.setPen(Line(QColor(226, 196, 140), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(plate.adjusted(-1, -1, 1, 1));
    }

    Pin(p, card.topLeft() + QPointF(14, 12), 5.5, QColor(226, 70, 60));
    Pin(p, card.topRight() + QPointF(-14, 12), 5.5, QColor(70, 150, 220));
    Speaker(p, card.bottomRight() + QPointF(-19, -15), 7, QColor(240, 150, 40));
    p.restore();
}

} // namespace kivola::art
