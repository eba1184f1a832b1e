// The main window's meadow: the canvas with the blackboard frame, the scene the six main
// buttons cut from it (with their hover, pressed and disabled pictures) and the panels' tile.

#include "assets/ArtKit.h"
#include "assets/Pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace kivola::art {

namespace {

// kBoard is the slate that the program covers with its own board; kFrame is the frame's outer
// edge, 11 pixels beyond the board on every side (15 - 4, 86 - 75).
const QRectF kBoard(15, 86, 770, 386);
const QRectF kFrame(4, 75, 792, 408);

// The six shadow layers are drawn largest first, each offset 2 right and 4 down; at alpha 10 each,
// the middle collects all six and the shadow fades towards its edge.
void Frame(QPainter& p) {
    // Soft shadow on the grass.
    for (int i = 6; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 80, 20, 10));
        p.drawRoundedRect(kFrame.adjusted(-i + 2, -i + 4, i + 2, i + 4), 12 + i, 12 + i);
    }
    // The clip is the rounded ring minus the board grown by one pixel, so the four wood strips,
    // which overlap at the corners, paint only the 11-pixel band even though each is 12 wide.
    QPainterPath ring;
    ring.addRoundedRect(kFrame, 12, 12);
    QPainterPath inner;
    inner.addRect(kBoard.adjusted(-1, -1, 1, 1));
    p.save();
    p.setClipPath(ring.subtracted(inner));
    // Each rail has its own seed and a slightly different brown, so the four read as separate
    // pieces of wood.
    Wood(p, QRectF(kFrame.left(), kFrame.top(), kFrame.width(), 12), 0, QColor(196, 134, 74), 11,
         false);
    Wood(p, QRectF(kFrame.left(), kBoard.bottom(), kFrame.width(), 12), 0, QColor(186, 124, 66), 12,
         false);
    Wood(p, QRectF(kFrame.left(), kFrame.top(), 12, kFrame.height()), 0, QColor(190, 128, 70), 13,
         true);
    Wood(p, QRectF(kBoard.right(), kFrame.top(), 12, kFrame.height()), 0, QColor(182, 120, 62), 14,
         true);
    // Restoring drops the clip before the joints and bevel, which lie on the band's edges.
    p.restore();
    // Mitred corner joints.
    p.setPen(QPen(QColor(110, 64, 30, 150), 1));
    p.drawLine(kFrame.topLeft() + QPointF(2, 2), kBoard.topLeft());
    p.drawLine(kFrame.topRight() + QPointF(-2, 2), kBoard.topRight());
    p.drawLine(kFrame.bottomLeft() + QPointF(2, -2), kBoard.bottomLeft());
    p.drawLine(kFrame.bottomRight() + QPointF(-2, -2), kBoard.bottomRight());
    // Bevel: light on the outer top-left, dark on the inner edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 236, 200, 150), 1.5));
    p.drawRoundedRect(kFrame.adjusted(1, 1, -1, -1), 11, 11);
    p.setPen(QPen(QColor(92, 52, 22), 2));
    p.drawRoundedRect(kFrame.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setPen(QPen(QColor(100, 58, 26), 2));
    p.drawRect(kBoard.adjusted(-1, -1, 1, 1));
    // The board area itself: a deep slate, covered by the program's own board.
    p.fillRect(kBoard, QColor(40, 64, 52));
    // The nails sit at the middle of each corner of the band, half way between the frame's edge
    // (4) and the board's (15).
    for (QPointF c :
         {QPointF(9.5, 80.5), QPointF(790.5, 80.5), QPointF(9.5, 477.5), QPointF(790.5, 477.5)})
        Nail(p, c, 2.6);
}

