/*
 * Drawing kit for the program's painted pictures: pen and gradient helpers, fonts and outlined
 * text, and figures such as bears, flowers, crayons, bulbs, mushrooms, butterflies, wood and
 * nails. Each figure is painted with a QPainter at a given centre or base, most of them sized by
 * one scale value. Larger pieces build on smaller ones: Bear calls BearHead and Paw, Sprinkle
 * calls GrassTuft and Flower, and MeadowPicture runs Meadow and then Sprinkle on a new image.
 * Pieces with random placement take a seed for an Rng. Glow, LightBulb, Paw, Clouds, Meadow and
 * Sprinkle leave their last pen and brush set, so callers set their own afterwards.
 */
#include "assets/ArtKit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace kivola::art {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Six petal colours, reached through FlowerColour, which wraps any index into 0–5.
const QColor kFlowerColours[] = {QColor(255, 150, 190), QColor(255, 255, 255),
                                 QColor(180, 160, 255), QColor(255, 200, 90),
                                 QColor(255, 120, 120), QColor(140, 200, 255)};

// True when any of the rectangles contains the point; an empty list gives false.
bool InAny(const QPointF& pt, const std::vector<QRectF>& rects) {
    for (const QRectF& r : rects)
        if (r.contains(pt))
            return true;
    return false;
}
} // namespace

