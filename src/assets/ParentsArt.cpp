// The parents' centre: its icon, the meadow strip over its pages and its wooden plaques.

#include "assets/ParentsArt.h"

#include "assets/ArtKit.h"

#include <QPainterPath>

#include <algorithm>

namespace kivola::art {
namespace {

// Draws a heart as one closed path: from the bottom tip at c.y + r, a cubic curve rises through
// the left lobe to the notch at c.y - 0.45r, and a mirrored curve returns to the tip. The outline
// is the fill darkened, its width r * 0.14 but never under 0.8. In a 16 px icon, r = 4.6 * 0.5 =
// 2.3, so 0.32 becomes 0.8.
void Heart(QPainter& p, QPointF c, double r, const QColor& fill) {
    QPainterPath heart;
    heart.moveTo(c.x(), c.y() + r);
    heart.cubicTo(c.x() - 1.6 * r, c.y() - 0.1 * r, c.x() - 0.9 * r, c.y() - 1.3 * r, c.x(),
                  c.y() - 0.45 * r);
    heart.cubicTo(c.x() + 0.9 * r, c.y() - 1.3 * r, c.x() + 1.6 * r, c.y() - 0.1 * r, c.x(),
                  c.y() + r);
    p.setPen(Line(fill.darker(150), std::max(0.8, r * 0.14)));
    p.setBrush(fill);
    p.drawPath(heart);
}

// An open book, its spine at c, half a page wide w.
void OpenBook(QPainter& p, QPointF c, double w, double h) {
    // The red cover is painted first and reaches 3 px past each outer page edge and from 2 above
    // the spine to h + 3 below it, so it shows as a rim behind both pages.
    p.setPen(Line(QColor(150, 90, 40), 1.2));
    p.setBrush(QColor(200, 80, 60));
    p.drawRoundedRect(QRectF(c.x() - w - 3, c.y() - 2, 2 * w + 6, h + 5), 3, 3);
    // One pass per page, -1 for the left and +1 for the right; every x offset is multiplied by
    // side to mirror the shape.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(c);
        // The page's top edge bows up towards the outer corner 2 above the spine, and its bottom
        // curves back to the spine 2 below h.
        page.quadTo(c + QPointF(side * w * 0.5, -5), c + QPointF(side * w, -2));
        page.lineTo(c + QPointF(side * w, h));
        page.quadTo(c + QPointF(side * w * 0.5, h - 4), c + QPointF(0, h + 2));
        page.closeSubpath();
        p.setPen(Line(QColor(180, 150, 110), 1));
        p.setBrush(QColor(255, 252, 240));
        p.drawPath(page);
        p.setPen(QPen(QColor(120, 150, 200, 150), 1));
        // Three ruled lines at h/4.5, 2h/4.5 and 3h/4.5 below the spine. With h = 18 and w = 24
        // they sit 4, 8 and 12 down and run from 4.8 to 20.4 out from the spine.
        for (int line = 1; line <= 3; ++line) {
            const double y = c.y() + h * line / 4.5;
            p.drawLine(QPointF(c.x() + side * w * 0.2, y), QPointF(c.x() + side * w * 0.85, y));
        }
    }
}

} // namespace

QImage ParentsIconPicture(int size) {
    QImage img = NewImage(size, size);
    QPainter p(&img);
    Smooth(p);
    // s scales a 32-unit design to the requested size: 0.5 for 16 px, 1.5 for 48 px.
    const double s = size / 32.0;
    BearLook parent = BrownBear();
    BearLook cub = HoneyBear();
    // At 16 px and below, both bears get darker outline colours than at larger sizes.
    if (size <= 16) {
        parent.line = QColor(60, 30, 10);
        cub.line = QColor(90, 46, 10);
    }
    BearHead(p, QPointF(12.5 * s, 14 * s), 10 * s, parent);
    // The cub is drawn after the parent, so where the two heads overlap (x from 15 to 22.5 in
    // design units), the cub lies in front.
    BearHead(p, QPointF(22.5 * s, 22.5 * s), 7.5 * s, cub);
    Heart(p, QPointF(26 * s, 7.5 * s), 4.6 * s, QColor(240, 80, 100));
    return img;
}

