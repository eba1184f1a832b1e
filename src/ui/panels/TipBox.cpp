/*
 * Holds one tip per control and shows at most one balloon at a time, driven by three pieces of
 * state: m_under, the control the caller reports the pointer on; m_shownFor, whose tip is up; and
 * m_spent, set once that tip timed out or was dismissed. The caller reports movement, leaving and
 * clicks; movement over a control with a tip not yet shown restarts the single-shot show timer,
 * and when it runs out ShowTipFor puts the balloon in the control's window and starts the hide
 * timer. m_spent is cleared only when the pointer moves to another control or leaves, so a tip
 * shows once per visit.
 */
#include "ui/panels/TipBox.h"

#include "ui/panels/TipBalloon.h"

#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace kivola {

TipBox::TipBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("即时提示"));
    // It has a place among the controls but covers none of them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(24, 20);

    m_showTimer = new QTimer(this);
    m_showTimer->setObjectName(QStringLiteral("TipShowTimer"));
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(kShowDelay);
    connect(m_showTimer, &QTimer::timeout, this, &TipBox::OnShowDelayElapsed);

    m_hideTimer = new QTimer(this);
    m_hideTimer->setObjectName(QStringLiteral("TipHideTimer"));
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(kShowTime);
    connect(m_hideTimer, &QTimer::timeout, this, &TipBox::OnShowTimeElapsed);
}

// m_balloon is a QPointer, so once the window has destroyed the balloon data() is null and the
// delete does nothing.
TipBox::~TipBox() {
    // The balloon lives in the window of the controls, not in the box.
    delete m_balloon.data();
}

void TipBox::SetIconList(const QPixmap& strip, int count) {
    m_icons.clear();
    if (strip.isNull()) {
        return;
    }
    const QRect whole = strip.rect();
    for (int i = 0; i < count; ++i) {
        // Cell i sits in column i % 4, row i / 4: icon 5 is at (32, 32). A cell outside the strip
        // gives a null picture, so later numbers keep their places.
        const QRect cell((i % 4) * kIconSize, (i / 4) * kIconSize, kIconSize, kIconSize);
        m_icons.append(whole.contains(cell) ? strip.copy(cell) : QPixmap());
    }
}

QPixmap TipBox::Icon(int index) const {
    if (index < 0 || index >= m_icons.size()) {
        return QPixmap();
    }
    return m_icons.at(index);
}

void TipBox::SetTip(QWidget* control, const QString& text, int iconIndex) {
    if (control == nullptr) {
        return;
    }
    // The destroyed connection is made once per control, so replacing a tip adds none; the hash is
    // keyed by QObject pointer because destroyed hands over only the QObject.
    if (!m_tips.contains(control)) {
        connect(control, &QObject::destroyed, this, [this](QObject* gone) { m_tips.remove(gone); });
    }
    m_tips.insert(control, Tip{text, iconIndex});
}

bool TipBox::HasTip(const QWidget* control) const {
    return m_tips.contains(control);
}

QString TipBox::TipText(const QWidget* control) const {
    return m_tips.value(control).text;
}

int TipBox::TipIcon(const QWidget* control) const {
    return m_tips.contains(control) ? m_tips.value(control).icon : -1;
}

void TipBox::PointerMovedOver(QWidget* control) {
    if (control == nullptr) {
        return;
    }
    // A new control hides any tip that is up and clears spent, so each control gets its own
    // chance.
    if (control != m_under) {
        HideTip();
        m_showTimer->stop();
        m_under = control;
        m_spent = false;
    }
    // A spent tip, or one already up, is not restarted by further movement.
    if (m_spent || m_shownFor == control) {
        return;
    }
    if (!HasTip(control)) {
        m_showTimer->stop();
        return;
    }
    // Each movement starts the wait again: the tip shows once the pointer rests.
    m_showTimer->start();
}