// Round joins and caps make thick strokes end in half discs. The bears' arms and the torch stick
// are drawn as single thick lines that rely on this.
QPen Line(const QColor& c, double w) {
    QPen pen(c, w);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Each stop is a (position, colour) pair, with position 0 at from and 1 at to.
QLinearGradient Linear(QPointF from, QPointF to, std::initializer_list<QGradientStop> stops) {
    QLinearGradient g(from, to);
    for (const QGradientStop& s : stops)
        g.setColorAt(s.first, s.second);
    return g;
}

QRadialGradient Radial(QPointF centre, double radius, std::initializer_list<QGradientStop> stops) {
    QRadialGradient g(centre, radius);
    for (const QGradientStop& s : stops)
        g.setColorAt(s.first, s.second);
    return g;
}

// The gradient is centred at c + shift, but the disc is always drawn at c. A discRadius of 0 or
// less uses r; for example, LightBulb's glow fills a disc of 22 s. The pen is left at NoPen.
void Glow(QPainter& p, QPointF c, double r, std::initializer_list<QGradientStop> stops,
          double discRadius, QPointF shift) {
    p.setPen(Qt::NoPen);
    p.setBrush(Radial(c + shift, r, stops));
    const double d = discRadius > 0 ? discRadius : r;
    p.drawEllipse(c, d, d);
}

// The image is premultiplied ARGB, filled with the given colour.
QImage NewImage(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// t = 0 gives a and t = 1 gives b, with each channel rounded. For example, halfway from black to
// white is 127.5, which rounds to 128.
QColor Mix(const QColor& a, const QColor& b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

QFont KaiFont(int pixelSize) {
    QFont f(QStringLiteral("AR PL UKai CN"));
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QFont RoundFont(int pixelSize) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The text is laid out at the origin as a path and then moved so its bounding box's centre sits on
// rect's centre. Nothing wraps or clips it to rect. The shadow comes first, then the outline, then
// the fill.
void OutlinedText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
                  const QColor& fill, const QColor& outline, double outlineWidth,
                  const QColor& shadow) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    path.translate(rect.center() - box.center());
    p.save();
    if (shadow.alpha() > 0) {
        // The shadow is offset by (0.6 w + 1, 0.8 w + 1.5), e.g. (2.2, 3.1) for w = 2. It is
        // stroked as wide as the outline, so it is as fat as the outlined text.
        QPainterPath s = path.translated(outlineWidth * 0.6 + 1.0, outlineWidth * 0.8 + 1.5);
        p.setPen(Line(shadow, outlineWidth * 2.0));
        p.setBrush(shadow);
        p.drawPath(s);
    }
    if (outlineWidth > 0) {
        // The pen is twice the width because the fill drawn next covers its inner half, leaving
        // outlineWidth visible outside the glyphs.
        p.setPen(Line(outline, outlineWidth * 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// The outline width scales with size: a 30 px title gets a 2 px outline.
void Title(QPainter& p, const QRectF& rect, const QString& text, int pixelSize) {
    OutlinedText(p, rect, text, KaiFont(pixelSize), QColor(40, 150, 50), QColor(255, 255, 240),
                 pixelSize / 15.0, QColor(30, 90, 20, 90));
}

// A translucent copy offset by (2,3) is drawn first as a drop shadow. The dashed inner border is
// inset 4 px with a slightly smaller corner radius.
void PaperCard(QPainter& p, const QRectF& card) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 100, 30, 40));
    p.drawRoundedRect(card.translated(2, 3), 12, 12);
    const QLinearGradient g = Linear(card.topLeft(), card.bottomLeft(),
                                     {{0, QColor(255, 252, 238)}, {1, QColor(253, 244, 220)}});
    p.setPen(Line(QColor(214, 168, 96), 2));
    p.setBrush(g);
    p.drawRoundedRect(card, 12, 12);
    p.setPen(QPen(QColor(214, 168, 96, 150), 1.2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(4, 4, -4, -4), 9, 9);
    p.restore();
}

// Drawn in a frame moved to tip and rotated by angle degrees; at angle 0 the point is at the top
// and the body hangs down. The cone is 1.1 × width long. The wrapper covers 30 %–75 % of the body,
// with stripes at 38 % and 67 %. For example, width 10 and length 60 give an 11 px cone and a
// wrapper from y 25.7 to 47.75.
void Crayon(QPainter& p, QPointF tip, double angle, double length, double width,
            const QColor& colour) {
    p.save();
    p.translate(tip);
    p.rotate(angle);
    const double w = width / 2, cone = width * 1.1;
    // Line widths have floors (0.8 here) so outlines stay visible when a small scale shrinks them.
    const double lw = std::max(0.8, width * 0.1);
    QPainterPath point;
    point.moveTo(0, 0);
    point.lineTo(w * 0.9, cone);
    point.lineTo(-w * 0.9, cone);
    point.closeSubpath();
    p.setPen(Line(colour.darker(160), lw));
    p.setBrush(colour.lighter(115));
    p.drawPath(point);
    const QLinearGradient g =
        Linear(QPointF(-w, 0), QPointF(w, 0),
               {{0, colour.lighter(135)}, {0.45, colour}, {1, colour.darker(135)}});
    p.setBrush(g);
    p.drawRoundedRect(QRectF(-w, cone, width, length - cone), w * 0.4, w * 0.4);
    // The paper wrapper with two stripes.
    p.setBrush(QColor(255, 250, 235, 200));
    p.drawRect(QRectF(-w, cone + (length - cone) * 0.3, width, (length - cone) * 0.45));
    p.setPen(Line(colour.darker(120), lw));
    for (double t : {0.38, 0.67}) {
        const double y = cone + (length - cone) * t;
        p.drawLine(QPointF(-w + lw, y), QPointF(w - lw, y));
    }
    p.restore();
}

// Everything scales with s; at s = 1 the glow has a 22 px radius and the base reaches 22 px below
// c.
void LightBulb(QPainter& p, QPointF c, double s) {
    Glow(p, c, 22 * s,
         {{0, QColor(255, 250, 170, 220)},
          {0.6, QColor(255, 236, 120, 90)},
          {1, QColor(255, 236, 120, 0)}});
    const QRadialGradient glass = Radial(c + QPointF(-4, -5) * s, 16 * s,
                                         {{0, QColor(255, 255, 235)}, {1, QColor(255, 214, 60)}});
    p.setPen(Line(QColor(170, 110, 20), std::max(1.0, 1.6 * s)));
    p.setBrush(glass);
    QPainterPath bulb;
    bulb.addEllipse(c, 12 * s, 12 * s);
    QPainterPath neck;
    neck.addRect(QRectF(c.x() - 5.5 * s, c.y() + 6 * s, 11 * s, 9 * s));
    // The globe and neck are joined into one path so the outline has no seam where they meet.
    p.drawPath(bulb.united(neck));
    p.setBrush(QColor(170, 170, 180));
    p.setPen(Line(QColor(90, 90, 100), std::max(0.8, 1.2 * s)));
    p.drawRoundedRect(QRectF(c.x() - 6 * s, c.y() + 14 * s, 12 * s, 8 * s), 2 * s, 2 * s);
    p.drawLine(QPointF(c.x() - 6 * s, c.y() + 18 * s), QPointF(c.x() + 6 * s, c.y() + 18 * s));
    p.setPen(Line(QColor(220, 140, 20), std::max(0.8, 1.3 * s)));
    p.drawLine(c + QPointF(-3, 4) * s, c + QPointF(0, -2) * s);
    p.drawLine(c + QPointF(0, -2) * s, c + QPointF(3, 4) * s);
    // Rays.
    p.setPen(Line(QColor(255, 190, 40), std::max(1.0, 2 * s)));
    // Five rays run from 16 s to 21 s, at -160, -125, -90, -55 and -20 degrees, fanning around
    // straight up because y grows downward.
    for (int i = -2; i <= 2; ++i) {
        const double a = (-90 + i * 35) * 3.14159265 / 180;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * (16 * s),
                   c + QPointF(std::cos(a), std::sin(a)) * (21 * s));
    }
}

// The three looks differ only in their colours.
BearLook BrownBear() {
    return {QColor(170, 108, 57), QColor(246, 214, 166), QColor(84, 48, 24)};
}
BearLook HoneyBear() {
    return {QColor(226, 160, 70), QColor(255, 234, 190), QColor(118, 66, 22)};
}
BearLook CreamBear() {
    return {QColor(236, 205, 160), QColor(255, 246, 225), QColor(120, 82, 48)};
}

// The outline is 7 % of r but at least 1 px; the lighter pad sits slightly below the centre.
void Paw(QPainter& p, QPointF at, double r, const BearLook& look) {
    const double lw = std::max(1.0, r * 0.07);
    p.setPen(Line(look.line, lw));
    p.setBrush(look.fur);
    p.drawEllipse(at, r * 0.26, r * 0.24);
    p.setPen(Qt::NoPen);
    p.setBrush(look.light);
    p.drawEllipse(at + QPointF(0, r * 0.04), r * 0.12, r * 0.1);
}

// Every size is a fraction of r. The ears are drawn first so the head covers their lower half; for
// r 22 they sit at (±15, -14.5) with radius 7.9. The head is an ellipse 0.94 r tall.
void BearHead(QPainter& p, QPointF c, double r, const BearLook& look) {
    const double lw = std::max(1.0, r * 0.07);
    p.save();
    // Ears.
    for (int side : {-1, 1}) {
        const QPointF ear = c + QPointF(side * r * 0.68, -r * 0.66);
        p.setPen(Line(look.line, lw));
        p.setBrush(look.fur);
        p.drawEllipse(ear, r * 0.36, r * 0.36);
        p.setPen(Qt::NoPen);
        p.setBrush(look.light);
        p.drawEllipse(ear + QPointF(side * -r * 0.02, r * 0.03), r * 0.2, r * 0.2);
    }
    // Head with a soft light from the upper left.
    const QRadialGradient g = Radial(c + QPointF(-r * 0.35, -r * 0.45), r * 1.5,
                                     {{0, look.fur.lighter(118)}, {1, look.fur.darker(108)}});
    p.setPen(Line(look.line, lw));
    p.setBrush(g);
    p.drawEllipse(c, r, r * 0.94);
    // Muzzle.
    p.setPen(Qt::NoPen);
    p.setBrush(look.light);
    p.drawEllipse(c + QPointF(0, r * 0.36), r * 0.46, r * 0.34);
    // Cheeks.
    p.setBrush(QColor(255, 120, 120, 90));
    for (int side : {-1, 1})
        p.drawEllipse(c + QPointF(side * r * 0.62, r * 0.28), r * 0.17, r * 0.11);
    // Eyes with a shine.
    for (int side : {-1, 1}) {
        const QPointF e = c + QPointF(side * r * 0.36, -r * 0.08);
        p.setBrush(QColor(40, 26, 18));
        p.drawEllipse(e, r * 0.11, r * 0.13);
        p.setBrush(Qt::white);
        p.drawEllipse(e + QPointF(-r * 0.035, -r * 0.05), r * 0.04, r * 0.045);
    }
    // Nose and smile.
    const QPointF nose = c + QPointF(0, r * 0.2);
    p.setBrush(QColor(60, 34, 22));
    p.drawEllipse(nose, r * 0.16, r * 0.11);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(nose + QPointF(-r * 0.05, -r * 0.04), r * 0.05, r * 0.03);
    // A short line runs down from the nose, then two quadratic arcs meet under it to form the
    // mouth.
    QPainterPath smile;
    smile.moveTo(nose + QPointF(0, r * 0.1));
    smile.lineTo(nose + QPointF(0, r * 0.2));
    smile.moveTo(nose + QPointF(-r * 0.2, r * 0.18));
    smile.quadTo(nose + QPointF(-r * 0.1, r * 0.32), nose + QPointF(0, r * 0.2));
    smile.quadTo(nose + QPointF(r * 0.1, r * 0.32), nose + QPointF(r * 0.2, r * 0.18));
    p.setPen(Line(QColor(60, 34, 22), std::max(0.8, r * 0.055)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    p.restore();
}

// With pose.body set, draws the feet, body, belly, arms and paws, and then the head last so it
// overlaps the body. Returns the paw centres so callers can place things in the paws; without a
// body, paws is returned as constructed. A sitting body sits 1.45 r below the head and is wider
// and shorter than a standing one at 1.55 r.
BearPaws Bear(QPainter& p, QPointF head, double r, const BearLook& look, const BearPose& pose) {
    const double lw = std::max(1.0, r * 0.07);
    BearPaws paws;
    p.save();
    if (pose.body) {
        const QPointF body = head + QPointF(0, pose.sitting ? r * 1.45 : r * 1.55);
        const double bw = pose.sitting ? r * 1.0 : r * 0.9;
        const double bh = pose.sitting ? r * 0.9 : r * 1.05;
        // Feet.
        for (int side : {-1, 1}) {
            const QPointF foot = body + QPointF(side * r * (pose.sitting ? 0.62 : 0.45), bh * 0.86);
            p.setPen(Line(look.line, lw));
            p.setBrush(look.fur.darker(104));
            p.drawEllipse(foot, r * 0.34, r * 0.26);
            p.setPen(Qt::NoPen);
            p.setBrush(look.light);
            p.drawEllipse(foot + QPointF(0, r * 0.03), r * 0.17, r * 0.13);
        }
        const QRadialGradient g = Radial(body + QPointF(-bw * 0.3, -bh * 0.4), bw * 1.6,
                                         {{0, look.fur.lighter(112)}, {1, look.fur.darker(110)}});
        p.setPen(Line(look.line, lw));
        p.setBrush(g);
        p.drawEllipse(body, bw, bh);
        p.setPen(Qt::NoPen);
        p.setBrush(look.light);
        p.drawEllipse(body + QPointF(0, bh * 0.15), bw * 0.6, bh * 0.66);
        // Arms.
        for (int side : {-1, 1}) {
            // Arm angles are degrees from straight down, swinging outward on each side. For
            // example, 0 puts the paw 0.85 r below the shoulder, and 90 holds the arm out level.
            const double a = (side < 0 ? pose.leftArm : pose.rightArm) * kPi / 180.0;
            const QPointF shoulder = head + QPointF(side * r * 0.7, r * 0.95);
            const QPointF dir(side * std::sin(a), std::cos(a));
            const QPointF end = shoulder + dir * (r * 0.85);
            // The outline line is 2 lw wider than the fur line drawn over it, leaving lw of
            // outline on each side.
            p.setPen(Line(look.line, r * 0.4 + 2 * lw));
            p.drawLine(shoulder, end);
            QPen fur = Line(look.fur, r * 0.4);
            p.setPen(fur);
            p.drawLine(shoulder, end);
            (side < 0 ? paws.left : paws.right) = end + dir * (r * 0.06);
        }
        for (QPointF at : {paws.left, paws.right})
            Paw(p, at, r, look);
    }
    BearHead(p, head, r, look);
    p.restore();
    return paws;
}

// Five petals of radius 0.46 r are set 72 degrees apart, starting straight up, with their centres
// 0.58 r out. The centre disc is drawn last over their inner ends.
void Flower(QPainter& p, QPointF c, double r, const QColor& petal) {
    p.save();
    p.setPen(Line(petal.darker(135), std::max(0.6, r * 0.12)));
    p.setBrush(petal);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5 - kPi / 2;
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * (r * 0.58), r * 0.46, r * 0.46);
    }
    p.setPen(Line(QColor(214, 140, 20), std::max(0.5, r * 0.1)));
    p.setBrush(QColor(255, 214, 60));
    p.drawEllipse(c, r * 0.36, r * 0.36);
    p.restore();
}

// The double modulo maps negative indices too: -1 gives ((-1 % 6) + 6) % 6 = 5.
QColor FlowerColour(int i) {
    return kFlowerColours[((i % 6) + 6) % 6];
}

// Paints the sky gradient, then w × h / 9000 light spots (integer division: 270×310 gives 9), then
// two hills. Beyond its radius each spot's gradient pads with the transparent last stop, so
// filling the whole rect shows only the spot. The spots take their random draws before the hills,
// so a change in size also moves the hills.
void Meadow(QPainter& p, int w, int h, double hillTop, std::uint32_t seed) {
    const QLinearGradient sky = Linear(QPointF(0, 0), QPointF(0, h),
                                       {{0, QColor(230, 247, 208)}, {1, QColor(196, 232, 160)}});
    p.fillRect(QRectF(0, 0, w, h), sky);
    Rng rng(seed);
    // Soft light spots give the ground some life without drawing the eye.
    for (int i = 0; i < w * h / 9000; ++i) {
        const QRadialGradient g =
            Radial(QPointF(rng.Range(0, w), rng.Range(0, h)), rng.Range(20, 60),
                   {{0, QColor(255, 255, 230, 60)}, {1, QColor(255, 255, 230, 0)}});
        p.fillRect(QRectF(0, 0, w, h), g);
    }
    const QColor hills[] = {QColor(176, 222, 132), QColor(154, 208, 112)};
    for (int k = 0; k < 2; ++k) {
        QPainterPath hill;
        // The second hill starts 35 % of the way from hillTop to the bottom; with hillTop 200 and
        // h 300 that is y 235.
        const double top = hillTop + k * (h - hillTop) * 0.35;
        hill.moveTo(0, h);
        hill.lineTo(0, top + 10 - k * 6);
        // The hill's hump peaks somewhere between 30 % and 70 % of the width.
        const double a = rng.Range(0.3, 0.7) * w;
        hill.cubicTo(a * 0.5, top - 18, a, top - 12, a + w * 0.15, top + 4);
        hill.cubicTo(w * 0.8, top + 18, w * 0.9, top - 14, w, top + 2);
        hill.lineTo(w, h);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(hills[k]);
        p.drawPath(hill);
    }
}

// A tuft is skipped when its base or its tip lies in a quiet rectangle. A flower is skipped when
// its 3.2 r box touches one. A tuft's x, y and height draws are taken before the test, but a
// flower's colour draw happens only when the flower is kept.
void Sprinkle(QPainter& p, const QRectF& area, const std::vector<QRectF>& quiet, int tufts,
              int flowers, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < tufts; ++i) {
        const QPointF at(rng.Range(area.left(), area.right()),
                         rng.Range(area.top(), area.bottom()));
        const double h = rng.Range(6, 11);
        if (InAny(at, quiet) || InAny(at - QPointF(0, h), quiet))
            continue;
        GrassTuft(p, at, h, QColor(100, 176, 72, 200));
    }
    for (int i = 0; i < flowers; ++i) {
        const QPointF at(rng.Range(area.left(), area.right()),
                         rng.Range(area.top(), area.bottom()));
        const double r = rng.Range(3.5, 5.5);
        const QRectF box(at.x() - r * 1.6, at.y() - r * 1.6, r * 3.2, r * 3.2);
        bool clear = true;
        for (const QRectF& q : quiet)
            if (q.intersects(box))
                clear = false;
        if (!clear)
            continue;
        p.setPen(Line(QColor(80, 150, 60), 1.2));
        p.drawLine(at, at + QPointF(0, r * 2.2));
        Flower(p, at, r, FlowerColour(static_cast<int>(rng.Next() % 6)));
    }
}

// The meadow uses seed and the sprinkling uses seed + 2, so the two do not repeat the same random
// sequence. The white fill sits under everything.
QImage MeadowPicture(QSize size, double hillTop, std::uint32_t seed, const QRectF& area, int tufts,
                     int flowers, const std::vector<QRectF>& quiet) {
    QImage img = NewImage(size.width(), size.height(), Qt::white);
    QPainter p(&img);
    Smooth(p);
    Meadow(p, size.width(), size.height(), hillTop, seed);
    Sprinkle(p, area, quiet, tufts, flowers, seed + 2);
    return img;
}

// All the ellipses share the same radii and alpha, so where they overlap the white builds up.
void Clouds(QPainter& p, std::initializer_list<QPointF> centres, double rx, double ry, int alpha) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, alpha));
    for (QPointF c : centres)
        p.drawEllipse(c, rx, ry);
}

