// The family's pictures: the animals of the children's picker, the parent's lock, the rest
// after the day's time and the rest for the eyes.

#include "assets/FamilyArt.h"

#include "assets/ArtKit.h"

#include <QPainterPath>

#include <cmath>

namespace kivola::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// apart and high are fractions of r. For r = 26, apart 0.34 and high 0.08 place each pupil 8.84 px
// to the side and 2.08 px above c. The white glint is drawn after the pupil, offset up and to the
// left.
void Eyes(QPainter& p, QPointF c, double r, double apart, double high) {
    for (int side : {-1, 1}) {
        const QPointF e = c + QPointF(side * r * apart, -r * high);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 26, 18));
        p.drawEllipse(e, r * 0.11, r * 0.13);
        p.setBrush(Qt::white);
        p.drawEllipse(e + QPointF(-r * 0.035, -r * 0.05), r * 0.04, r * 0.045);
    }
}

// Translucent pink ovals at ±0.6r across and 0.3r below c.
void Cheeks(QPainter& p, QPointF c, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 120, 100));
    for (int side : {-1, 1})
        p.drawEllipse(c + QPointF(side * r * 0.6, r * 0.3), r * 0.16, r * 0.1);
}

// Two quadratic curves run from -0.18r and +0.18r and meet 0.15r below the nose, sagging toward
// 0.27r, which gives a "w" shape. The pen never goes below 0.8 px, so small badges keep a visible
// line.
void Smile(QPainter& p, QPointF nose, double r, const QColor& ink) {
    QPainterPath smile;
    smile.moveTo(nose + QPointF(-r * 0.18, r * 0.14));
    smile.quadTo(nose + QPointF(-r * 0.09, r * 0.27), nose + QPointF(0, r * 0.15));
    smile.quadTo(nose + QPointF(r * 0.09, r * 0.27), nose + QPointF(r * 0.18, r * 0.14));
    p.setPen(Line(ink, std::max(0.8, r * 0.05)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
}

// The radial highlight sits up and to the left of the centre, and the outline is never thinner
// than 1 px.
void Head(QPainter& p, QPointF c, double rx, double ry, const QColor& fur, const QColor& line) {
    p.setPen(Line(line, std::max(1.0, rx * 0.06)));
    p.setBrush(Radial(c + QPointF(-rx * 0.35, -ry * 0.45), rx * 1.5,
                      {{0, fur.lighter(115)}, {1, fur.darker(106)}}));
    p.drawEllipse(c, rx, ry);
}

// The ears are drawn first so the head, shifted down 0.12r, covers their bases. Each ear is moved
// to (±0.38r, -0.95r) and tilted by side × 12° under its own save and restore.
void Rabbit(QPainter& p, QPointF c, double r) {
    const QColor fur(250, 248, 244), line(150, 120, 120), pink(255, 182, 196);
    for (int side : {-1, 1}) {
        p.save();
        p.translate(c + QPointF(side * r * 0.38, -r * 0.95));
        p.rotate(side * 12);
        p.setPen(Line(line, r * 0.06));
        p.setBrush(fur);
        p.drawEllipse(QPointF(0, 0), r * 0.24, r * 0.62);
        p.setPen(Qt::NoPen);
        p.setBrush(pink);
        p.drawEllipse(QPointF(0, r * 0.04), r * 0.12, r * 0.46);
        p.restore();
    }
    Head(p, c + QPointF(0, r * 0.12), r * 0.9, r * 0.8, fur, line);
    Cheeks(p, c + QPointF(0, r * 0.12), r);
    Eyes(p, c + QPointF(0, r * 0.12), r, 0.34, 0.08);
    const QPointF nose = c + QPointF(0, r * 0.32);
    p.setPen(Qt::NoPen);
    p.setBrush(pink.darker(120));
    p.drawEllipse(nose, r * 0.1, r * 0.07);
    Smile(p, nose, r, line.darker(130));
}

// The triangular ears go in before the head, so the head hides their lower edges.
void Cat(QPainter& p, QPointF c, double r) {
    const QColor fur(246, 166, 80), line(130, 70, 20), light(255, 236, 200);
    for (int side : {-1, 1}) {
        QPainterPath ear;
        ear.moveTo(c + QPointF(side * r * 0.86, -r * 0.2));
        ear.lineTo(c + QPointF(side * r * 0.78, -r * 1.02));
        ear.lineTo(c + QPointF(side * r * 0.2, -r * 0.7));
        ear.closeSubpath();
        p.setPen(Line(line, r * 0.06));
        p.setBrush(fur);
        p.drawPath(ear);
    }
    Head(p, c, r * 0.95, r * 0.85, fur, line);
    // Stripes on the forehead.
    p.setPen(Line(fur.darker(130), r * 0.07));
    // Three stripes at i × 0.16r across narrow slightly as they go down, to i × 0.12r.
    for (int i = -1; i <= 1; ++i)
        p.drawLine(c + QPointF(i * r * 0.16, -r * 0.8), c + QPointF(i * r * 0.12, -r * 0.56));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(c + QPointF(0, r * 0.36), r * 0.42, r * 0.3);
    Cheeks(p, c, r);
    Eyes(p, c, r, 0.36, 0.08);
    const QPointF nose = c + QPointF(0, r * 0.22);
    p.setBrush(QColor(230, 110, 120));
    p.drawEllipse(nose, r * 0.09, r * 0.06);
    Smile(p, nose, r, line);
    // Two whiskers per side start at (±0.45r, 0.3r) and end at ±1.05r, at heights 0.18r and 0.38r.
    p.setPen(Line(line, r * 0.025));
    for (int side : {-1, 1})
        for (int k : {-1, 1})
            p.drawLine(c + QPointF(side * r * 0.45, r * 0.3),
                       c + QPointF(side * r * 1.05, r * (0.28 + k * 0.1)));
}

// The black ears are drawn first so the white head covers their inner halves.
void Panda(QPainter& p, QPointF c, double r) {
    const QColor black(40, 40, 46), white(252, 252, 250);
    for (int side : {-1, 1}) {
        p.setPen(Line(black, r * 0.06));
        p.setBrush(black);
        p.drawEllipse(c + QPointF(side * r * 0.68, -r * 0.66), r * 0.32, r * 0.32);
    }
    Head(p, c, r, r * 0.92, white, QColor(90, 90, 96));
    p.setPen(Qt::NoPen);
    p.setBrush(black);
    // Each patch is turned by side × -30°, so the two slant in opposite directions around the eyes
    // that are drawn next.
    for (int side : {-1, 1}) {
        p.save();
        p.translate(c + QPointF(side * r * 0.36, -r * 0.04));
        p.rotate(side * -30);
        p.drawEllipse(QPointF(0, 0), r * 0.2, r * 0.27);
        p.restore();
    }
    for (int side : {-1, 1}) {
        const QPointF e = c + QPointF(side * r * 0.36, -r * 0.06);
        p.setBrush(Qt::white);
        p.drawEllipse(e, r * 0.08, r * 0.09);
        p.setBrush(black);
        // The pupil sits 0.01r below the white's centre.
        p.drawEllipse(e + QPointF(0, r * 0.01), r * 0.05, r * 0.06);
    }
    Cheeks(p, c, r);
    const QPointF nose = c + QPointF(0, r * 0.24);
    p.setBrush(black);
    p.drawEllipse(nose, r * 0.13, r * 0.09);
    Smile(p, nose, r, black);
}

// Three feathers are turned -25°, 0° and 25° at x = -0.12r, 0 and 0.12r. They are drawn before the
// head, so only their tops show.
void Chick(QPainter& p, QPointF c, double r) {
    const QColor fur(255, 216, 60), line(190, 130, 10);
    // A tuft on top.
    p.setPen(Line(line, r * 0.06));
    p.setBrush(fur);
    for (int i = -1; i <= 1; ++i) {
        p.save();
        p.translate(c + QPointF(i * r * 0.12, -r * 0.9));
        p.rotate(i * 25);
        p.drawEllipse(QPointF(0, -r * 0.1), r * 0.08, r * 0.2);
        p.restore();
    }
    Head(p, c, r * 0.95, r * 0.92, fur, line);
    Cheeks(p, c, r);
    Eyes(p, c, r, 0.34, 0.14);
    // Two quadratics between (±0.18r, 0.12r) form a lens: the top curve bends up toward 0.02r and
    // the bottom one bulges down toward 0.36r.
    QPainterPath beak;
    beak.moveTo(c + QPointF(-r * 0.18, r * 0.12));
    beak.quadTo(c + QPointF(0, r * 0.02), c + QPointF(r * 0.18, r * 0.12));
    beak.quadTo(c + QPointF(0, r * 0.36), c + QPointF(-r * 0.18, r * 0.12));
    p.setPen(Line(QColor(200, 90, 10), r * 0.04));
    p.setBrush(QColor(250, 140, 30));
    p.drawPath(beak);
}

void Monkey(QPainter& p, QPointF c, double r) {
    const QColor fur(150, 96, 56), line(80, 46, 20), face(246, 214, 170);
    // The ears sit at ±0.95r, beyond the head's 0.88r half-width, so they stick out at the sides.
    // Each has a pale inner disc.
    for (int side : {-1, 1}) {
        p.setPen(Line(line, r * 0.06));
        p.setBrush(fur);
        p.drawEllipse(c + QPointF(side * r * 0.95, r * 0.02), r * 0.28, r * 0.3);
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawEllipse(c + QPointF(side * r * 0.95, r * 0.02), r * 0.16, r * 0.18);
    }
    Head(p, c, r * 0.88, r * 0.9, fur, line);
    QPainterPath mask;
    mask.addEllipse(c + QPointF(-r * 0.3, -r * 0.12), r * 0.34, r * 0.36);
    mask.addEllipse(c + QPointF(r * 0.3, -r * 0.12), r * 0.34, r * 0.36);
    mask.addEllipse(c + QPointF(0, r * 0.34), r * 0.56, r * 0.4);
    // The two eye discs and the muzzle overlap. With winding fill, simplified() merges them into
    // one outline with no inner edges.
    mask.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawPath(mask.simplified());
    Cheeks(p, c + QPointF(0, r * 0.06), r);
    Eyes(p, c, r, 0.28, 0.1);
    const QPointF nose = c + QPointF(0, r * 0.22);
    p.setBrush(line);
    p.drawEllipse(nose + QPointF(-r * 0.05, 0), r * 0.03, r * 0.025);
    p.drawEllipse(nose + QPointF(r * 0.05, 0), r * 0.03, r * 0.025);
    // The smile is drawn with r scaled by 1.3, so it is wider and thicker than on the other
    // animals.
    Smile(p, nose + QPointF(0, r * 0.04), r * 1.3, line);
}

// This table is indexed by the wrapped animal number, so it needs at least kAnimalPictures
// entries.
const QColor kBadgeRings[] = {QColor(230, 150, 60),  QColor(240, 140, 180), QColor(250, 180, 60),
                              QColor(110, 180, 110), QColor(250, 200, 40),  QColor(170, 120, 80)};

// A bear lying on its belly asleep, its head at head, radius r.
void SleepingBear(QPainter& p, QPointF head, double r) {
    // save and restore wrap the whole drawing, so the pens and brushes set here do not leak to the
    // caller.
    const BearLook look = BrownBear();
    p.save();
    p.setPen(Line(look.line, r * 0.07));
    p.setBrush(Radial(head + QPointF(r * 1.4, 0), r * 2.2,
                      {{0, look.fur.lighter(112)}, {1, look.fur.darker(110)}}));
    // The body oval lies to the right of the head, centred 1.55r right and 0.45r down, so the bear
    // lies stretched out sideways.
    p.drawEllipse(head + QPointF(r * 1.55, r * 0.45), r * 1.7, r * 0.85);
    // Paws under the chin.
    Paw(p, head + QPointF(-r * 0.55, r * 0.85), r * 1.2, look);
    Paw(p, head + QPointF(r * 0.45, r * 0.9), r * 1.2, look);
    BearHead(p, head, r, look);
    // Closed eyes over the open ones.
    for (int side : {-1, 1}) {
        // A fur-coloured oval 0.15r × 0.17r is painted at each eye spot, then a downward-curving
        // lid line is drawn over it.
        const QPointF e = head + QPointF(side * r * 0.36, -r * 0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(look.fur);
        p.drawEllipse(e, r * 0.15, r * 0.17);
        QPainterPath lid;
        lid.moveTo(e + QPointF(-r * 0.14, -r * 0.02));
        lid.quadTo(e + QPointF(0, r * 0.12), e + QPointF(r * 0.14, -r * 0.02));
        p.setPen(Line(QColor(40, 26, 18), r * 0.06));
        p.setBrush(Qt::NoBrush);
        p.drawPath(lid);
    }
    // A night cap.
    QPainterPath cap;
    // The cap is three quadratic curves: up over the head to a tip at (1.2r, -1.25r), back to the
    // right brim, then along the brow to the start. The pompom at (1.25r, -1.22r) sits on that
    // tip.
    cap.moveTo(head + QPointF(-r * 0.8, -r * 0.55));
    cap.quadTo(head + QPointF(-r * 0.1, -r * 1.6), head + QPointF(r * 1.2, -r * 1.25));
    cap.quadTo(head + QPointF(r * 0.5, -r * 0.95), head + QPointF(r * 0.8, -r * 0.55));
    cap.quadTo(head + QPointF(0, -r * 0.9), head + QPointF(-r * 0.8, -r * 0.55));
    p.setPen(Line(QColor(40, 60, 140), r * 0.06));
    p.setBrush(QColor(90, 120, 220));
    p.drawPath(cap);
    p.setPen(Line(QColor(200, 200, 220), r * 0.05));
    p.setBrush(Qt::white);
    p.drawEllipse(head + QPointF(r * 1.25, -r * 1.22), r * 0.17, r * 0.17);
    p.restore();
}

} // namespace

QImage AnimalPicture(int animal, int size, bool hover) {
    QImage img = NewImage(size, size);
    QPainter p(&img);
    Smooth(p);
    // Everything is laid out in a 100-unit square scaled by s. For size 80, s = 0.8, the centre is
    // (40, 40) and the badge radius is 35.2.
    const double s = size / 100.0;
    const QPointF c(50 * s, 50 * s);
    const QColor ring =
        kBadgeRings[((animal % kAnimalPictures) + kAnimalPictures) % kAnimalPictures];
    if (hover) {
        // The hover glow is painted before the disc, so only its part beyond the badge's edge
        // shows.
        Glow(p, c, 50 * s, {{0.75, QColor(255, 250, 170, 230)}, {1, QColor(255, 250, 170, 0)}});
    }
    p.setPen(Line(ring.darker(125), 3 * s));
    p.setBrush(Radial(c + QPointF(-12 * s, -14 * s), 60 * s,
                      {{0, QColor(255, 254, 244)}, {1, Mix(QColor(255, 246, 220), ring, 0.25)}}));
    p.drawEllipse(c, 44 * s, 44 * s);
    // A pale ring at radius 39 sits just inside the darker border at 44.
    p.setPen(Line(Mix(ring, Qt::white, 0.5), 4 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 39 * s, 39 * s);
    QPainterPath inside;
    inside.addEllipse(c, 42 * s, 42 * s);
    // Clipping to radius 42 keeps ears and tufts inside the badge. The clip stays on until the
    // painter is destroyed at return.
    p.setClipPath(inside);
    const double r = 26 * s;
    const QPointF face = c + QPointF(0, 6 * s);
    // Cases 0 to 4 are fixed animals; default draws the monkey, so any wrapped index from 5 upward
    // becomes a monkey.
    switch (((animal % kAnimalPictures) + kAnimalPictures) % kAnimalPictures) {
    case 0:
        BearHead(p, face, r, BrownBear());
        break;
    case 1:
        Rabbit(p, face + QPointF(0, 4 * s), r);
        break;
    case 2:
        Cat(p, face, r);
        break;
    case 3:
        Panda(p, face, r);
        break;
    case 4:
        Chick(p, face, r);
        break;
    default:
        Monkey(p, face, r);
        break;
    }
    return img;
}

// This rect is shared by LockPicture's meadow clearing and its paper card, keeping the two in
// step. The card spans 150 to 444 by 84 to 424 inside 460x440.
QRectF LockCardRect() {
    return QRectF(150, 84, 294, 340);
}

QImage LockPicture() {
    // The clearing is the card enlarged by 8 px on every side.
    QImage img = MeadowPicture(QSize(460, 440), 330, 77, QRectF(0, 330, 460, 110), 30, 12,
                               {LockCardRect().adjusted(-8, -8, 8, 8), QRectF(0, 0, 460, 80)});
    QPainter p(&img);
    Smooth(p);
    Clouds(p,
           {QPointF(40, 24), QPointF(64, 18), QPointF(88, 26), QPointF(380, 28), QPointF(404, 20),
            QPointF(428, 30)},
           18, 12, 150);
    Title(p, QRectF(0, 14, 460, 64), QStringLiteral("家长锁"), 46);
    // A bear holding a golden padlock.
    const BearPaws paws = Bear(p, QPointF(74, 214), 30, HoneyBear(), BearPose{-20, -20, true});
    // The padlock hangs 14 px below the midpoint between the two paws.
    const QPointF lock = (paws.left + paws.right) / 2 + QPointF(0, 14);
    p.setPen(Line(QColor(120, 110, 100), 5));
    p.setBrush(Qt::NoBrush);
    // The shackle is the top half of a 26x34 ellipse whose lower edge is the lock's centre line.
    p.drawArc(QRectF(lock.x() - 13, lock.y() - 34, 26, 34), 0, 180 * 16);
    p.setPen(Line(QColor(150, 100, 10), 2));
    p.setBrush(Linear(lock + QPointF(0, -16), lock + QPointF(0, 20),
                      {{0, QColor(255, 226, 100)}, {1, QColor(220, 160, 20)}}));
    p.drawRoundedRect(QRectF(lock.x() - 20, lock.y() - 18, 40, 34), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 70, 10));
    p.drawEllipse(lock + QPointF(0, -4), 4, 4);
    p.drawRect(QRectF(lock.x() - 1.5, lock.y() - 2, 3, 10));
    // The paws are repainted after the lock, so they appear to hold it from the front.
    for (QPointF at : {paws.left, paws.right})
        Paw(p, at, 30, HoneyBear());
    Butterfly(p, QPointF(40, 120), 8, QColor(255, 180, 220));
    Flower(p, QPointF(120, 396), 7, FlowerColour(2));
    // The card is painted last, to the right of the bear, which is centred at x = 74.
    PaperCard(p, LockCardRect());
    return img;
}

QImage PadKeyPicture(QSize size, const QString& caption, bool hover, bool pressed, bool enabled) {
    QImage img = NewImage(size.width(), size.height());
    QPainter p(&img);
    Smooth(p);
    // The key is inset 3 px at the sides, 2 px at the top and 4 px at the bottom, leaving room for
    // the shadow offset by (1, 3).
    const QRectF key(3, 2, size.width() - 6, size.height() - 6);
    // The corner radius is height / 2.5, capped at 14. For a 50 px image the key is 44 tall,
    // giving 17.6, so the radius becomes 14.
    const double round = std::min(14.0, key.height() / 2.5);
    QColor top(255, 236, 160), bottom(244, 190, 70);
    // Hover lightens and pressed darkens, and both are applied when both are set.
    if (hover) {
        top = top.lighter(108);
        bottom = bottom.lighter(110);
    }
    if (pressed) {
        top = top.darker(110);
        bottom = bottom.darker(112);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 80, 20, 60));
    p.drawRoundedRect(key.translated(1, 3), round, round);
    p.setPen(Line(QColor(170, 110, 30), 2));
    p.setBrush(Linear(key.topLeft(), key.bottomLeft(), {{0, top}, {1, bottom}}));
    // A pressed face moves 1 px down, toward its shadow.
    const QRectF face = key.translated(0, pressed ? 1 : 0);
    p.drawRoundedRect(face, round, round);
    const bool digit = caption.size() == 1 && caption.at(0).isDigit();
    // Each letter gets the smaller of 55% of the key height and 90% of the width shared among the
    // letters, with at least 12 px. For a 94x44 key with two letters, that is min(24, 42) = 24. An
    // empty caption counts as one letter, which avoids dividing by zero. A single digit uses
    // RoundFont(26) instead.
    const int letters = std::max(1, static_cast<int>(caption.size()));
    const int pixels = std::min(static_cast<int>(key.height() * 0.55),
                                static_cast<int>(key.width() * 0.9 / letters));
    OutlinedText(p, face, caption, digit ? RoundFont(26) : KaiFont(std::max(12, pixels)),
                 QColor(150, 60, 10), QColor(255, 252, 230), 2.5);
    // The painter must be ended before Faded reads img.
    p.end();
    return enabled ? img : Faded(img, 0.8, 0.3);
}

QImage RestPicture(QSize size) {
    QImage img = NewImage(size.width(), size.height());
    QPainter p(&img);
    Smooth(p);
    // Drawing happens in an 800x600 space, scaled separately on each axis to the requested size.
    const double sx = size.width() / 800.0, sy = size.height() / 600.0;
    p.scale(sx, sy);
    p.fillRect(
        QRectF(0, 0, 800, 600),
        Linear(QPointF(0, 0), QPointF(0, 600),
               {{0, QColor(30, 40, 100)}, {0.6, QColor(70, 90, 170)}, {1, QColor(90, 110, 180)}}));
    // A fixed seed makes the stars and tufts come out the same on every call. The tufts draw from
    // the same sequence after the stars, so changing the star count or the order of its Range
    // calls moves the tufts too.
    Rng rng(2711);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        // Stars are kept to y ≤ 330, above the hills, whose top is about 370.
        const QPointF star(rng.Range(0, 800), rng.Range(0, 330));
        const double r = rng.Range(0.8, 2.4);
        p.setBrush(QColor(255, 250, 200, static_cast<int>(rng.Range(120, 255))));
        p.drawEllipse(star, r, r);
    }
    // The moon with its glow.
    Glow(p, QPointF(650, 110), 90,
         {{0, QColor(255, 250, 200, 120)}, {1, QColor(255, 250, 200, 0)}});
    QPainterPath moon;
    moon.addEllipse(QPointF(650, 110), 46, 46);
    QPainterPath bite;
    bite.addEllipse(QPointF(672, 92), 42, 42);
    p.setBrush(QColor(255, 240, 160));
    // A crescent is made by subtracting a circle shifted up and to the right from the moon disc.
    p.drawPath(moon.subtracted(bite));
    // Hills in the night.
    QPainterPath hills;
    hills.moveTo(0, 430);
    hills.cubicTo(200, 370, 360, 400, 480, 420);
    hills.cubicTo(620, 440, 720, 390, 800, 400);
    hills.lineTo(800, 600);
    hills.lineTo(0, 600);
    hills.closeSubpath();
    p.setBrush(Linear(QPointF(0, 380), QPointF(0, 600),
                      {{0, QColor(70, 120, 80)}, {1, QColor(40, 80, 50)}}));
    p.drawPath(hills);
    for (int i = 0; i < 14; ++i)
        GrassTuft(p, QPointF(rng.Range(10, 790), rng.Range(450, 590)), rng.Range(8, 14),
                  QColor(60, 110, 60));
    SleepingBear(p, QPointF(300, 430), 46);
    // Z z z rising.
    int k = 0;
    // k grows with each Z, so the letters climb up and to the right at sizes 22, 30 and 38.
    for (const QPointF at : {QPointF(370, 340), QPointF(402, 300), QPointF(440, 252)}) {
        OutlinedText(p, QRectF(at - QPointF(30, 30), QSizeF(60, 60)), QStringLiteral("Z"),
                     RoundFont(22 + 8 * k), QColor(255, 250, 210), QColor(60, 70, 140), 2);
        ++k;
    }
    return img;
}

