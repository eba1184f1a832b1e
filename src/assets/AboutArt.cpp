// The about window: a parchment scroll and the explorer bear with the torch, on white (the
// window is shaped to the picture), and the explorer alone in three outfits as its button.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <utility>

namespace kivola::art {

namespace {

// Paints the explorer bear in the given outfit colour, placed relative to o. The head centre is 44
// right and 60 down with radius 22, so with o at (2,165) it lands at (46,225). The drawing order
// puts the legs under the shirt, the torch stick under the paws, and the helmet over the head.
void Explorer(QPainter& p, QPointF o, const QColor& outfit) {
    // o is the top-left of the 105x144 picture button.
    const BearLook look = BrownBear();
    const QPointF head = o + QPointF(44, 60);
    const double r = 22;
    const QColor line(60, 36, 20);
    // Legs and boots.
    for (int side : {-1, 1}) {
        p.setPen(Line(line, 1.6));
        p.setBrush(QColor(214, 190, 140));
        // side is -1 for the left and +1 for the right. Each leg is centred 11 px from the head's
        // centre line and each boot 12 px, so the boots splay slightly.
        p.drawRoundedRect(QRectF(head.x() + side * 11 - 7, o.y() + 108, 14, 20), 4, 4);
        p.setBrush(QColor(90, 56, 30));
        p.drawRoundedRect(QRectF(head.x() + side * 12 - 9, o.y() + 124, 18, 12), 5, 5);
    }
    // Shirt in the outfit colour, with a belt and a pocket.
    QRectF body(head.x() - 22, o.y() + 76, 44, 42);
    // The gradient runs left to right across the shirt, lighter on the left and darker on the
    // right, matching the light from the upper left on the head.
    const QLinearGradient g = Linear(body.topLeft(), body.topRight(),
                                     {{0, outfit.lighter(118)}, {1, outfit.darker(112)}});
    p.setPen(Line(line, 1.6));
    p.setBrush(g);
    p.drawRoundedRect(body, 14, 14);
    p.setBrush(QColor(90, 56, 30));
    // The belt is a 5 px strip 12 px above the shirt's bottom, inset 1 px so it stays inside the
    // outline. The buckle below it is centred on the head's x.
    p.drawRect(QRectF(body.left() + 1, body.bottom() - 12, body.width() - 2, 5));
    p.setBrush(QColor(230, 190, 70));
    p.drawRect(QRectF(head.x() - 3, body.bottom() - 12.5, 6, 6));
    p.setBrush(outfit.darker(115));
    p.drawRoundedRect(QRectF(body.left() + 6, body.top() + 12, 10, 9), 2, 2);
    // Collar.
    QPainterPath collar;
    collar.moveTo(head.x() - 9, body.top() + 1);
    collar.lineTo(head.x(), body.top() + 10);
    collar.lineTo(head.x() + 9, body.top() + 1);
    p.setBrush(outfit.lighter(135));
    p.drawPath(collar);
    // Arms: the left hangs, the right holds the torch up.
    const QPointF lShoulder = head + QPointF(-r * 0.78, r * 0.95);
    const QPointF rShoulder = head + QPointF(r * 0.78, r * 0.95);
    const QPointF lPaw = lShoulder + QPointF(-6, 22);
    const QPointF rPaw = rShoulder + QPointF(20, -10);
    // Each arm is a 12 px dark line with narrower strokes over it: the sleeve colour for the first
    // 45 %, then fur to the paw. The 9 px round-capped dot at the 45 % point marks the cuff.
    for (auto [s, e] : {std::pair{lShoulder, lPaw}, std::pair{rShoulder, rPaw}}) {
        p.setPen(Line(line, 12));
        p.drawLine(s, e);
        p.setPen(Line(outfit, 9));
        p.drawLine(s, s + (e - s) * 0.45);
        p.setPen(Line(look.fur, 9));
        p.drawLine(s + (e - s) * 0.45, e);
        p.setPen(Line(outfit.darker(120), 9));
        p.drawPoint(s + (e - s) * 0.45);
    }
    // The torch: a wooden stick with a flame.
    const QPointF top = rPaw + QPointF(8, -30);
    p.setPen(Line(line, 6));
    p.drawLine(rPaw + QPointF(-3, 8), top);
    p.setPen(Line(QColor(150, 96, 48), 4));
    p.drawLine(rPaw + QPointF(-3, 8), top);
    p.setPen(Line(line, 1.2));
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(top.x() - 4, top.y() - 2, 8, 6), 1.5, 1.5);
    // The warm halo is centred 8 px above the holder. Its 16 px disc is smaller than the 18 px
    // gradient radius, so it ends before it is fully transparent.
    Glow(p, top + QPointF(0, -8), 18,
         {{0, QColor(255, 230, 120, 160)}, {1, QColor(255, 200, 80, 0)}}, 16);
    QPainterPath flame;
    flame.moveTo(top + QPointF(-6, -2));
    flame.cubicTo(top + QPointF(-9, -12), top + QPointF(-2, -14), top + QPointF(0, -24));
    flame.cubicTo(top + QPointF(3, -16), top + QPointF(10, -12), top + QPointF(6, -2));
    flame.closeSubpath();
    const QLinearGradient fg =
        Linear(top + QPointF(0, -24), top, {{0, QColor(255, 90, 30)}, {1, QColor(255, 220, 60)}});
    p.setPen(Line(QColor(200, 60, 20), 1.2));
    p.setBrush(fg);
    p.drawPath(flame);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 200));
    p.drawEllipse(top + QPointF(0, -6), 2.5, 4);
    // The paws come after the torch so the right paw covers the bottom of the stick, which starts
    // 8 px below it.
    Paw(p, lPaw, r, look);
    Paw(p, rPaw, r, look);
    // Head and the explorer's helmet.
    BearHead(p, head, r, look);
    QPainterPath dome;
    dome.moveTo(head + QPointF(-19, -12));
    dome.cubicTo(head + QPointF(-18, -36), head + QPointF(18, -36), head + QPointF(19, -12));
    dome.closeSubpath();
    const QLinearGradient hg = Linear(head + QPointF(-18, -30), head + QPointF(18, -12),
                                      {{0, QColor(246, 230, 180)}, {1, QColor(204, 180, 120)}});
    p.setPen(Line(line, 1.6));
    p.setBrush(hg);
    p.drawPath(dome);
    p.setBrush(outfit);
    p.drawRect(QRectF(head.x() - 18.5, head.y() - 17, 37, 5));
    p.setBrush(QColor(226, 208, 150));
    // The brim is drawn last, a 56×8 ellipse centred 11 px above the head centre, so it lies over
    // both the dome and the band.
    p.drawEllipse(QRectF(head.x() - 28, head.y() - 15, 56, 8));
}

