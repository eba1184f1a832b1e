// The main window's two side panels: the wooden boards, the glossy function balls and the
// ten lesson plaques.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace kivola::art {

namespace {

// Indexed by lesson - 1 in LessonPicture. LessonPicture decodes these titles with
// QString::fromUtf8, so the source bytes must be UTF-8.
const char* const kLessonTitles[] = {"第一课", "第二课", "第三课", "第四课", "第五课",
                                     "第六课", "第七课", "第八课", "第九课", "第十课"};

} // namespace

// The two panels give every Wood call a different seed base (100 or 200), so the two boards do not
// share the same inputs.
QImage PanelPicture(bool lessonPanel) {
    QImage img = NewImage(112, 600, QColor(120, 72, 34));
    QPainter p(&img);
    Smooth(p);
    const std::uint32_t seed = lessonPanel ? 200 : 100;
    // Three light planks inside a darker frame.
    const QColor plank[] = {QColor(232, 186, 128), QColor(226, 178, 118), QColor(236, 192, 134)};
    // Planks start at x 7, 40 and 73, with widths 33, 33 and 32. Their seam lines fall at 40, 73
    // and 105; the right stile, drawn afterwards over x 104..112, covers the last seam.
    for (int i = 0; i < 3; ++i) {
        const QRectF r(7 + i * 33 - (i == 2 ? 0 : 0), 7, i == 2 ? 32 : 33, 586);
        Wood(p, r, 0, plank[i], seed + i, true);
        p.setPen(QPen(QColor(120, 72, 34, 160), 1));
        p.drawLine(QPointF(r.right(), 7), QPointF(r.right(), 593));
    }
    // The frame: horizontal rails top and bottom, vertical stiles at the sides.
    Wood(p, QRectF(0, 0, 112, 8), 0, QColor(170, 106, 52), seed + 5, false);
    Wood(p, QRectF(0, 592, 112, 8), 0, QColor(164, 100, 48), seed + 6, false);
    Wood(p, QRectF(0, 0, 8, 600), 0, QColor(168, 104, 50), seed + 7, true);
    Wood(p, QRectF(104, 0, 8, 600), 0, QColor(160, 98, 46), seed + 8, true);
    p.setPen(QPen(QColor(96, 56, 24), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7.5, 7.5, 97, 585));
    p.setPen(QPen(QColor(255, 230, 190, 120), 1));
    p.drawLine(QPointF(8.5, 8.5), QPointF(103.5, 8.5));
    // Six nails: one at each corner and one at the middle of each side (y 300).
    for (QPointF c : {QPointF(4, 4), QPointF(108, 4), QPointF(4, 596), QPointF(108, 596),
                      QPointF(4, 300), QPointF(108, 300)})
        Nail(p, c, 2.2);
    if (!lessonPanel) {
        // Ball centres sit at y 50, 145, …, 525, 95 px apart. Each caption plate starts 29 px
        // below its ball centre, is 86x27, and is centred on x 56 (13..99).
        for (int k = 0; k < 6; ++k) {
            // A carved hollow for each ball and a pale plate for its caption.
            const QPointF c(56, 50 + 95 * k);
            // The stops are transparent at the centre, darkest at 0.93 of the 33 px radius and
            // transparent again at the edge. This gives a dark ring around each hollow.
            Glow(p, c, 33,
                 {{0.0, QColor(120, 70, 30, 0)},
                  {0.8, QColor(120, 70, 30, 50)},
                  {0.93, QColor(110, 60, 24, 90)},
                  {1, QColor(110, 60, 24, 0)}},
                 0, QPointF(0, 2));
            p.setPen(QPen(QColor(255, 236, 200, 120), 1.2));
            p.setBrush(Qt::NoBrush);
            // The arc runs from 200° through 340°, counter-clockwise from 3 o'clock, which is the
            // lower lip of the hollow.
            p.drawArc(QRectF(c.x() - 31, c.y() - 31, 62, 62), 200 * 16, 140 * 16);
            const QRectF plate(13, 79 + 95 * k, 86, 27);
            p.setBrush(QColor(90, 50, 20, 60));
            p.drawRoundedRect(plate.translated(1, 1.5), 6, 6);
            const QLinearGradient g =
                Linear(plate.topLeft(), plate.bottomLeft(),
                       {{0, QColor(255, 246, 222)}, {1, QColor(248, 230, 194)}});
            p.setPen(Line(QColor(176, 122, 60), 1.2));
            p.setBrush(g);
            p.drawRoundedRect(plate, 6, 6);
        }
    } else {
        // Small brass hooks above each plaque.
        for (int k = 0; k < 10; ++k)
            Nail(p, QPointF(56, 15 + 57 * k), 1.8);
    }
    return img;
}

