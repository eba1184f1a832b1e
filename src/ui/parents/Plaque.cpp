/*
 * Draws a plaque button from a picture made by art::PlaquePicture. The picture is cached under a
 * key built from the size, the checked, hover, down and enabled flags and the caption, so it is
 * made again only when one of these changes. The enter and leave handlers set m_hover and ask for
 * a repaint, and keyboard focus adds a dotted rounded outline over the picture.
 */
#include "ui/parents/Plaque.h"

#include "assets/ArtKit.h"
#include "assets/ParentsArt.h"

#include <QPainter>

namespace kivola {

Plaque::Plaque(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(caption);
}

QSize Plaque::sizeHint() const {
    const QFontMetrics metrics(art::KaiFont(24));
    // The width is at least 92, or else the caption's width in the 24-pixel Kai font plus 36. For
    // example, a caption 80 pixels wide gives 116 by 46.
    return QSize(std::max(92, metrics.horizontalAdvance(text()) + 36), 46);
}

void Plaque::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QString key = QStringLiteral("%1x%2 %3%4%5%6 %7")
                            .arg(width())
                            .arg(height())
                            .arg(int(isChecked()))
                            .arg(int(m_hover))
                            .arg(int(isDown()))
                            .arg(int(isEnabled()))
                            .arg(text());
    if (key != m_pictureKey) {
        m_picture = art::PlaquePicture(size(), text(), isChecked(), m_hover, isDown(), isEnabled());
        m_pictureKey = key;
    }
    painter.drawImage(0, 0, m_picture);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(70, 160, 60), 1, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -7.5), 7, 7);
    }
}

void Plaque::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void Plaque::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kivola