// The tails are drawn first so that the body covers their inner ends: x0 (172 or 628) lies inside
// the body's 162 to 638.
void Banner(QPainter& p) {
    const QColor cream(255, 248, 222), edge(214, 168, 96);
    // Ribbon tails behind the banner.
    for (int side : {-1, 1}) {
        QPainterPath tail;
        const double x0 = side < 0 ? 172 : 628;
        const double x1 = side < 0 ? 140 : 660;
        tail.moveTo(x0, 26);
        tail.lineTo(x1, 26);
        // The notch points back towards the banner: on the left 140 + 10 = 150, on the right 660 -
        // 10 = 650.
        tail.lineTo(x1 + side * -10, 44);
        tail.lineTo(x1, 62);
        tail.lineTo(x0, 62);
        tail.closeSubpath();
        p.setPen(Line(edge.darker(115), 1.5));
        p.setBrush(QColor(246, 222, 170));
        p.drawPath(tail);
    }
    QRectF body(162, 12, 476, 58);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 100, 30, 40));
    p.drawRoundedRect(body.translated(2, 3), 16, 16);
    const QLinearGradient g = Linear(body.topLeft(), body.bottomLeft(),
                                     {{0, cream.lighter(103)}, {1, QColor(252, 236, 198)}});
    p.setPen(Line(edge, 2));
    p.setBrush(g);
    p.drawRoundedRect(body, 16, 16);
    QPen stitch(QColor(214, 168, 96, 170), 1.2, Qt::DashLine);
    p.setPen(stitch);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(5, 5, -5, -5), 12, 12);
}

// The objects that belong to the six large buttons, drawn where the buttons lie.
void HelpBear(QPainter& p) {
    // Only the head is drawn, before Frame, so the frame's top rail (from y 75) covers the lower
    // part of the head (which reaches y 88).
    Bear(p, QPointF(52, 58), 30, BrownBear(), kHeadOnly);
}
void HelpBearFront(QPainter& p) {
    // Drawn after Frame, the paws at y 79 lie over the top rail, as if gripping it.
    Paw(p, QPointF(28, 79), 30, BrownBear());
    Paw(p, QPointF(76, 79), 30, BrownBear());
    // A speech balloon with a question mark.
    QPainterPath balloon;
    balloon.addEllipse(QPointF(108, 30), 21, 19);
    QPainterPath tail;
    tail.moveTo(92, 40);
    tail.lineTo(80, 54);
    tail.lineTo(100, 46);
    tail.closeSubpath();
    // Uniting the tail with the ellipse gives one outline around both, with no line across the
    // join.
    balloon = balloon.united(tail);
    p.setPen(Line(QColor(40, 90, 170), 2));
    p.setBrush(QColor(240, 248, 255));
    p.drawPath(balloon);
    OutlinedText(p, QRectF(88, 10, 40, 40), QStringLiteral("?"), RoundFont(28),
                 QColor(40, 120, 230), QColor(255, 255, 255), 0);
}

void AboutBear(QPainter& p) {
    Bear(p, QPointF(750, 58), 30, HoneyBear(), kHeadOnly);
}
void AboutBearFront(QPainter& p) {
    Paw(p, QPointF(726, 79), 30, HoneyBear());
    Paw(p, QPointF(774, 79), 30, HoneyBear());
    // A glowing light bulb: a bright idea.
    LightBulb(p, QPointF(704, 32), 1);
}

void TestBear(QPainter& p) {
    // The left arm at 115 degrees is turned out and up to hold the magnifier; the returned left
    // paw is where the handle starts.
    const BearPose pose{115, 20};
    const BearPaws paws = Bear(p, QPointF(768, 532), 20, HoneyBear(), pose);
    // A magnifying glass held up to the left.
    const QPointF lens(740, 516);
    p.setPen(Line(QColor(120, 70, 30), 4));
    p.drawLine(paws.left, lens + QPointF(7, 7));
    const QRadialGradient g =
        Radial(lens + QPointF(-3, -3), 12,
               {{0, QColor(240, 252, 255, 235)}, {1, QColor(150, 210, 240, 220)}});
    p.setPen(Line(QColor(60, 60, 80), 3));
    p.setBrush(g);
    p.drawEllipse(lens, 10, 10);
    p.setPen(Line(QColor(255, 255, 255, 230), 1.6));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree: a 70-degree highlight starting at 100 degrees, on the
    // lens's upper left.
    p.drawArc(QRectF(lens.x() - 6, lens.y() - 6, 12, 12), 100 * 16, 70 * 16);
    // The paw is painted last so it lies over the handle's end.
    Paw(p, paws.left, 20, HoneyBear());
}