void TipBox::PointerLeft(QWidget* control) {
    if (control == nullptr) {
        return;
    }
    if (control == m_under) {
        m_showTimer->stop();
        m_under = nullptr;
        m_spent = false;
    }
    if (control == m_shownFor) {
        HideTip();
    }
}

void TipBox::Dismiss(QWidget* control) {
    // Only the control under the pointer can be dismissed; spent keeps its tip away until the
    // pointer leaves or moves to another control.
    if (control == nullptr || control != m_under) {
        return;
    }
    m_showTimer->stop();
    m_spent = true;
    HideTip();
}

void TipBox::SetShowDelay(int milliseconds) {
    // Negative values are taken as 0.
    m_showTimer->setInterval(std::max(0, milliseconds));
}

void TipBox::SetShowTime(int milliseconds) {
    m_hideTimer->setInterval(std::max(0, milliseconds));
}

int TipBox::ShowDelay() const {
    return m_showTimer->interval();
}

int TipBox::ShowTime() const {
    return m_hideTimer->interval();
}

void TipBox::OnShowDelayElapsed() {
    // The timer is single-shot, so stopping matters only when this is called directly; the control
    // is checked again because it may have been hidden, disabled or left since the wait began.
    m_showTimer->stop();
    QWidget* control = m_under;
    if (control == nullptr || m_spent || m_shownFor == control || !HasTip(control) ||
        !control->isVisible() || !control->isEnabled()) {
        return;
    }
    ShowTipFor(control);
}

void TipBox::OnShowTimeElapsed() {
    m_hideTimer->stop();
    if (m_shownFor != nullptr) {
        HideTip();
        // Marked spent only when a tip was actually up, so the same visit does not bring it back.
        m_spent = true;
    }
}

QWidget* TipBox::ShownFor() const {
    return m_shownFor;
}

TipBalloon* TipBox::Balloon() const {
    return m_balloon.data();
}

void TipBox::ShowTipFor(QWidget* control) {
    // Handlers of AboutToShow may delete the control or change m_under; the guard lets the tip
    // show only if the control still exists and is still under the pointer.
    QPointer<QWidget> guard(control);
    emit AboutToShow(control);
    if (guard.isNull() || guard != m_under) {
        return;
    }
    // The balloon is a child of the control's window, above everything in it: it needs no
    // window manager and no compositor to take its shape.
    QWidget* host = control->window();
    // Created on first use in the window, and moved when a tip belongs to another window.
    if (m_balloon.isNull()) {
        m_balloon = new TipBalloon(host);
    } else if (m_balloon->parentWidget() != host) {
        m_balloon->setParent(host);
    }
    const Tip tip = m_tips.value(control);
    m_balloon->SetTip(tip.text, Icon(tip.icon));

    // target and bounds are both in the window's coordinates, as PlaceBeside needs them in one
    // system.
    const QRect target(control->mapTo(host, QPoint(0, 0)), control->size());
    QRect bounds = host->rect();
    // The window's rectangle is cut down to the screen's available area mapped into it; if they do
    // not overlap, the window's rectangle is used alone.
    if (QScreen* screen = control->screen()) {
        const QRect available = screen->availableGeometry();
        const QRect onScreen(host->mapFromGlobal(available.topLeft()), available.size());
        if (bounds.intersects(onScreen)) {
            bounds = bounds.intersected(onScreen);
        }
    }
    m_balloon->PlaceBeside(target, bounds);
    // Raised above the window's other children so no control covers it.
    m_balloon->raise();
    m_balloon->show();
    m_shownFor = control;
    m_hideTimer->start();
}

void TipBox::HideTip() {
    // spent is left alone; the callers decide whether the tip may come back.
    m_hideTimer->stop();
    if (!m_balloon.isNull()) {
        m_balloon->hide();
    }
    m_shownFor = nullptr;
}

void TipBox::paintEvent(QPaintEvent*) {
    // Shows nothing in its own place.
}

} // namespace kivola
