// The splash picture and the program's icon (the honey bear's head).

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <vector>

namespace kivola::art {

QImage SplashPicture() {
    QImage img =
        MeadowPicture(QSize(400, 300), 250, 3, QRectF(0, 246, 400, 54), 30, 12,
                      {QRectF(8, 262, 196, 38), QRectF(150, 146, 84, 28), QRectF(0, 0, 400, 140),
                       QRectF(20, 130, 130, 140), QRectF(250, 120, 150, 180)});
    QPainter p(&img);
    Smooth(p);
    // Sun and clouds.
    Glow(p, QPointF(360, 34), 40,
         {{0, QColor(255, 244, 160)},
          {0.5, QColor(255, 230, 120, 160)},
          {1, QColor(255, 230, 120, 0)}});
    Clouds(p, {QPointF(42, 30), QPointF(64, 24), QPointF(86, 32)}, 19, 12, 170);
    OutlinedText(p, QRectF(0, 20, 400, 100), QStringLiteral("Kivola"), RoundFont(84),
                 QColor(56, 168, 60), QColor(255, 255, 240), 4, QColor(30, 100, 20, 110));
    OutlinedText(p, QRectF(0, 108, 400, 34), QStringLiteral("宝宝快乐识字"), KaiFont(26),
                 QColor(214, 110, 20), QColor(255, 255, 240), 2.4);
    const BearPose wave{150, 25};
    Bear(p, QPointF(82, 184), 30, BrownBear(), wave);
    const BearPose hold{60, 60, true};
    // Bear returns where the paws are. The book spans between them, 2 in from each paw, with its
    // top 18 above the left paw and a height of 34.
    const BearPaws paws = Bear(p, QPointF(318, 190), 32, HoneyBear(), hold);
    // The honey bear holds a book with a character on it.
    QRectF book(paws.left.x() + 2, paws.left.y() - 18, paws.right.x() - paws.left.x() - 4, 34);
    p.setPen(Line(QColor(40, 80, 140), 1.8));
    p.setBrush(QColor(90, 160, 230));
    p.drawRoundedRect(book, 4, 4);
    p.setBrush(QColor(255, 250, 235));
    p.drawRoundedRect(book.adjusted(8, 5, -8, -5), 3, 3);
    // The character is centred over the whole book, cover and page alike.
    OutlinedText(p, book, QStringLiteral("字"), KaiFont(22), QColor(200, 40, 40), Qt::white, 0);
    // The paws are painted again after the book, so they lie in front of its edges.
    Paw(p, paws.left, 32, HoneyBear());
    Paw(p, paws.right, 32, HoneyBear());
    Butterfly(p, QPointF(150, 214), 8, QColor(255, 170, 210));
    return img;
}

QImage IconPicture(int size) {
    QImage img = NewImage(size, size);
    QPainter p(&img);
    Smooth(p);
    // As in the parents' icon, s maps the 32-unit design to size, and at 16 px or less the outline
    // is darker.
    const double s = size / 32.0;
    BearLook look = HoneyBear();
    if (size <= 16)
        look.line = QColor(90, 46, 10);
    Bear(p, QPointF(16 * s, 18 * s), 11.2 * s, look, kHeadOnly);
    return img;
}

} // namespace kivola::art