void RelearnBear(QPainter& p) {
    // Sitting with both arms at 55 degrees; the returned paws go unused, as the paws are drawn at
    // the book's edges instead.
    const BearPose pose{55, 55, true};
    const BearPaws paws = Bear(p, QPointF(268, 530), 23, CreamBear(), pose);
    // An open book held in front.
    const QRectF book(238, 554, 60, 30);
    p.setPen(Line(QColor(140, 30, 30), 1.6));
    p.setBrush(QColor(210, 60, 50));
    QPainterPath cover;
    cover.moveTo(book.left() - 3, book.top() + 4);
    cover.lineTo(book.center().x(), book.top() + 8);
    cover.lineTo(book.right() + 3, book.top() + 4);
    cover.lineTo(book.right() + 3, book.bottom() + 3);
    cover.lineTo(book.center().x(), book.bottom() + 6);
    cover.lineTo(book.left() - 3, book.bottom() + 3);
    cover.closeSubpath();
    p.drawPath(cover);
    p.setPen(Line(QColor(150, 120, 80), 1));
    p.setBrush(QColor(255, 252, 238));
    for (int side : {-1, 1}) {
        QPainterPath page;
        const double cx = book.center().x();
        const double ox = cx + side * 30;
        page.moveTo(cx, book.top() + 6);
        page.quadTo(cx + side * 14, book.top() - 2, ox, book.top() + 2);
        page.lineTo(ox, book.bottom());
        page.quadTo(cx + side * 14, book.bottom() - 4, cx, book.bottom() + 3);
        page.closeSubpath();
        p.drawPath(page);
    }
    p.setPen(QColor(60, 40, 30));
    p.setFont(KaiFont(11));
    // The newline in each string stacks its two characters in the 24x22 box.
    p.drawText(QRectF(book.left() + 4, book.top() + 5, 24, 22), Qt::AlignCenter,
               QStringLiteral("人\n口"));
    p.drawText(QRectF(book.center().x() + 3, book.top() + 5, 24, 22), Qt::AlignCenter,
               QStringLiteral("大\n小"));
    Paw(p, QPointF(book.left() - 2, book.center().y() + 4), 23, CreamBear());
    Paw(p, QPointF(book.right() + 2, book.center().y() + 4), 23, CreamBear());
    (void)paws;
}

void LeaveBear(QPainter& p) {
    // The right arm at 150 degrees is raised for the wave; the arcs from 0 to 80 degrees lie to
    // its upper right.
    const BearPose pose{25, 150};
    Bear(p, QPointF(44, 530), 21, BrownBear(), pose);
    // Motion lines of the wave.
    p.setPen(Line(QColor(90, 140, 60), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(62, 516, 20, 20), 0, 80 * 16);
    p.drawArc(QRectF(58, 512, 28, 28), 0, 80 * 16);
    // A little travel bag.
    const QRectF bag(70, 570, 22, 18);
    p.setPen(Line(QColor(100, 50, 20), 1.6));
    p.setBrush(QColor(230, 110, 60));
    p.drawRoundedRect(bag, 4, 4);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(bag.left() + 5, bag.top() - 6, 12, 12), 0, 180 * 16);
    p.setPen(Line(QColor(255, 220, 150), 1.5));
    p.drawLine(QPointF(bag.left() + 3, bag.top() + 7), QPointF(bag.right() - 3, bag.top() + 7));
}

// Lies inside the pinyin button's rect (446, 536, 128x56), 8 pixels in from its left and 6 from
// its top.
const QRectF kPinyinBoard(454, 542, 112, 38);