// Four blades sit 0.12 h apart around base, each with its own lean and height. Each blade is
// closed by two quadratic curves from a 0.14 h wide foot up to its tip.
void GrassTuft(QPainter& p, QPointF base, double h, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double lean[] = {-0.45, -0.15, 0.1, 0.4};
    const double height[] = {0.7, 1.0, 0.85, 0.6};
    for (int i = 0; i < 4; ++i) {
        QPainterPath blade;
        const QPointF b = base + QPointF((i - 1.5) * h * 0.12, 0);
        const QPointF tip = b + QPointF(lean[i] * h, -height[i] * h);
        blade.moveTo(b + QPointF(-h * 0.07, 0));
        blade.quadTo(b + QPointF(lean[i] * h * 0.2 - h * 0.04, -height[i] * h * 0.6), tip);
        blade.quadTo(b + QPointF(lean[i] * h * 0.2 + h * 0.05, -height[i] * h * 0.5),
                     b + QPointF(h * 0.07, 0));
        blade.closeSubpath();
        p.drawPath(blade);
    }
    p.restore();
}

// The stem is 0.44 s wide and 0.75 s tall. The cap is drawn after it so it covers the stem's top,
// and its underside is a shallow curve back to the start point.
void Mushroom(QPainter& p, QPointF base, double s) {
    p.save();
    const QColor line(110, 50, 30);
    p.setPen(Line(line, std::max(1.0, s * 0.06)));
    p.setBrush(QColor(255, 244, 220));
    p.drawRoundedRect(QRectF(base.x() - s * 0.22, base.y() - s * 0.75, s * 0.44, s * 0.75),
                      s * 0.15, s * 0.15);
    QPainterPath cap;
    cap.moveTo(base + QPointF(-s * 0.62, -s * 0.62));
    cap.cubicTo(base + QPointF(-s * 0.6, -s * 1.35), base + QPointF(s * 0.6, -s * 1.35),
                base + QPointF(s * 0.62, -s * 0.62));
    cap.quadTo(base + QPointF(0, -s * 0.5), base + QPointF(-s * 0.62, -s * 0.62));
    const QLinearGradient g = Linear(base + QPointF(0, -s * 1.3), base + QPointF(0, -s * 0.55),
                                     {{0, QColor(240, 80, 60)}, {1, QColor(200, 40, 40)}});
    p.setBrush(g);
    p.drawPath(cap);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 250));
    p.drawEllipse(base + QPointF(-s * 0.25, -s * 0.95), s * 0.1, s * 0.08);
    p.drawEllipse(base + QPointF(s * 0.2, -s * 1.05), s * 0.12, s * 0.09);
    p.drawEllipse(base + QPointF(s * 0.38, -s * 0.78), s * 0.07, s * 0.06);
    p.restore();
}