// The normal outfit colour. AboutBackground and AboutShape both paint with it, so the window
// matches the button's normal picture.
const QColor kOutfitBrown(150, 100, 52);

// Paints the scroll in fixed coordinates of the 270×310 picture. The sheet spans y 36 to 276 with
// wavy top and bottom edges. The rolls at y 22 and 272 are drawn after the sheet to cover those
// edges, and the knobs at x 14 and 256 stick out past the rolls' ends at 20 and 250. The three
// flowers take their colours from x / 10, so those at 140 and 206 share a colour.
void Scroll(QPainter& p) {
    // The parchment.
    QPainterPath sheet;
    sheet.moveTo(34, 36);
    sheet.cubicTo(90, 42, 180, 30, 240, 36);
    sheet.lineTo(244, 276);
    sheet.cubicTo(180, 270, 90, 282, 30, 276);
    sheet.closeSubpath();
    const QLinearGradient g = Linear(
        QPointF(0, 36), QPointF(270, 276),
        {{0, QColor(255, 240, 180)}, {0.5, QColor(252, 228, 150)}, {1, QColor(240, 204, 118)}});
    p.setPen(Line(QColor(170, 120, 50), 1.6));
    p.setBrush(g);
    p.drawPath(sheet);
    // A hand-drawn border.
    p.setPen(QPen(QColor(190, 140, 70, 170), 1.2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(44, 48, 190, 218), 8, 8);
    // Rolled ends with wooden knobs.
    for (double y : {22.0, 272.0}) {
        QRectF roll(20, y, 230, 18);
        const QLinearGradient rg = Linear(
            roll.topLeft(), roll.bottomLeft(),
            {{0, QColor(250, 222, 150)}, {0.5, QColor(232, 186, 100)}, {1, QColor(196, 140, 66)}});
        p.setPen(Line(QColor(150, 98, 40), 1.6));
        p.setBrush(rg);
        p.drawRoundedRect(roll, 9, 9);
        for (double x : {14.0, 256.0}) {
            const QRadialGradient kg = Radial(
                QPointF(x - 2, y + 6), 9, {{0, QColor(210, 140, 80)}, {1, QColor(130, 70, 30)}});
            p.setBrush(kg);
            p.drawEllipse(QPointF(x, y + 9), 7, 9);
        }
    }
    // Quiet decoration away from the name and the explorer.
    p.setPen(QColor(140, 80, 30));
    // With an outline width of 0 only the fill is drawn; OutlinedText sets its own pens, so the
    // pen set just before does not apply to the text.
    OutlinedText(p, QRectF(112, 128, 124, 30), QStringLiteral("宝宝快乐识字"), KaiFont(19),
                 QColor(150, 84, 30), QColor(255, 245, 210), 0);
    p.setPen(QPen(QColor(190, 140, 70, 150), 1.2));
    p.drawLine(QPointF(130, 164), QPointF(218, 164));
    for (QPointF c : {QPointF(140, 208), QPointF(172, 230), QPointF(206, 206)})
        Flower(p, c, 6, FlowerColour(static_cast<int>(c.x()) / 10));
}

// The about picture on a transparent ground: everything that belongs to the window's shape.
QImage AboutLayer(const QColor& outfit) {
    // The explorer is placed at (2,165), the same rectangle AboutButtonPicture crops, so the
    // button lines up with the background behind it.
    QImage img = NewImage(270, 310);
    QPainter p(&img);
    Smooth(p);
    Scroll(p);
    Explorer(p, QPointF(2, 165), outfit);
    return img;
}

// Pixels at least half covered belong to the shape.
bool Inside(QRgb c) {
    // Antialiased edge pixels with less than half coverage count as outside. This is one test for
    // both the window's shape and the white ground.
    return qAlpha(c) >= 128;
}

// Composites the premultiplied layer over white into an opaque picture. Pixels outside the shape
// become pure white, and pixels inside never do.
QImage OnWhite(const QImage& layer) {
    QImage out(layer.size(), QImage::Format_RGB32);
    for (int y = 0; y < layer.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const QRgb c = src[x]; // premultiplied
            if (!Inside(c)) {
                dst[x] = qRgb(255, 255, 255);
                continue;
            }
            const int a = qAlpha(c);
            // Over white a premultiplied channel gains 255 - alpha. For example, half-covered red
            // (128,0,0,128) becomes (255,127,127).
            int r = qRed(c) + (255 - a), g = qGreen(c) + (255 - a), b = qBlue(c) + (255 - a);
            // Pure white inside the shape would read as outside: keep it a hair off white.
            if (r >= 255 && g >= 255 && b >= 255)
                r = g = b = 254;
            // The clamp keeps each channel at 255 or below if a stored channel exceeds its alpha.
            dst[x] = qRgb(std::min(r, 255), std::min(g, 255), std::min(b, 255));
        }
    }
    return out;
}

} // namespace