// The face of the pinyin sign: wood, rim and nails, with the three tone letters or blank.
void PinyinBoardFace(QPainter& p, bool letters) {
    const QRectF board = kPinyinBoard;
    Wood(p, board, 7, QColor(222, 170, 110), 31, false);
    p.setPen(Line(QColor(110, 64, 28), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(board, 7, 7);
    Nail(p, QPointF(board.left() + 6, board.center().y()), 2);
    Nail(p, QPointF(board.right() - 6, board.center().y()), 2);
    if (!letters)
        return;
    const QString text[] = {QStringLiteral("ā"), QStringLiteral("ó"), QStringLiteral("ě")};
    const QColor colours[] = {QColor(230, 60, 60), QColor(40, 130, 230), QColor(40, 160, 60)};
    // Three boxes 26 wide at x 468, 498 and 528, spread across the board's 454 to 566.
    for (int i = 0; i < 3; ++i)
        OutlinedText(p, QRectF(468 + i * 30, 542, 26, 38), text[i], RoundFont(24), colours[i],
                     QColor(255, 250, 235), 1.8);
}

void PinyinSign(QPainter& p) {
    // The posts (y 570 to 598) are drawn before the board (y 542 to 580), which covers their tops.
    for (double x : {476.0, 544.0}) {
        p.setPen(Line(QColor(96, 56, 26), 1.5));
        p.setBrush(QColor(160, 104, 56));
        p.drawRect(QRectF(x - 3, 570, 6, 28));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 90, 20, 50));
    p.drawRoundedRect(kPinyinBoard.translated(2, 3), 7, 7);
    PinyinBoardFace(p, true);
}

// The quiet places of the bottom and top strips: buttons' objects, test controls, the frame.
std::vector<QRectF> QuietCanvas() {
    // Sprinkle puts no tufts or flowers here: the frame with a 3-pixel margin, the banner, most
    // button rects and other reserved places, so scattered details do not clutter them.
    return {kFrame.adjusted(-3, -3, 3, 3), QRectF(618, 484, 104, 116), QRectF(660, 0, 24, 22),
            QRectF(0, 0, 136, 96),         QRectF(664, 0, 136, 96),    QRectF(720, 488, 80, 112),
            QRectF(446, 536, 128, 64),     QRectF(200, 496, 136, 104), QRectF(0, 488, 96, 112),
            QRectF(136, 0, 528, 76)};
}

// The order matters: meadow and sprinkles, peeking heads, frame and banner over them, fixed
// flowers, then the front pieces last. The fixed seeds make CanvasBackground's meadow the same as
// the scene's.
QImage Canvas(bool objects) {
    QImage img = NewImage(800, 600, Qt::white);
    QPainter p(&img);
    Smooth(p);
    Meadow(p, 800, 600, 500, 7);
    // The bottom and top strips take different seeds (21, 22), so their scatterings differ.
    Sprinkle(p, QRectF(0, 484, 800, 116), QuietCanvas(), 70, 26, 21);
    Sprinkle(p, QRectF(0, 0, 800, 76), QuietCanvas(), 10, 4, 22);
    if (objects) {
        // Bears peeking over the frame: their bodies are hidden behind it.
        HelpBear(p);
        AboutBear(p);
    }
    Frame(p);
    Banner(p);
    // Little bunches of flowers in the gaps between the buttons.
    const struct {
        double x, y, r;
        int colour;
    } bunch[] = {{118, 574, 6, 0}, {133, 584, 5.5, 1}, {108, 588, 5, 3}, {168, 590, 5, 2},
                 {352, 582, 6, 2}, {366, 592, 5, 0},   {432, 588, 5, 5}, {588, 578, 6, 4},
                 {604, 590, 5, 5}, {186, 560, 4.5, 3}};
    for (const auto& f : bunch) {
        GrassTuft(p, QPointF(f.x, f.y + f.r * 2.6), 9, QColor(90, 166, 64));
        p.setPen(QPen(QColor(80, 150, 60), 1.3));
        p.drawLine(QPointF(f.x, f.y), QPointF(f.x, f.y + f.r * 2.4));
        Flower(p, QPointF(f.x, f.y), f.r, FlowerColour(f.colour));
    }
    Mushroom(p, QPointF(392, 594), 20);
    Mushroom(p, QPointF(412, 597), 12);
    Butterfly(p, QPointF(150, 522), 9, QColor(255, 170, 210));
    Butterfly(p, QPointF(600, 548), 7, QColor(170, 200, 255));
    if (objects) {
        HelpBearFront(p);
        AboutBearFront(p);
        TestBear(p);
        RelearnBear(p);
        LeaveBear(p);
        PinyinSign(p);
    }
    return img;
}

struct ButtonInfo {
    const char* name;
    QRect rect;
    const char* label;
};

// Each rect is where that button's pictures are cut from the scene; the label is what WithLabel
// writes on hover, with "\n" splitting it into two lines.
const ButtonInfo kButtons[] = {
    {"help", QRect(0, 0, 136, 96), "帮助"},
    {"about", QRect(664, 0, 136, 96), "关于"},
    {"test", QRect(720, 488, 80, 112), "水平\n测试"},
    {"pinyin", QRect(446, 536, 128, 56), "开关拼音"},
    {"relearn", QRect(200, 496, 136, 104), "重新学习"},
    {"leave", QRect(0, 488, 96, 112), "退出\n系统"},
    {"minimise", QRect(664, 2, 16, 16), ""},
    // Not in the scene: the meadow shows through where a parent has switched it off.
    {"review", QRect(340, 496, 104, 104), "今日复习"},
};

// A linear search by name; null for an unknown name, which MainButtonRect turns into an empty
// QRect and MainButtonPicture into a null image.
const ButtonInfo* FindButton(const QString& name) {
    for (const ButtonInfo& b : kButtons)
        if (name == QLatin1String(b.name))
            return &b;
    return nullptr;
}

// The button's name in red brush letters over its picture.
QImage WithLabel(const QImage& base, const QString& name, const QString& label) {
    // Painting on img detaches it from base, so the caller's crop stays as it was.
    QImage img = base;
    QPainter p(&img);
    Smooth(p);
    const QColor red(226, 28, 28), outline(255, 252, 240), shadow(60, 30, 0, 90);
    const QStringList lines = label.split(QLatin1Char('\n'));
    // The two-line labels (test and leave): for leave, 112 high, the rows lie at 54 to 84 and 81
    // to 111.
    if (lines.size() == 2) {
        // Two lines over the lower half of a tall button, leaving the bear's face free.
        const double w = img.width(), h = img.height();
        OutlinedText(p, QRectF(0, h - 58, w, 30), lines[0], KaiFont(26), red, outline, 2.6, shadow);
        OutlinedText(p, QRectF(0, h - 31, w, 30), lines[1], KaiFont(26), red, outline, 2.6, shadow);
    } else if (name == QLatin1String("pinyin")) {
        // The sign is wiped clean and the label written on it.
        p.save();
        // Shifting by the button's top-left puts the scene coordinates of kPinyinBoard at (8, 6)
        // in the crop, exactly over the sign.
        p.translate(-MainButtonRect(name).topLeft());
        PinyinBoardFace(p, false);
        p.restore();
        const QRectF board = kPinyinBoard.translated(-MainButtonRect(name).topLeft());
        OutlinedText(p, board.adjusted(8, 0, -8, 0), lines[0], KaiFont(24), red, outline, 2.2,
                     shadow);
    } else {
        // Single-line labels: a fixed area per button, the whole picture for any other, in
        // 30-pixel letters except review's 25.
        QRectF area(0, 0, img.width(), img.height());
        const int size = 30;
        if (name == QLatin1String("help"))
            area = QRectF(56, 50, 80, 40);
        else if (name == QLatin1String("about"))
            area = QRectF(18, 50, 80, 40);
        else if (name == QLatin1String("relearn"))
            area = QRectF(0, 2, img.width(), 36);
        else if (name == QLatin1String("review"))
            area = QRectF(0, 0, img.width(), 34);
        OutlinedText(p, area, lines[0], KaiFont(name == QLatin1String("review") ? 25 : size), red,
                     outline, 2.6, shadow);
    }
    return img;
}

QImage Pressed(const QImage& base) {
    // Two shaded copies: the darker one at (0, 0) is covered except along the top 2 and left 1
    // pixels, where it shows as a shadow of the lighter copy pushed down to (1, 2).
    QImage img = NewImage(base.width(), base.height());
    QPainter p(&img);
    p.drawImage(0, 0, Shade(base, 0.72));
    p.drawImage(1, 2, Shade(base, 0.86));
    return img;
}

QImage MinimiseSymbol(const QImage& ground, const QString& state) {
    QImage img = ground;
    QPainter p(&img);
    Smooth(p);
    const bool pressed = state == QLatin1String("pressed");
    const bool hover = state == QLatin1String("hover");
    // When pressed, the symbol moves half a pixel right and one down, as if pushed in.
    const QPointF c = pressed ? QPointF(8.5, 9) : QPointF(8, 8);
    QRadialGradient g(c + QPointF(-2, -2.5), 9);
    if (hover) {
        g.setColorAt(0, QColor(255, 240, 150));
        g.setColorAt(1, QColor(245, 140, 30));
    } else if (pressed) {
        g.setColorAt(0, QColor(120, 180, 90));
        g.setColorAt(1, QColor(40, 110, 30));
    } else {
        g.setColorAt(0, QColor(180, 240, 140));
        g.setColorAt(1, QColor(60, 150, 50));
    }
    p.setPen(Line(QColor(40, 70, 20), 1.2));
    p.setBrush(g);
    p.drawEllipse(c, 6.8, 6.8);
    p.setPen(Line(Qt::white, 2.2));
    p.drawLine(c + QPointF(-3.2, 1.5), c + QPointF(3.2, 1.5));
    return img;
}

} // namespace

