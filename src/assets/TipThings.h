#pragma once
// The things the tip icons' bear holds up in its right paw.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace kivola::art {

// Paints one thing centred at c in a 32x32 cell; paw is where the bear's raised paw is, for a
// string or a handle to reach. Drawn before the paw, which goes over it.
using ThingPainter = void (*)(QPainter& p, QPointF c, QPointF paw);

// The thing of tip icon i, or nullptr for an icon whose bear holds nothing up (8 and 42).
ThingPainter TipThing(int i);

// Pieces the things share, and the things of icons 20 to 41.
namespace tip {
constexpr double kPi = 3.14159265358979323846;
inline const QColor kInk(60, 40, 30);
void Star(QPainter& p, QPointF c, double r, const QColor& colour);
void Book(QPainter& p, const QRectF& r, const QColor& cover); // closed, standing, cover on view
void Heart(QPainter& p, QPointF c, double s, const QColor& colour);
void Stick(QPainter& p, QPointF from, QPointF to, const QColor& colour, double w); // outlined
ThingPainter LaterThing(int i);
} // namespace tip

} // namespace kivola::art
