// The exit window: the meadow asking "really leave?" and its two round yes/no badges.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <vector>

namespace kivola::art {

namespace {

// Both the background and every badge crop come from this one picture.
QImage ExitPicture() {
    QImage img =
        MeadowPicture(QSize(400, 300), 236, 41, QRectF(0, 236, 400, 64), 30, 14,
                      {QRectF(72, 152, 76, 76), QRectF(192, 152, 76, 76), QRectF(0, 0, 400, 110),
                       QRectF(280, 110, 120, 190), QRectF(0, 210, 70, 90)});
    QPainter p(&img);
    Smooth(p);
    // Soft white clouds at the top.
    Clouds(p,
           {QPointF(40, 26), QPointF(62, 20), QPointF(84, 28), QPointF(330, 30), QPointF(352, 22),
            QPointF(372, 32)},
           18, 12, 150);
    Title(p, QRectF(0, 34, 400, 70), QStringLiteral("真的要退出吗？"), 48);
    const BearPose wave{150, 30};
    Bear(p, QPointF(336, 178), 30, BrownBear(), wave);
    const BearPose sit{40, 40, true};
    Bear(p, QPointF(36, 244), 18, HoneyBear(), sit);
    Butterfly(p, QPointF(296, 130), 8, QColor(255, 180, 220));
    return img;
}

// Draws in the 60x60 crop's coordinates, so the badge centre is (30, 30).
void Badge(QPainter& p, const QString& text, bool hover, const QColor& inner, const QColor& outer,
           const QColor& letter, const QColor& glow) {
    const QPointF c(30, 30);
    if (hover) {
        // When hovered, the fill goes from the inner colour to the outer colour by 0.55, then to
        // alpha 90 at 0.85 and to fully transparent at radius 30, so the badge fades into the
        // cropped meadow. A white ring is drawn at radius 23.
        Glow(p, c, 30,
             {{0, inner},
              {0.55, outer},
              {0.85, QColor(outer.red(), outer.green(), outer.blue(), 90)},
              {1, QColor(outer.red(), outer.green(), outer.blue(), 0)}});
        p.setPen(Line(QColor(255, 255, 255, 200), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 23, 23);
        OutlinedText(p, QRectF(0, 0, 60, 60), text, KaiFont(36), letter, glow, 2.8,
                     QColor(80, 20, 0, 80));
    } else {
        // When not hovered, the badge is a grey-rimmed white disc of radius 24 with grey text. Its
        // highlight sits up and to the left of centre.
        const QRadialGradient face =
            Radial(c + QPointF(-6, -8), 32,
                   {{0, QColor(255, 255, 255, 245)}, {1, QColor(226, 230, 226, 235)}});
        p.setPen(Line(QColor(150, 150, 150), 2));
        p.setBrush(face);
        p.drawEllipse(c, 24, 24);
        OutlinedText(p, QRectF(0, 0, 60, 60), text, KaiFont(34), QColor(128, 128, 128),
                     QColor(255, 255, 255), 0);
    }
}

} // namespace

QImage ExitBackground() {
    return ExitPicture();
}

QImage ExitButtonPicture(bool yes, bool hover) {
    // Built on the first call and reused by every later call, for all four yes/no and hover
    // combinations. The static initialisation runs once even if calls come from several threads.
    static const QImage ground = ExitPicture();
    // The yes badge is cut from the left rectangle and the no badge from the right one, at the
    // same spots ExitPicture keeps clear.
    QImage img = Crop(ground, yes ? QRect(80, 160, 60, 60) : QRect(200, 160, 60, 60));
    QPainter p(&img);
    Smooth(p);
    if (yes)
        Badge(p, QStringLiteral("是"), hover, QColor(255, 250, 160), QColor(240, 60, 40),
              QColor(220, 20, 20), QColor(255, 236, 90));
    else
        Badge(p, QStringLiteral("否"), hover, QColor(190, 255, 170), QColor(150, 80, 220),
              QColor(30, 150, 40), QColor(220, 190, 255));
    return img;
}

} // namespace kivola::art
