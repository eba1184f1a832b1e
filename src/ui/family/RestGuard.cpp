/*
 * Watches the board's active time and shows the rest screens when they are due. A timer calls
 * Check every checkMs; Check gives DailyRest today's day number, active minutes, the daily limit
 * and the eye-rest setting, then shows or hides the two rest screens according to DailyRest's
 * answer. An application-wide event filter records each minute with mouse or key input while the
 * timer runs. Start must be called before any check acts; Stop halts the checks and hides both
 * screens.
 */
#include "ui/family/RestGuard.h"

#include "app/Preferences.h"
#include "ui/family/RestScreens.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace kivola {

// Parented to cover, so the guard and both screens are destroyed with the covered window.
RestGuard::RestGuard(QWidget* cover, RestHooks hooks, int checkMs)
    : QObject(cover), m_hooks(std::move(hooks)) {
    m_rest = new RestScreen(cover);
    m_eyes = new EyeRestScreen(cover);
    m_timer = new QTimer(this);
    m_timer->setInterval(checkMs);
    connect(m_timer, &QTimer::timeout, this, &RestGuard::Check);
    connect(m_rest, &RestScreen::Leave, this, [this] {
        if (m_hooks.leave) {
            m_hooks.leave();
        }
    });
    connect(m_rest, &RestScreen::MoreTime, this, &RestGuard::OnMoreTime);
    connect(m_eyes, &EyeRestScreen::Done, this,
            [this] { m_rules.EyesRested(ActiveMinutesToday()); });
    // Filtering the whole application sees input to every widget. The destructor removes the
    // filter.
    qApp->installEventFilter(this);
}

RestGuard::~RestGuard() {
    qApp->removeEventFilter(this);
}

std::int64_t RestGuard::Now() const {
    return m_hooks.now ? m_hooks.now() : QDateTime::currentMSecsSinceEpoch();
}

int RestGuard::Today() const {
    // The Julian day of the local date, so every new calendar day gives a new number for
    // DailyRest.
    return static_cast<int>(QDateTime::fromMSecsSinceEpoch(Now()).date().toJulianDay());
}

void RestGuard::Start() {
    m_rules.Reset();
    m_inputMinutes.clear();
    m_rest->HideRest();
    // The timer starts before Check, because Check returns at once while the timer is inactive.
    m_timer->start();
    Check();
}

void RestGuard::Stop() {
    m_timer->stop();
    m_rest->HideRest();
    m_eyes->hide();
}

double RestGuard::ActiveMinutesToday() const {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Now());
    // Local midnight in minutes since 1970. lower_bound then counts only today's input minutes;
    // for example, input at 9:00:10 and 9:00:50 counts as one minute.
    const std::int64_t midnight = QDateTime(now.date(), QTime(0, 0)).toMSecsSinceEpoch() / 60'000;
    const auto counted = static_cast<double>(
        std::distance(m_inputMinutes.lower_bound(midnight), m_inputMinutes.end()));
    const double recorded = m_hooks.recordMinutesToday ? m_hooks.recordMinutesToday() : 0.0;
    return std::max(counted, recorded);
}

void RestGuard::Check() {
    if (!m_timer->isActive()) {
        return;
    }
    const int limit = DailyMinutesLimit();
    const bool eyeRest = EyeRestOn();
    // Without a limit or the eyes' rest the record is not even read.
    const double active = limit > 0 || eyeRest ? ActiveMinutesToday() : 0.0;
    switch (m_rules.Check(Today(), active, limit, eyeRest)) {
    case DailyRest::Due::DayDone:
        m_eyes->hide();
        if (!m_rest->isVisible()) {
            if (m_hooks.dayDone) {
                m_hooks.dayDone();
            }
            m_rest->ShowRest();
        }
        break;
    case DailyRest::Due::EyeRest:
        m_rest->HideRest();
        if (!m_eyes->isVisible() && !(m_hooks.busy && m_hooks.busy())) {
            m_eyes->ShowRest(DailyRest::kEyeRestSeconds);
        }
        break;
    case DailyRest::Due::Nothing:
        // A parent may have lifted the limit meanwhile.
        m_rest->HideRest();
        break;
    }
}

void RestGuard::OnMoreTime() {
    if (!m_hooks.askParent || !m_hooks.askParent()) {
        return;
    }
    // The 15 minutes count from now, however far past the limit the day already is.
    const int limit = DailyMinutesLimit();
    // For example, with a limit of 30, 42 active minutes and 0 added, over is 12. Adding 12 plus
    // kParentAddsMinutes puts the new end kParentAddsMinutes after now.
    const int over =
        std::max(0, static_cast<int>(ActiveMinutesToday()) - limit - m_rules.AddedMinutes(Today()));
    m_rules.AddMinutes(Today(), over + DailyRest::kParentAddsMinutes);
    m_rest->HideRest();
    Check();
}

bool RestGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (m_timer->isActive()) {
            // Stored as the minute number; the set keeps each minute once, however many events
            // fall in it.
            m_inputMinutes.insert(Now() / 60'000);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kivola
