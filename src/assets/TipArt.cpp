// The hover tips' icon list: 43 icons of 32x32, four to a row, each the honey bear holding
// something (a book, a hammer, a light bulb ...), so a tip's picture says what it is about.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"
#include "assets/TipThings.h"

#include <QPainterPath>

namespace kivola::art {

namespace {

constexpr int kTipCount = 43;

// Where the bear stands and where the thing it holds is, in a 32x32 cell.
const QPointF kHead(9.5, 13);
const double kR = 6.6;
const QPointF kThing(23, 12);

// The bear closing its eyes: the open eyes are covered and two smiling lids drawn.
void ClosedEyes(QPainter& p, QPointF head, double r, const BearLook& look) {
    for (int side : {-1, 1}) {
        const QPointF e = head + QPointF(side * r * 0.36, -r * 0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(look.fur.lighter(108));
        p.drawEllipse(e, r * 0.2, r * 0.2);
        p.setPen(Line(QColor(40, 26, 18), 1));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(e.x() - r * 0.2, e.y() - r * 0.2, r * 0.4, r * 0.3), 200 * 16, 140 * 16);
    }
}

void Tip(QPainter& p, int i) {
    BearLook look = HoneyBear();
    look.line = QColor(110, 60, 20);
    if (i == 42) {
        // Reading: sitting, an open book held in front.
        Bear(p, QPointF(16, 11), 7.5, look, {50, 50, true});
        const QRectF book(7, 19, 18, 10);
        p.setPen(Line(QColor(140, 30, 30), 1));
        p.setBrush(QColor(210, 60, 50));
        p.drawRect(book.adjusted(-0.5, 0.5, 0.5, 2));
        p.setPen(Line(QColor(150, 120, 80), 0.8));
        p.setBrush(QColor(255, 252, 238));
        for (int side : {-1, 1}) {
            QPainterPath page;
            const double cx = book.center().x();
            page.moveTo(cx, book.top() + 1);
            page.quadTo(cx + side * 4, book.top() - 1.5, cx + side * 9, book.top());
            page.lineTo(cx + side * 9, book.bottom());
            page.quadTo(cx + side * 4, book.bottom() - 1.5, cx, book.bottom() + 1);
            page.closeSubpath();
            p.drawPath(page);
            p.setPen(Line(QColor(120, 120, 140), 0.7));
            for (double y : {3.5, 6.0})
                p.drawLine(QPointF(cx + side * 2, book.top() + y),
                           QPointF(cx + side * 7, book.top() + y));
            p.setPen(Line(QColor(150, 120, 80), 0.8));
        }
        Paw(p, QPointF(book.left() - 0.5, book.center().y() + 1), 7.5, look);
        Paw(p, QPointF(book.right() + 0.5, book.center().y() + 1), 7.5, look);
        return;
    }
    if (i == 8) {
        // Asleep: eyes closed, two little z's.
        const QPointF head(13, 12);
        Bear(p, head, 7.5, look, {30, 30, true});
        ClosedEyes(p, head, 7.5, look);
        OutlinedText(p, QRectF(20, 0, 8, 10), QStringLiteral("z"), RoundFont(8),
                     QColor(60, 110, 220), QColor(255, 255, 255), 1);
        OutlinedText(p, QRectF(24, 4, 8, 12), QStringLiteral("Z"), RoundFont(10),
                     QColor(60, 110, 220), QColor(255, 255, 255), 1);
        return;
    }
    const BearPaws paws = Bear(p, kHead, kR, look, {25, 95});
    if (i == 18) {
        // The painter's beret, tilted.
        const QPointF top = kHead + QPointF(0, -kR * 0.7);
        p.setPen(Line(QColor(120, 20, 40), 1));
        p.setBrush(QColor(220, 40, 70));
        p.drawEllipse(top, kR * 0.95, kR * 0.42);
        p.drawLine(top + QPointF(1, -kR * 0.42), top + QPointF(2, -kR * 0.42 - 2));
    }
    if (const ThingPainter thing = TipThing(i))
        thing(p, kThing, paws.right);
    Paw(p, paws.right, kR, look);
}

} // namespace

QImage TipIcons() {
    QImage img = NewImage(128, 384);
    QPainter p(&img);
    Smooth(p);
    for (int i = 0; i < kTipCount; ++i) {
        p.save();
        p.translate(32 * (i % 4), 32 * (i / 4));
        p.setClipRect(QRect(0, 0, 32, 32));
        Tip(p, i);
        p.restore();
    }
    return img;
}

} // namespace kivola::art