QImage ParentsHeaderPicture(QSize size) {
    // Sizes are floored at 200 x 60, so a smaller request returns a larger image than asked for.
    const int w = std::max(size.width(), 200);
    const int h = std::max(size.height(), 60);
    QImage img = MeadowPicture(QSize(w, h), h * 0.62, 171, QRectF(0, h * 0.7, w, h * 0.3), w / 14,
                               w / 40, {QRectF(0, 0, 330, h), QRectF(w - 210, 0, 210, h)});
    QPainter p(&img);
    Smooth(p);
    Clouds(p, {QPointF(w * 0.45, 18), QPointF(w * 0.45 + 22, 12), QPointF(w * 0.45 + 44, 19)}, 17,
           10, 170);
    Clouds(p, {QPointF(w * 0.66, 26), QPointF(w * 0.66 + 20, 20), QPointF(w * 0.66 + 40, 27)}, 14,
           9, 150);
    // The title's box, from x 12 to 312, lies inside the first rect passed to MeadowPicture (0 to
    // 330).
    Title(p, QRectF(12, 4, 300, h - 12), QStringLiteral("家长中心"), 46);
    // A grown-up bear and its cub over an open book.
    const double base = h - 8;
    // Everything at the right is placed from w and from base = h - 8, so the group stays at the
    // right end at any width. At the design height of 96, base is 88 and the parent bear stands at
    // y 38.
    Bear(p, QPointF(w - 150, base - 50), 20, BrownBear(), BearPose{35, 35, true, true});
    Bear(p, QPointF(w - 80, base - 34), 15, HoneyBear(), BearPose{40, 40, true, true});
    OpenBook(p, QPointF(w - 113, base - 22), 24, 18);
    Heart(p, QPointF(w - 112, base - 64), 6, QColor(240, 90, 110));
    Flower(p, QPointF(w - 30, base - 6), 5, FlowerColour(1));
    Flower(p, QPointF(w - 190, base - 4), 4.5, FlowerColour(3));
    return img;
}

QImage PlaquePicture(QSize size, const QString& caption, bool current, bool hover, bool pressed,
                     bool enabled) {
    QImage img = NewImage(size.width(), size.height());
    QPainter p(&img);
    Smooth(p);
    // The board keeps a 2 px margin at the left, top and right but 4 px at the bottom, which
    // leaves room for the shadow.
    const QRectF board(2, 2, size.width() - 4, size.height() - 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 10, 60));
    // The shadow is painted before the wood and offset 1.5 right and 3 down, so only its lower and
    // right edges show past the board.
    p.drawRoundedRect(board.translated(1.5, 3), 9, 9);
    const QColor wood = current ? QColor(240, 206, 140) : QColor(205, 150, 88);
    Wood(p, board, 9, wood, 7 + static_cast<std::uint32_t>(caption.size()), false);
    p.setPen(Line(current ? QColor(150, 100, 40) : QColor(120, 72, 30), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(board, 9, 9);
    if (current) {
        // A green ribbon under the caption marks the page shown.
        p.setPen(Line(QColor(70, 160, 60), 3.5));
        p.drawLine(QPointF(board.left() + 14, board.bottom() - 5),
                   QPointF(board.right() - 14, board.bottom() - 5));
    }
    // The caption size is 56% of the board height, kept between 12 and 30. A 40 px plaque has a 34
    // px board and gets 19; a 20 px plaque gets 12 instead of 7; a 70 px plaque gets 30 instead of
    // 35.
    const int pixels = std::clamp(static_cast<int>(board.height() * 0.56), 12, 30);
    // On the current plaque the text box loses 4 px at the bottom, so the letters stay above the
    // ribbon 5 px over the board's bottom edge. The outline width is pixels / 9, about 2.1 for 19.
    OutlinedText(p, board.adjusted(4, 0, -4, current ? -4 : 0), caption, KaiFont(pixels),
                 current ? QColor(40, 120, 40) : QColor(255, 250, 235),
                 current ? QColor(255, 255, 240) : QColor(110, 60, 20), pixels / 9.0);
    // Painting is ended before the image is handed to Shade or Faded or returned.
    p.end();
    // Pressed is checked first, then disabled, then hover, so a pressed plaque is only darkened
    // even when it is also disabled or hovered.
    if (pressed) {
        return Shade(img, 0.85);
    }
    if (!enabled) {
        return Faded(img, 0.7, 0.3);
    }
    return hover ? Shade(img, 1.08) : img;
}

} // namespace kivola::art