QImage EyeRestPicture(QSize size) {
    QImage img = NewImage(size.width(), size.height());
    QPainter p(&img);
    Smooth(p);
    p.scale(size.width() / 800.0, size.height() / 600.0);
    p.fillRect(QRectF(0, 0, 800, 600),
               Linear(QPointF(0, 0), QPointF(0, 400),
                      {{0, QColor(150, 205, 250)}, {1, QColor(225, 242, 255)}}));
    Clouds(p,
           {QPointF(120, 80), QPointF(150, 70), QPointF(180, 84), QPointF(560, 60),
            QPointF(600, 52), QPointF(640, 66)},
           30, 18, 200);
    // Far blue mountains with snow.
    p.setPen(Qt::NoPen);
    const QPointF peaks[] = {QPointF(420, 250), QPointF(560, 200), QPointF(690, 240)};
    for (const QPointF& peak : peaks) {
        QPainterPath m;
        // Each mountain is a triangle 340 wide with its base at y = 380, and a jagged snow cap
        // reaches 44 px below the peak.
        m.moveTo(peak.x() - 170, 380);
        m.lineTo(peak);
        m.lineTo(peak.x() + 170, 380);
        m.closeSubpath();
        p.setBrush(Linear(peak, QPointF(peak.x(), 380),
                          {{0, QColor(120, 140, 190)}, {1, QColor(170, 190, 220)}}));
        p.drawPath(m);
        QPainterPath snow;
        snow.moveTo(peak);
        snow.lineTo(peak.x() - 34, peak.y() + 40);
        snow.lineTo(peak.x() - 12, peak.y() + 32);
        snow.lineTo(peak.x(), peak.y() + 44);
        snow.lineTo(peak.x() + 14, peak.y() + 32);
        snow.lineTo(peak.x() + 34, peak.y() + 40);
        snow.closeSubpath();
        p.setBrush(QColor(250, 252, 255));
        p.drawPath(snow);
    }
    QImage meadow = MeadowPicture(QSize(800, 260), 40, 88, QRectF(0, 60, 800, 200), 40, 20,
                                  {QRectF(60, 0, 260, 260)});
    // The meadow strip is drawn from y = 340, below the mountain peaks and over their bases at
    // 380.
    p.drawImage(QPointF(0, 340), meadow);
    // A small tree far away, and a bird.
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(598, 352, 5, 18));
    p.setBrush(QColor(80, 150, 70));
    p.drawEllipse(QPointF(600, 346), 14, 14);
    p.setPen(Line(QColor(60, 60, 80), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath bird;
    bird.moveTo(500, 150);
    bird.quadTo(510, 140, 520, 150);
    bird.quadTo(530, 140, 540, 150);
    p.drawPath(bird);
    // The bear holds a paw over its eyes and looks far.
    const BearPaws paws = Bear(p, QPointF(190, 400), 52, BrownBear(), BearPose{150, 25, true});
    // The left paw is repainted after the bear, so it lies over the head as if shading the eyes.
    Paw(p, paws.left, 52, BrownBear());
    return img;
}

} // namespace kivola::art
