#pragma once
// Drawing pieces shared by the program's pictures: pens and glows, bears, the meadow with its
// flowers, wood, and outlined brush letters. Everything is painted with QPainter at the design
// size, and every "random" detail comes from a fixed seed, so a picture looks the same on every
// run.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointF>
#include <QRadialGradient>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kivola::art {

// A small deterministic generator for grain, grass and flower places.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    std::uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // A number in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * (Next() % 100000) / 100000.0; }

private:
    std::uint32_t m_state;
};

// A transparent (or filled) 32-bit picture and a painter set up for smooth drawing.
QImage NewImage(int w, int h, const QColor& fill = Qt::transparent);
void Smooth(QPainter& p);

QColor Mix(const QColor& a, const QColor& b, double t);

// A pen with round joins and caps: every drawn line and outline of the art.
QPen Line(const QColor& c, double w = 1.5);

// Gradients through the given stops.
QLinearGradient Linear(QPointF from, QPointF to, std::initializer_list<QGradientStop> stops);
QRadialGradient Radial(QPointF centre, double radius, std::initializer_list<QGradientStop> stops);

// A soft round light (or shade): a disc of radius discRadius around c (the gradient's radius r
// when discRadius is 0) filled with a radial gradient of stops from c + shift out to r.
// Leaves the pen off and the gradient as the brush.
void Glow(QPainter& p, QPointF c, double r, std::initializer_list<QGradientStop> stops,
          double discRadius = 0, QPointF shift = QPointF());

// Fonts: the Kai brush face for Chinese, a round bold face for Latin letters.
QFont KaiFont(int pixelSize);
QFont RoundFont(int pixelSize);

// Text with a soft outline (and an optional drop shadow), centred in rect.
void OutlinedText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
                  const QColor& fill, const QColor& outline, double outlineWidth,
                  const QColor& shadow = Qt::transparent);

// A window's title in green brush letters with a light outline and a soft shadow.
void Title(QPainter& p, const QRectF& rect, const QString& text, int pixelSize);

// A cream paper card with a stitched border, where a window's controls lie: plain inside.
void PaperCard(QPainter& p, const QRectF& card);

// A wax crayon of the given colour, its tip at tip, lying at angle degrees (0 points the tip
// up), length long and width wide.
void Crayon(QPainter& p, QPointF tip, double angle, double length, double width,
            const QColor& colour);

// A lit light bulb with its glow and rays, the glass centred at c; s scales the 24-pixel glass.
void LightBulb(QPainter& p, QPointF c, double s);

// Colours of one bear.
struct BearLook {
    QColor fur;
    QColor light; // muzzle, inner ears, belly
    QColor line;  // outline
};
BearLook BrownBear();
BearLook HoneyBear();
BearLook CreamBear();

// Arm angles in degrees from hanging straight down; positive turns the arm outwards and up.
struct BearPose {
    double leftArm = 25;
    double rightArm = 25;
    bool sitting = false;
    bool body = true;
};
// Only the head, for a bear peeking over something.
inline constexpr BearPose kHeadOnly{25, 25, false, false};
struct BearPaws {
    QPointF left, right;
};

// Draws a whole bear whose head of radius r is centred at head; returns where the paws are,
// so that an object held can be drawn and the paw put over it with Paw().
BearPaws Bear(QPainter& p, QPointF head, double r, const BearLook& look, const BearPose& pose);
void BearHead(QPainter& p, QPointF c, double r, const BearLook& look);
void Paw(QPainter& p, QPointF at, double r, const BearLook& look);

// Meadow details.
QColor FlowerColour(int i); // six petal colours, i taken modulo 6
// Light green meadow with two soft rolling hills from hillTop down.
void Meadow(QPainter& p, int w, int h, double hillTop, std::uint32_t seed);
// Grass tufts and flowers scattered over area, keeping out of the quiet rectangles.
void Sprinkle(QPainter& p, const QRectF& area, const std::vector<QRectF>& quiet, int tufts,
              int flowers, std::uint32_t seed);
// A meadow picture of the given size: Meadow(hillTop, seed), then Sprinkle over area with
// the seed after next.
QImage MeadowPicture(QSize size, double hillTop, std::uint32_t seed, const QRectF& area, int tufts,
                     int flowers, const std::vector<QRectF>& quiet);
// Soft white clouds: one ellipse of radii rx, ry per centre. Leaves the pen off.
void Clouds(QPainter& p, std::initializer_list<QPointF> centres, double rx, double ry, int alpha);
void Flower(QPainter& p, QPointF c, double r, const QColor& petal);
void GrassTuft(QPainter& p, QPointF base, double h, const QColor& colour);
void Mushroom(QPainter& p, QPointF base, double s);
void Butterfly(QPainter& p, QPointF c, double s, const QColor& wing);

// A wooden surface with grain inside rect (rounded by radius). Vertical grain runs top to
// bottom. The path is filled, so the caller can clip it.
void Wood(QPainter& p, const QRectF& rect, double radius, const QColor& base, std::uint32_t seed,
          bool verticalGrain);
void Nail(QPainter& p, QPointF c, double r);

// Image filters for button states.
QImage Shade(const QImage& src, double factor);             // darker (<1) or lighter (>1)
QImage Faded(const QImage& src, double grey, double white); // desaturate, then lighten
QImage Crop(const QImage& src, const QRect& r);

} // namespace kivola::art
