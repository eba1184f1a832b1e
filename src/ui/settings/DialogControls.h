#pragma once
// The plain controls the settings windows are built from, set up the same way in each: text
// buttons that never act on a key, labels that show plain text on the windows' light face,
// and the face painted when a window's art is missing.

#include "assets/Assets.h"

#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QPainter;
class QPushButton;
class QWidget;

namespace kivola {

// The light grey the settings windows' labels and plain faces are filled with.
inline const QColor kDialogFace(236, 236, 236);

// A push button named name with text at place, showing cursor; it is never a default button
// and discards every key.
QPushButton* MakeTextButton(QWidget* parent, const QString& name, const QString& text,
                            const QRect& place, CursorId cursor);

// A label named name at place showing text as plain text in colour on the dialogs' face.
QLabel* MakePlainLabel(QWidget* parent, const QString& name, const QRect& place,
                       const QString& text, const QColor& colour);

// Without its art, a window shows a plain face headed by its title, top pixels down.
void PaintTitledFace(QPainter& painter, const QWidget& window, const QColor& face, int top);

} // namespace kivola