// The upper wings are larger, the lower ones lighter and smaller. The body is drawn after the
// wings so it lies over their inner edges.
void Butterfly(QPainter& p, QPointF c, double s, const QColor& wing) {
    p.save();
    p.setPen(Line(wing.darker(150), std::max(0.6, s * 0.06)));
    for (int side : {-1, 1}) {
        p.setBrush(wing);
        p.drawEllipse(c + QPointF(side * s * 0.42, -s * 0.25), s * 0.42, s * 0.36);
        p.setBrush(wing.lighter(125));
        p.drawEllipse(c + QPointF(side * s * 0.32, s * 0.3), s * 0.28, s * 0.24);
    }
    p.setPen(Line(QColor(70, 45, 30), std::max(1.0, s * 0.14)));
    p.drawLine(c + QPointF(0, -s * 0.45), c + QPointF(0, s * 0.5));
    p.setPen(Line(QColor(70, 45, 30), std::max(0.6, s * 0.05)));
    p.drawLine(c + QPointF(0, -s * 0.45), c + QPointF(-s * 0.25, -s * 0.8));
    p.drawLine(c + QPointF(0, -s * 0.45), c + QPointF(s * 0.25, -s * 0.8));
    p.restore();
}

// The rounded shape is filled with a gradient across the grain and then set as the clip, so grain
// lines and knots stop at its edges. The Rng gives each line its own offset, wave and colour.
void Wood(QPainter& p, const QRectF& rect, double radius, const QColor& base, std::uint32_t seed,
          bool verticalGrain) {
    p.save();
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    const QLinearGradient g =
        Linear(rect.topLeft(), verticalGrain ? rect.topRight() : rect.bottomLeft(),
               {{0, base.lighter(108)}, {0.5, base}, {1, base.darker(110)}});
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);
    p.setClipPath(shape, Qt::IntersectClip);
    Rng rng(seed);
    const double across = verticalGrain ? rect.width() : rect.height();
    const double along = verticalGrain ? rect.height() : rect.width();
    // Lines are about 3.2 px apart with at least 3; for example, 40 px across gives 12.
    const int lines = std::max(3, static_cast<int>(across / 3.2));
    for (int i = 0; i < lines; ++i) {
        // Each line is jittered within its own slot of across / lines, so neighbours do not cross
        // by much.
        const double pos = across * (i + rng.Range(0.1, 0.9)) / lines;
        const double amp = rng.Range(0.4, 2.2);
        // Each line makes 0.8 to 2.5 full waves over the board's length.
        const double freq = rng.Range(0.8, 2.5) / along * 2 * kPi;
        const double phase = rng.Range(0, 2 * kPi);
        QPainterPath line;
        // Points are 3 px apart from -4 to along + 4 so the line runs past both clipped ends. Only
        // t = -4 is below -3, so the first point starts the path.
        for (double t = -4; t <= along + 4; t += 3) {
            const double off = pos + amp * std::sin(freq * t + phase);
            const QPointF pt = verticalGrain ? QPointF(rect.left() + off, rect.top() + t)
                                             : QPointF(rect.left() + t, rect.top() + off);
            if (t < -3)
                line.moveTo(pt);
            else
                line.lineTo(pt);
        }
        QColor c = base.darker(static_cast<int>(rng.Range(112, 132)));
        c.setAlpha(static_cast<int>(rng.Range(70, 150)));
        p.setPen(QPen(c, rng.Range(0.5, 1.3)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
    }
    // A knot or two.
    const int knots = along > 120 ? 2 : 1;
    for (int k = 0; k < knots; ++k) {
        const double a = rng.Range(0.2, 0.8) * along;
        const double b = rng.Range(0.25, 0.75) * across;
        const QPointF kc = verticalGrain ? QPointF(rect.left() + b, rect.top() + a)
                                         : QPointF(rect.left() + a, rect.top() + b);
        // The knot radius is 12 % of the width, capped at 5. The rings are drawn from the
        // outermost in, stretched 1.3 against 0.5 along the grain.
        const double kr = std::min(across * 0.12, 5.0);
        for (int ring = 3; ring >= 1; --ring) {
            QColor c = base.darker(115 + ring * 8);
            c.setAlpha(110);
            p.setPen(QPen(c, 0.8));
            p.setBrush(Qt::NoBrush);
            if (verticalGrain)
                p.drawEllipse(kc, kr * ring * 0.5, kr * ring * 1.3);
            else
                p.drawEllipse(kc, kr * ring * 1.3, kr * ring * 0.5);
        }
    }
    p.restore();
}

void Nail(QPainter& p, QPointF c, double r) {
    p.save();
    const QRadialGradient g =
        Radial(c + QPointF(-r * 0.3, -r * 0.3), r * 1.2,
               {{0, QColor(250, 246, 235)}, {0.5, QColor(176, 166, 150)}, {1, QColor(96, 84, 70)}});
    p.setPen(QPen(QColor(70, 50, 30, 160), 0.7));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.restore();
}

// The image is converted to straight ARGB so the factor acts on true colours, with alpha kept. A
// factor of 1 or less darkens proportionally; above 1 it moves toward white, so 1.5 takes 100 to
// 177.5, which rounds to 178.
QImage Shade(const QImage& src, double factor) {
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            auto f = [factor](int v) {
                const double r = factor <= 1 ? v * factor : v + (255 - v) * (factor - 1);
                return std::clamp(static_cast<int>(std::lround(r)), 0, 255);
            };
            line[x] = qRgba(f(qRed(c)), f(qGreen(c)), f(qBlue(c)), qAlpha(c));
        }
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// grey blends each channel toward the luminance 0.3 R + 0.59 G + 0.11 B, and white then blends
// toward 255. For example, red (255,0,0) with grey 1 and white 0.5 gives 76.5 and then 165.75, so
// each channel becomes 166.
QImage Faded(const QImage& src, double grey, double white) {
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            const double l = 0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c);
            auto f = [&](int v) {
                double r = v + (l - v) * grey;
                r = r + (255 - r) * white;
                return std::clamp(static_cast<int>(std::lround(r)), 0, 255);
            };
            line[x] = qRgba(f(qRed(c)), f(qGreen(c)), f(qBlue(c)), qAlpha(c));
        }
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Crop(const QImage& src, const QRect& r) {
    return src.copy(r);
}

} // namespace kivola::art
