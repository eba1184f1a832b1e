/*
 * Helpers that create the settings windows' buttons and labels as children of the given parent,
 * and paint the plain face a window uses when its art is missing.
 */
#include "ui/settings/DialogControls.h"

#include "ui/main/KeyFilter.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace kivola {

QPushButton* MakeTextButton(QWidget* parent, const QString& name, const QString& text,
                            const QRect& place, CursorId cursor) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // With neither autoDefault nor default set, pressing Enter in the dialog triggers no button.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setCursor(AppCursor(cursor));
    DiscardKeys(button);
    return button;
}

QLabel* MakePlainLabel(QWidget* parent, const QString& name, const QRect& place,
                       const QString& text, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // Without autoFillBackground the Window colour set below would not be painted, and the parent
    // would show through behind the text.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kDialogFace);
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

void PaintTitledFace(QPainter& painter, const QWidget& window, const QColor& face, int top) {
    painter.fillRect(window.rect(), face);
    QFont font = painter.font();
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 120, 40));
    // The title is centred across the full width in a 40-pixel band; with top 15 it fills rows 15
    // to 54.
    painter.drawText(QRect(0, top, window.width(), 40), Qt::AlignCenter, window.windowTitle());
}

} // namespace kivola
