#pragma once
// The things the tip icons' bear holds up in its right paw.

#include <QPainter>
#include <QPointF>

namespace kivola::art {

// Paints one thing centred at c in a 32x32 cell; paw is where the bear's raised paw is, for a
// string or a handle to reach. Drawn before the paw, which goes over it.
using ThingPainter = void (*)(QPainter& p, QPointF c, QPointF paw);

// The thing of tip icon i, or nullptr for an icon whose bear holds nothing up (8 and 42).
ThingPainter TipThing(int i);

} // namespace kivola::art
