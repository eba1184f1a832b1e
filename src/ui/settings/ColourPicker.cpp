/*
 * A button that shows a colour number as a filled face and lets the user change it. A click pops
 * up a menu built from CommonColours, each entry bound to its own number, and a last entry that
 * opens Qt's colour dialog as a child of the button. Both paths end in ChooseColour, which stores
 * the colour through SetColour, repaints and emits ColourChosen. SetColour alone repaints without
 * a signal, so callers use it to load a value without it counting as a choice.
 */
#include "ui/settings/ColourPicker.h"

#include "app/Settings.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/LabelStyle.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace kivola {
namespace {

// A 16×16 pixmap filled with the colour and outlined in grey. With a one-pixel pen, drawRect(0, 0,
// 15, 15) covers pixels 0 to 15, so the outline sits on the pixmap's own edge.
QIcon SwatchIcon(int colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(ColourFromNumber(colour));
    QPainter painter(&pixmap);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

} // namespace

// Built once, on the first call, and shared by every picker. The list order is the menu order; for
// example ColourNumber(128, 64, 0) gives 128 + 256·64 = 16512.
const std::vector<ColourPicker::Swatch>& ColourPicker::CommonColours() {
    static const std::vector<Swatch> swatches = {
        {QStringLiteral("黑色"), ColourNumber(0, 0, 0)},
        {QStringLiteral("深绿"), ColourNumber(0, 64, 0)},
        {QStringLiteral("墨绿"), ColourNumber(0, 96, 64)},
        {QStringLiteral("藏青"), ColourNumber(0, 0, 128)},
        {QStringLiteral("深蓝"), ColourNumber(0, 48, 96)},
        {QStringLiteral("棕色"), ColourNumber(128, 64, 0)},
        {QStringLiteral("深红"), ColourNumber(128, 0, 0)},
        {QStringLiteral("紫色"), ColourNumber(128, 0, 128)},
        {QStringLiteral("深灰"), ColourNumber(64, 64, 64)},
        {QStringLiteral("白色"), ColourNumber(255, 255, 255)},
        {QStringLiteral("浅灰"), ColourNumber(192, 192, 192)},
        {QStringLiteral("黄色"), ColourNumber(255, 255, 0)},
        {QStringLiteral("橙色"), ColourNumber(255, 128, 0)},
        {QStringLiteral("粉红"), ColourNumber(255, 128, 192)},
        {QStringLiteral("天蓝"), ColourNumber(0, 192, 255)},
        {QStringLiteral("青色"), ColourNumber(0, 255, 255)},
        {QStringLiteral("浅绿"), ColourNumber(128, 255, 128)},
        {QStringLiteral("橄榄绿"), ColourNumber(128, 128, 0)},
        {QStringLiteral("红色"), ColourNumber(255, 0, 0)},
    };
    return swatches;
}

// NoFocus, DiscardKeys and the two key overrides keep the keyboard from pressing the button, so
// only a mouse click opens the palette.
ColourPicker::ColourPicker(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    DiscardKeys(this);

    m_palette = new QMenu(this);
    for (const Swatch& swatch : CommonColours()) {
        QAction* action = m_palette->addAction(SwatchIcon(swatch.colour), swatch.name);
        // The number is captured by value, so each action keeps its own colour after the loop
        // moves on.
        const int colour = swatch.colour;
        connect(action, &QAction::triggered, this, [this, colour] { ChooseColour(colour); });
    }
    m_palette->addSeparator();
    connect(m_palette->addAction(QStringLiteral("其他颜色…")), &QAction::triggered, this,
            &ColourPicker::ShowColourDialog);

    connect(this, &QAbstractButton::clicked, this, &ColourPicker::ShowPalette);
}

void ColourPicker::SetColour(int colour) {
    // The colour is clamped to the range the header gives, so -5 becomes 0 and 16777216 becomes
    // 16777215.
    m_colour = std::clamp(colour, 0, kLargestColour);
    update();
}

void ColourPicker::ChooseColour(int colour) {
    SetColour(colour);
    // Emits the clamped value, not the argument as passed.
    emit ColourChosen(m_colour);
}

QColorDialog* ColourPicker::OpenColourDialog() const {
    // Only a visible dialog counts. A closed one deletes itself (WA_DeleteOnClose), so it is not
    // found afterwards.
    for (QColorDialog* dialog : findChildren<QColorDialog*>()) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

void ColourPicker::ShowPalette() {
    // Pops up at the button's bottom-left corner, mapped to screen coordinates, so the menu opens
    // just below the button.
    m_palette->popup(mapToGlobal(QPoint(0, height())));
}

void ColourPicker::ShowColourDialog() {
    // The dialog starts on the current colour. Parenting it to this picker lets OpenColourDialog
    // find it among the children.
    auto* dialog = new QColorDialog(ColourFromNumber(m_colour), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowTitle(QStringLiteral("其他颜色"));
    // Chosen once the dialog has closed (colorSelected comes while it is still shown), so
    // that a refused colour's warning does not open over it.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted) {
            ChooseColour(NumberFromColour(dialog->selectedColor()));
        }
    });
    // open() shows the dialog window-modal and returns at once; the choice arrives later through
    // finished.
    dialog->open();
}

// When the button is down, the frame is darker and the inset grows by one pixel. On a 100×20
// button the face is 96×16 at rest and 94×14 when pressed.
void ColourPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Shrunk by one pixel because a one-pixel-pen drawRect covers one pixel more than the rect's
    // width and height.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), QColor(236, 236, 236));
    painter.setPen(isDown() ? QColor(64, 64, 64) : QColor(128, 128, 128));
    painter.drawRect(frame);
    const int inset = isDown() ? 3 : 2;
    const QRect face = rect().adjusted(inset, inset, -inset, -inset);
    painter.fillRect(face, ColourFromNumber(m_colour));
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(face.adjusted(0, 0, -1, -1));
}

void ColourPicker::keyPressEvent(QKeyEvent* event) {
    // Accepting the key without calling the base class means the key neither presses the button
    // nor reaches the parent.
    event->accept();
}

void ColourPicker::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

} // namespace kivola
