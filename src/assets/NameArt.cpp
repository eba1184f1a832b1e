// The child's-name window: a prompt over a small slate board that holds the name box, two bears
// and a big round OK button cut from the same meadow.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace kivola::art {

namespace {

// The slate the name box lies on: exactly this colour, so the box melts into the board.
const QColor kSlate(78, 100, 87);
// The part of the background that NameOkPicture copies as the button's base, so the button shows
// the same meadow pixels as the window behind it. At 184x46 it leaves a 6 px margin around the
// pill (6,4,172,36): the pill spans x 6..178 and y 4..40.
const QRect kOkPlace(112, 132, 184, 46);

// Builds the whole 411x200 window picture. Drawing order matters: each later step covers the
// earlier ones, so the meadow goes first and the bears and butterfly last.
QImage NameGround() {
    QImage img = MeadowPicture(
        QSize(411, 200), 150, 91, QRectF(0, 150, 411, 50), 26, 10,
        {QRectF(100, 120, 210, 80), QRectF(0, 60, 96, 140), QRectF(318, 60, 93, 140)});
    QPainter p(&img);
    Smooth(p);
    Clouds(p, {QPointF(30, 22), QPointF(50, 16), QPointF(70, 24)}, 16, 10, 160);
    Clouds(p, {QPointF(344, 20), QPointF(364, 14), QPointF(384, 22)}, 16, 10, 160);
    OutlinedText(p, QRectF(60, 22, 291, 48), QStringLiteral("请输入宝宝的名字"), KaiFont(30),
                 QColor(214, 110, 20), QColor(255, 255, 240), 2.6, QColor(120, 60, 0, 70));
    // The slate in a wooden frame.
    const QRectF frame(118, 72, 174, 56);
    // The frame's shadow, offset (2,3), is drawn before the wood so only its lower-right edge
    // shows.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 20, 50));
    p.drawRoundedRect(frame.translated(2, 3), 7, 7);
    Wood(p, frame, 7, QColor(196, 134, 74), 93, false);
    p.setPen(Line(QColor(92, 52, 22), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 7, 7);
    // Inset 8 px at the sides and 7 px at top and bottom, the 174x56 frame leaves a 158x42 slate
    // at (126,79).
    const QRectF slate = frame.adjusted(8, 7, -8, -7);
    p.setPen(Line(QColor(80, 44, 20), 1.2));
    p.setBrush(kSlate);
    p.drawRect(slate);
    // A nail 4 px in from each of the frame's four corners.
    for (QPointF c : {frame.topLeft() + QPointF(4, 4), frame.topRight() + QPointF(-4, 4),
                      frame.bottomLeft() + QPointF(4, -4), frame.bottomRight() + QPointF(-4, -4)})
        Nail(p, c, 1.8);
    // A waving bear on the left, a honey bear with a pencil on the right.
    const BearPose wave{150, 30};
    Bear(p, QPointF(54, 100), 24, BrownBear(), wave);
    const BearPose hold{40, 60};
    // Bear returns where its paws are. The crayon is drawn after the bear, and then the right paw
    // is drawn again on top, so the paw looks as if it grips the crayon.
    const BearPaws paws = Bear(p, QPointF(360, 104), 22, HoneyBear(), hold);
    Crayon(p, paws.right + QPointF(4, -30), 10, 40, 6, QColor(250, 200, 40));
    Paw(p, paws.right, 22, HoneyBear());
    Butterfly(p, QPointF(316, 70), 7, QColor(255, 170, 210));
    return img;
}

} // namespace

// NameGround runs only on the first call; later calls hand out the same cached image.
QImage NameBackground() {
    static const QImage ground = NameGround();
    return ground;
}

// Accepts only "normal", "hover" and "pressed"; any other state yields a null QImage.
QImage NameOkPicture(const QString& state) {
    const bool hover = state == QLatin1String("hover");
    const bool pressed = state == QLatin1String("pressed");
    if (!hover && !pressed && state != QLatin1String("normal"))
        return QImage();
    QImage img = NameBackground().copy(kOkPlace);
    QPainter p(&img);
    Smooth(p);
    QRectF pill(6, 4, 172, 36);
    // Hover glow: four rings from i=4 out to i=1 in, with alpha 40, 70, 100 and 130. The faint
    // outer ring is drawn first, and each stronger, smaller ring lies over it.
    if (hover) {
        for (int i = 4; i >= 1; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 230, 60, 40 + (4 - i) * 30));
            p.drawRoundedRect(pill.adjusted(-i, -i, i, i), 18 + i, 18 + i);
        }
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 10, pressed ? 40 : 70));
        p.drawRoundedRect(pill.translated(1.5, 2.5), 18, 18);
    }
    // A pressed pill moves (1,2) toward its lighter shadow at (1.5,2.5), so it looks pushed in.
    if (pressed)
        pill.translate(1, 2);
    const QColor base = hover     ? QColor(120, 210, 60)
                        : pressed ? QColor(50, 140, 40)
                                  : QColor(80, 176, 56);
    const QLinearGradient g = Linear(pill.topLeft(), pill.bottomLeft(),
                                     {{0, base.lighter(140)}, {0.5, base}, {1, base.darker(135)}});
    p.setPen(Line(base.darker(190), 1.8));
    p.setBrush(g);
    p.drawRoundedRect(pill, 18, 18);
    // The gloss.
    const QLinearGradient gloss =
        Linear(pill.topLeft(), pill.topLeft() + QPointF(0, pill.height() / 2),
               {{0, QColor(255, 255, 255, pressed ? 90 : 190)}, {1, QColor(255, 255, 255, 0)}});
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The gloss covers only the pill's top half, inset 10 px at the sides. For the 172x36 pill at
    // (6,4), that is 152 px wide from y 6 to y 22.
    p.drawRoundedRect(pill.adjusted(10, 2, -10, -pill.height() / 2), 9, 9);
    const QColor ink = hover ? QColor(200, 40, 20) : QColor(255, 255, 245);
    const QColor rim = hover ? QColor(255, 250, 200) : base.darker(170);
    OutlinedText(p, pill.adjusted(0, 1, 0, 1), QStringLiteral("确定"), KaiFont(30), ink, rim, 1.6);
    return img;
}

} // namespace kivola::art
