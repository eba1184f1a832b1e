/*
 * Paints the board's two rest screens from pictures the art kit makes at the widget's size, cached
 * until the next resize. RestScreen forwards the clicks of its two pad keys as its Leave and
 * MoreTime signals and stays up until HideRest. EyeRestScreen counts down with a one-second timer,
 * repainting at each tick, and when the count ends it hides itself and emits Done. Both start
 * hidden and take their parent's whole rectangle when shown.
 */
#include "ui/family/RestScreens.h"

#include "assets/ArtKit.h"
#include "assets/FamilyArt.h"
#include "ui/family/LockWindow.h"

#include <QPainter>
#include <QTimer>

namespace kivola {
namespace {

// Where the message lies on a picture designed at 800x600, scaled to size.
QRectF MessageRect(const QSize& size, double top) {
    // top is a fraction of the height. On a 600 px screen, top 0.08 gives y = 48 and a band 96 px
    // tall across the full width.
    return QRectF(0, size.height() * top, size.width(), size.height() * 0.16);
}

int TextSize(const QSize& size, int designSize) {
    // Scales a size designed for 800x600 by the smaller axis ratio, with a floor of 16. At
    // 1024x768, 54 becomes 69; at 200x150 it would be 13, so 16 is used.
    return std::max(
        16, static_cast<int>(designSize * std::min(size.width() / 800.0, size.height() / 600.0)));
}

} // namespace

RestScreen::RestScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RestScreen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_leave = new PadKey(QStringLiteral("退出"), this);
    m_leave->setObjectName(QStringLiteral("RestLeave"));
    m_leave->resize(120, 60);
    connect(m_leave, &PadKey::clicked, this, &RestScreen::Leave);
    m_more = new PadKey(QStringLiteral("家长：再学15分钟"), this);
    m_more->setObjectName(QStringLiteral("RestMoreTime"));
    m_more->resize(230, 46);
    connect(m_more, &PadKey::clicked, this, &RestScreen::MoreTime);
    hide();
}

QString RestScreen::Message() {
    return QStringLiteral("今天学得真棒！休息一下吧。");
}

void RestScreen::ShowRest() {
    // Takes the parent's rectangle at the moment it is shown; raise puts it above the board's
    // other children.
    if (parentWidget() != nullptr) {
        setGeometry(parentWidget()->rect());
    }
    raise();
    show();
}

void RestScreen::HideRest() {
    hide();
}

void RestScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Clearing the picture makes the next paint build one at the new size.
    m_picture = QImage();
    // Keeps 退出 24 px from the bottom-left corner and the more-time key 24 px from the
    // bottom-right.
    m_leave->move(24, height() - m_leave->height() - 24);
    m_more->move(width() - m_more->width() - 24, height() - m_more->height() - 24);
}

void RestScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_picture.size() != size()) {
        m_picture = art::RestPicture(size());
    }
    painter.drawImage(0, 0, m_picture);
    art::Smooth(painter);
    art::OutlinedText(painter, MessageRect(size(), 0.08), Message(),
                      art::KaiFont(TextSize(size(), 54)), QColor(255, 236, 120),
                      QColor(60, 50, 120), 4, QColor(10, 10, 40, 120));
}

EyeRestScreen::EyeRestScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EyeRestScreen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &EyeRestScreen::Tick);
    hide();
}

QString EyeRestScreen::Message() {
    return QStringLiteral("看看远处，让眼睛休息一下。");
}

void EyeRestScreen::ShowRest(int seconds) {
    m_left = seconds;
    // Sized and raised like RestScreen, then counting starts from seconds.
    if (parentWidget() != nullptr) {
        setGeometry(parentWidget()->rect());
    }
    raise();
    show();
    m_timer->start();
}

void EyeRestScreen::Tick() {
    // With 20 seconds, ticks 1 to 19 show 19 down to 1, and the 20th hides the screen. A start of
    // 1 or less ends at the first tick.
    if (--m_left > 0) {
        update();
        return;
    }
    m_timer->stop();
    hide();
    emit Done();
}

void EyeRestScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_picture = QImage();
}

void EyeRestScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_picture.size() != size()) {
        m_picture = art::EyeRestPicture(size());
    }
    painter.drawImage(0, 0, m_picture);
    art::Smooth(painter);
    art::Title(painter, MessageRect(size(), 0.06), Message(), TextSize(size(), 50));
    // The max keeps the painted count from showing a negative number.
    art::OutlinedText(painter, MessageRect(size(), 0.22), QString::number(std::max(0, m_left)),
                      art::RoundFont(TextSize(size(), 64)), QColor(250, 140, 30),
                      QColor(255, 255, 240), 4, QColor(30, 60, 100, 90));
}

} // namespace kivola