QImage TilePicture() {
    QImage img = NewImage(30, 30, QColor(176, 88, 22));
    QPainter p(&img);
    Smooth(p);
    // Basket weave: each 15x15 quarter holds three strands, turning a quarter turn from its
    // neighbours, so the picture repeats without a seam.
    for (int q = 0; q < 4; ++q) {
        // Quarters 0 and 3 (top-left, bottom-right) run across and 1 and 2 run down; strands are
        // 3.8 wide on a 5-pixel pitch, so the brown ground shows between them.
        const int ox = (q % 2) * 15, oy = (q / 2) * 15;
        const bool horizontal = (q == 0 || q == 3);
        for (int s = 0; s < 3; ++s) {
            QRectF strand = horizontal ? QRectF(ox + 0.6, oy + s * 5 + 0.6, 13.8, 3.8)
                                       : QRectF(ox + s * 5 + 0.6, oy + 0.6, 3.8, 13.8);
            QLinearGradient g(strand.topLeft(),
                              horizontal ? strand.bottomLeft() : strand.topRight());
            // The middle strand is a little lighter than the outer two.
            const QColor base = s == 1 ? QColor(246, 160, 62) : QColor(240, 148, 50);
            g.setColorAt(0, base.lighter(118));
            g.setColorAt(0.5, base);
            g.setColorAt(1, base.darker(125));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRoundedRect(strand, 1.6, 1.6);
        }
    }
    return img;
}