// The window picture: the painted shape on white, with pure white only outside the shape.
QImage AboutBackground() {
    return OnWhite(AboutLayer(kOutfitBrown));
}

// A mask of the same size: black where Inside holds and white elsewhere. Because it uses the same
// test as OnWhite, the window's outline and its background agree pixel for pixel.
QImage AboutShape() {
    const QImage layer = AboutLayer(kOutfitBrown);
    QImage out(layer.size(), QImage::Format_RGB32);
    for (int y = 0; y < layer.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            dst[x] = Inside(src[x]) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return out;
}

// Only "normal", "hover" and "pressed" give a picture; any other state gives a null QImage. Each
// call repaints and composites the whole 270×310 layer before cutting out the 105×144 button.
QImage AboutButtonPicture(const QString& state) {
    QColor outfit;
    if (state == QLatin1String("normal"))
        outfit = kOutfitBrown;
    else if (state == QLatin1String("hover"))
        outfit = QColor(214, 56, 48);
    else if (state == QLatin1String("pressed"))
        outfit = QColor(60, 160, 70);
    else
        return QImage();
    // The explorer in this outfit, cut from the whole picture so the scroll behind matches.
    return Crop(OnWhite(AboutLayer(outfit)), QRect(2, 165, 105, 144));
}

} // namespace kivola::art