// Only "normal", "hover", "pressed" and "disabled" are drawn; any other state returns a null
// QImage. A disabled ball is flat: a weak gradient, a lighter outline, no rim light, a fainter
// gloss and no sparkle.
QImage GlossyBall(int size, const QString& state) {
    QColor base;
    bool flat = false;
    if (state == QLatin1String("normal"))
        base = QColor(255, 150, 30);
    else if (state == QLatin1String("hover"))
        base = QColor(255, 110, 176);
    else if (state == QLatin1String("pressed"))
        base = QColor(50, 140, 240);
    else if (state == QLatin1String("disabled")) {
        base = QColor(226, 178, 128);
        flat = true;
    } else
        return QImage();
    // Designed at 60x60; s scales it.
    const double s = size / 60.0;
    QImage img = NewImage(size, size);
    QPainter p(&img);
    Smooth(p);
    const QPointF c(30 * s, 30 * s);
    // A pressed ball is 1 * s smaller, so it looks pushed in.
    const double r = (state == QLatin1String("pressed") ? 27.5 : 28.5) * s;
    // The highlight centre is moved up and left, and its radius of 1.45r lets the gradient reach
    // past the far edge of the ball.
    QRadialGradient body(c + QPointF(-9, -11) * s, r * 1.45);
    if (flat) {
        body.setColorAt(0, base.lighter(108));
        body.setColorAt(1, base.darker(108));
    } else {
        body.setColorAt(0, base.lighter(150));
        body.setColorAt(0.45, base);
        body.setColorAt(1, base.darker(165));
    }
    // The outline never gets thinner than 1 px, even for small sizes.
    p.setPen(Line(flat ? base.darker(130) : base.darker(190), std::max(1.0, 1.3 * s)));
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    // Light thrown back from below.
    if (!flat) {
        const QRadialGradient rim =
            Radial(c + QPointF(0, r * 0.8), r * 0.7,
                   {{0, QColor(255, 255, 255, 90)}, {1, QColor(255, 255, 255, 0)}});
        p.setPen(Qt::NoPen);
        p.setBrush(rim);
        p.drawEllipse(c, r - s, r - s);
    }
    // The gloss.
    const QLinearGradient gloss =
        Linear(QPointF(0, c.y() - r), QPointF(0, c.y()),
               {{0, QColor(255, 255, 255, flat ? 90 : 235)}, {1, QColor(255, 255, 255, 0)}});
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(c.x() - r * 0.68, c.y() - r * 0.94, r * 1.36, r * 0.9));
    if (!flat) {
        // A little sparkle.
        QPainterPath star;
        const QPointF at(c.x() + r * 0.42, c.y() - r * 0.42);
        const double d = 5 * s;
        star.moveTo(at + QPointF(0, -d));
        star.quadTo(at, at + QPointF(d, 0));
        star.quadTo(at, at + QPointF(0, d));
        star.quadTo(at, at + QPointF(-d, 0));
        star.quadTo(at, at + QPointF(0, -d));
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawPath(star);
    }
    return img;
}