QImage CanvasPicture() {
    // The scene is painted once: the canvas and every main button's picture are cut from it.
    static const QImage scene = Canvas(true);
    return scene;
}
QImage CanvasBackground() {
    // Painted again on every call, and without the button objects.
    return Canvas(false);
}

QRect MainButtonRect(const QString& button) {
    const ButtonInfo* b = FindButton(button);
    return b ? b->rect : QRect();
}

QImage MainButtonPicture(const QString& button, const QString& state) {
    const ButtonInfo* b = FindButton(button);
    if (!b)
        return QImage();
    // Every state starts from the button's rect cut from the shared scene.
    QImage crop = Crop(CanvasPicture(), b->rect);
    if (button == QLatin1String("review")) {
        QPainter p(&crop);
        Smooth(p);
        p.translate(-b->rect.topLeft());
        // The review object is drawn in scene coordinates in the rect (340, 526, 104x68), leaving
        // the top 30 pixels for the hover label.
        ReviewObject(p, QRectF(b->rect).adjusted(0, 30, 0, -6));
    }
    if (button == QLatin1String("minimise")) {
        // minimise has no disabled or labelled pictures: any other state gives a null image.
        if (state == QLatin1String("normal") || state == QLatin1String("hover") ||
            state == QLatin1String("pressed"))
            return MinimiseSymbol(crop, state);
        return QImage();
    }
    if (state == QLatin1String("normal"))
        return crop;
    if (state == QLatin1String("hover"))
        return WithLabel(crop, button, QString::fromUtf8(b->label));
    if (state == QLatin1String("pressed"))
        return Pressed(crop);
    if (state == QLatin1String("disabled"))
        return Faded(crop, 0.75, 0.35);
    // The pinyin switch's two extra hover pictures carry different labels; every other
    // button-and-state pair not handled above gives a null image.
    if (button == QLatin1String("pinyin") && state == QLatin1String("hover_shown"))
        return WithLabel(crop, button, QStringLiteral("隐藏拼音"));
    if (button == QLatin1String("pinyin") && state == QLatin1String("hover_hidden"))
        return WithLabel(crop, button, QStringLiteral("显示拼音"));
    return QImage();
}

} // namespace kivola::art
