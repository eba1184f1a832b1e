/*
 * Draws a horizontal QSlider from the pixmaps given to SetPictures, and paints a rounded groove
 * and a round handle wherever a pixmap is null. HandleRect maps the slider position to a handle
 * rectangle across the travel (the widget width minus the handle width), and PositionAt does the
 * reverse for a mouse x, so a press jumps the handle under the pointer and a drag follows it.
 * m_under, set by enter and leave, together with isEnabled and isSliderDown picks the handle
 * picture or fallback colour. Key events are accepted and dropped, so the keyboard never moves the
 * value.
 */
#include "ui/settings/PictureSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kivola {

namespace {
// Side of the painted fallback handle, used only while no normal picture is set.
constexpr int kHandleSide = 13;
constexpr int kGrooveHeight = 13;
} // namespace

PictureSlider::PictureSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    // With tracking on, every setSliderPosition during a drag also changes value(), so
    // valueChanged listeners see each step and not only the release.
    setTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void PictureSlider::SetPictures(const QPixmap& groove, const QPixmap& normal, const QPixmap& hover,
                                const QPixmap& pressed, const QPixmap& disabled) {
    m_groove = groove;
    m_normal = normal;
    m_hover = hover;
    m_pressed = pressed;
    m_disabled = disabled;
    update();
}

QSize PictureSlider::HandleSize() const {
    // Layout uses the normal picture's size for every state, so hover, pressed and disabled
    // pictures are placed at that same top-left.
    return m_normal.isNull() ? QSize(kHandleSide, kHandleSide) : m_normal.size();
}

QRect PictureSlider::HandleRect() const {
    const QSize size = HandleSize();
    // Example: width 310, handle 13 gives travel 297.
    const int travel = std::max(0, width() - size.width());
    const int span = maximum() - minimum();
    // An empty range puts the handle at the left edge. Otherwise, with range 0..100, position 50
    // and travel 297: 50*297/100 = 148.5, rounded to x = 149.
    const int x = span <= 0
                      ? 0
                      : static_cast<int>(std::lround(
                            static_cast<double>(sliderPosition() - minimum()) * travel / span));
    return QRect(QPoint(x, (height() - size.height()) / 2), size);
}

int PictureSlider::PositionAt(int x) const {
    const int handle = HandleSize().width();
    // At least 1 so a widget no wider than its handle does not divide by zero.
    const int travel = std::max(1, width() - handle);
    // Half a handle is taken off so x names the handle centre. Example: x 155, handle 13, travel
    // 297 gives (155-6.5)/297 = 0.5, so position 50 of 0..100. A click beyond either end clamps to
    // that end.
    const double fraction = std::clamp((x - handle / 2.0) / travel, 0.0, 1.0);
    return minimum() + static_cast<int>(std::lround(fraction * (maximum() - minimum())));
}

const QPixmap& PictureSlider::HandlePicture() const {
    // Priority is disabled, then pressed, then hovered, then normal; a null picture for a state
    // falls through to the next.
    if (!isEnabled() && !m_disabled.isNull()) {
        return m_disabled;
    }
    if (isSliderDown() && !m_pressed.isNull()) {
        return m_pressed;
    }
    if (m_under && !m_hover.isNull()) {
        return m_hover;
    }
    // May be null; paintEvent then draws the ellipse instead.
    return m_normal;
}

void PictureSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int grooveTop = (height() - kGrooveHeight) / 2;
    if (!m_groove.isNull()) {
        painter.drawTiledPixmap(QRect(0, grooveTop, width(), m_groove.height()), m_groove);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF groove(1.5, height() / 2.0 - 2.5, width() - 3.0, 5.0);
        painter.setPen(QPen(QColor(120, 140, 170), 1.0));
        painter.setBrush(QColor(250, 250, 255));
        painter.drawRoundedRect(groove, 2.5, 2.5);
    }
    const QRect handle = HandleRect();
    const QPixmap& picture = HandlePicture();
    if (!picture.isNull()) {
        painter.drawPixmap(handle.topLeft(), picture);
        // A picture handle skips the painted fallback.
        return;
    }
    // Same state priority as HandlePicture.
    QColor fill(70, 140, 220);
    if (!isEnabled()) {
        fill = QColor(170, 170, 170);
    } else if (isSliderDown()) {
        fill = QColor(30, 90, 170);
    } else if (m_under) {
        fill = QColor(110, 175, 245);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(140), 1.0));
    painter.setBrush(fill);
    // Inset by half a pixel so the 1-pixel pen stays inside the handle rectangle.
    painter.drawEllipse(QRectF(handle).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PictureSlider::mousePressEvent(QMouseEvent* event) {
    // Other buttons, or a disabled slider, are ignored and passed on to the parent.
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // Marked down before moving, so HandlePicture already shows the pressed state when the
    // position changes.
    setSliderDown(true);
    setSliderPosition(PositionAt(event->position().toPoint().x()));
    update();
}

void PictureSlider::mouseMoveEvent(QMouseEvent* event) {
    // Moves count only after a press in this widget started a drag.
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(PositionAt(event->position().toPoint().x()));
}

void PictureSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isSliderDown()) {
        event->ignore();
        return;
    }
    event->accept();
    // The last position is set before the slider is released.
    setSliderPosition(PositionAt(event->position().toPoint().x()));
    setSliderDown(false);
    update();
}

void PictureSlider::enterEvent(QEnterEvent* event) {
    m_under = true;
    update();
    QSlider::enterEvent(event);
}

void PictureSlider::leaveEvent(QEvent* event) {
    m_under = false;
    update();
    QSlider::leaveEvent(event);
}

void PictureSlider::keyPressEvent(QKeyEvent* event) {
    // Accepted without calling QSlider, so arrow and page keys neither move the value nor reach
    // the parent.
    event->accept();
}

void PictureSlider::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

} // namespace kivola