// 60 is the design size, so s is 1 here.
QImage BallPicture(const QString& state) {
    return GlossyBall(60, state);
}

// Lessons 1 to 10 with four states; anything else returns a null QImage.
QImage LessonPicture(int lesson, const QString& state) {
    if (lesson < 1 || lesson > 10)
        return QImage();
    const bool normal = state == QLatin1String("normal");
    const bool hover = state == QLatin1String("hover");
    const bool pressed = state == QLatin1String("pressed");
    const bool disabled = state == QLatin1String("disabled");
    if (!normal && !hover && !pressed && !disabled)
        return QImage();
    QImage img = NewImage(90, 40);
    QPainter p(&img);
    Smooth(p);
    QRectF plaque(3, 3, 84, 33);
    // The shift happens first, so the glow, the shadow, the wood and the label all follow the
    // moved plaque.
    if (pressed)
        plaque.translate(1, 1);
    if (hover) {
        // A warm yellow glow around the plaque.
        for (int i = 3; i >= 1; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 230, 60, 50 + (3 - i) * 30));
            p.drawRoundedRect(plaque.adjusted(-i, -i, i, i), 9 + i, 9 + i);
        }
    }
    // Only pressed and normal plaques get a shadow. Hover relies on its glow instead, and a
    // disabled plaque gets neither.
    if (pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 20, 0, 90));
        p.drawRoundedRect(plaque.translated(1.5, 1.5), 9, 9);
    } else if (normal) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 30, 0, 60));
        p.drawRoundedRect(plaque.translated(1, 1.5), 9, 9);
    }
    QColor wood = QColor(196, 132, 70);
    if (hover)
        wood = QColor(250, 200, 60);
    else if (pressed)
        wood = QColor(150, 94, 44);
    else if (disabled)
        wood = QColor(200, 182, 160);
    // A disabled plaque is a flat fill. Every other plaque gets wood with seed 300 + lesson, so
    // each lesson passes its own seed.
    if (disabled) {
        p.setPen(Qt::NoPen);
        p.setBrush(wood);
        p.drawRoundedRect(plaque, 9, 9);
    } else {
        Wood(p, plaque, 9, wood, 300 + lesson, false);
    }
    p.setPen(Line(disabled ? QColor(150, 130, 110) : wood.darker(hover ? 150 : 170), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(plaque, 9, 9);
    // The label set into the plaque.
    const QRectF label = plaque.adjusted(9, 5, -9, -5);
    QColor face(255, 246, 222), ink(110, 50, 20);
    if (hover) {
        face = QColor(255, 252, 190);
        ink = QColor(200, 70, 0);
    } else if (pressed) {
        face = QColor(222, 200, 160);
        ink = QColor(80, 36, 10);
    } else if (disabled) {
        face = QColor(232, 226, 216);
        ink = QColor(150, 136, 120);
    }
    if (disabled) {
        p.setPen(Qt::NoPen);
        p.setBrush(face);
    } else {
        const QLinearGradient g = Linear(label.topLeft(), label.bottomLeft(),
                                         {{0, face.lighter(104)}, {1, face.darker(106)}});
        p.setPen(Line(wood.darker(150), 1));
        p.setBrush(g);
    }
    p.drawRoundedRect(label, 5, 5);
    if (!disabled) {
        // The nails sit 4.5 px inside each end, in the 9 px margin beside the label.
        Nail(p, QPointF(plaque.left() + 4.5, plaque.center().y()), 1.6);
        Nail(p, QPointF(plaque.right() - 4.5, plaque.center().y()), 1.6);
    }
    // A transparent rim of width 0 draws plain text through the same helper used for outlined
    // captions.
    OutlinedText(p, label.adjusted(0, 1, 0, 1), QString::fromUtf8(kLessonTitles[lesson - 1]),
                 KaiFont(20), ink, QColor(255, 255, 255, 0), 0);
    return img;
}

} // namespace kivola::art
