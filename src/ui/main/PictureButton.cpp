/*
 * Draws a button from up to four pictures chosen by state, and builds such buttons from named art.
 * SetPictures and SetHoverPicture store pictures and repaint; paintEvent asks CurrentPicture,
 * which reads the enabled and down states and the m_under flag that the enter and leave events
 * keep. SetPicturesFrom loads base + state names through AssetPixmap, and MakePictureButton adds
 * the object name and geometry.
 */
#include "ui/main/PictureButton.h"

#include "assets/Assets.h"

#include <QKeyEvent>
#include <QPainter>

namespace kivola {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    // No focus, together with the swallowed key events below, means the keyboard can never click
    // it.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::SetPictures(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                                const QPixmap& disabled) {
    m_normal = normal;
    m_hover = hover;
    m_pressed = pressed;
    m_disabled = disabled;
    update();
}

void PictureButton::SetHoverPicture(const QPixmap& picture) {
    m_hover = picture;
    update();
}

// Disabled wins over pressed, and pressed wins over hover. A missing picture falls through: a
// NormalHover button held down under the pointer shows its hover picture.
const QPixmap& PictureButton::CurrentPicture() const {
    if (!isEnabled()) {
        return m_disabled.isNull() ? m_normal : m_disabled;
    }
    if (isDown() && !m_pressed.isNull()) {
        return m_pressed;
    }
    if (m_under && !m_hover.isNull()) {
        return m_hover;
    }
    return m_normal;
}

QSize PictureButton::sizeHint() const {
    // Without a normal picture the hint is 32x32. deviceIndependentSize divides by the pixel
    // ratio, so a 64x64 picture at ratio 2 gives 32x32.
    return m_normal.isNull() ? QSize(32, 32) : m_normal.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap& picture = CurrentPicture();
    if (!picture.isNull()) {
        // The picture is stretched to fill the whole button rect, whatever the picture's own size.
        painter.drawPixmap(rect(), picture);
    }
}

void PictureButton::enterEvent(QEnterEvent* event) {
    m_under = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    m_under = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    // Accepting without calling the base class keeps the space key from clicking, and keeps keys
    // from reaching the parent.
    event->accept();
}

void PictureButton::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

void SetPicturesFrom(PictureButton* button, const QString& base, PictureStates states) {
    auto picture = [&base](const char* state) { return AssetPixmap(base + QLatin1String(state)); };
    // NormalHover loads neither extra picture; NormalHoverPressed adds only the pressed one; All
    // adds pressed and disabled.
    const bool pressed = states != PictureStates::NormalHover;
    const bool disabled = states == PictureStates::All;
    button->SetPictures(picture("normal"), picture("hover"),
                        pressed ? picture("pressed") : QPixmap(),
                        disabled ? picture("disabled") : QPixmap());
}

PictureButton* MakePictureButton(QWidget* parent, const QString& name, const QRect& place,
                                 const QString& base, PictureStates states) {
    auto* button = new PictureButton(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    SetPicturesFrom(button, base, states);
    return button;
}

} // namespace kivola
