// The lesson editor: the title over a ruled paper card for the ten rows, and a bear with a
// pencil and an eraser at the foot.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace kivola::art {

QImage EditorBackground() {
    QImage img =
        MeadowPicture(QSize(359, 500), 452, 101, QRectF(0, 440, 359, 60), 24, 10,
                      {QRectF(8, 60, 343, 378), QRectF(258, 438, 84, 44), QRectF(0, 420, 110, 80)});
    QPainter p(&img);
    Smooth(p);
    Clouds(p, {QPointF(30, 20), QPointF(50, 14), QPointF(70, 22)}, 16, 10, 160);
    Clouds(p, {QPointF(290, 22), QPointF(310, 15), QPointF(330, 23)}, 16, 10, 160);
    Title(p, QRectF(0, 6, 359, 52), QStringLiteral("修改练习"), 36);
    PaperCard(p, QRectF(10, 62, 339, 374));
    // Faint rules between the rows, like a copybook.
    p.setPen(QPen(QColor(150, 190, 230, 110), 1));
    for (int k = 1; k < 10; ++k) {
        const double y = 74 + 35 * k - 2.5;
        p.drawLine(QPointF(18, y), QPointF(341, y));
    }
    // A bear with a pencil, and an eraser in the grass.
    const BearPose pose{40, 140, true};
    const BearPaws paws = Bear(p, QPointF(46, 446), 18, CreamBear(), pose);
    Crayon(p, paws.right + QPointF(6, -26), 12, 38, 6, QColor(250, 200, 40));
    Paw(p, paws.right, 18, CreamBear());
    p.setPen(Line(QColor(170, 70, 90), 1.2));
    p.setBrush(QColor(255, 150, 170));
    p.drawRoundedRect(QRectF(96, 482, 20, 10), 2.5, 2.5);
    p.setBrush(QColor(120, 170, 240));
    p.drawRoundedRect(QRectF(96, 482, 8, 10), 2.5, 2.5);
    Flower(p, QPointF(150, 470), 5, FlowerColour(0));
    Flower(p, QPointF(200, 484), 4.5, FlowerColour(2));
    return img;
}

} // namespace kivola::art
