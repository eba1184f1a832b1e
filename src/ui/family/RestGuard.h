#pragma once
// Watches the child's active time and rests the board: the day's limit (每天最多学习) and the
// rest for the eyes (护眼提醒), both read from the current child's settings at every look.
// Active time is what the child's record holds for today, or what this run has seen of the
// child's mouse and keyboard when that is more (a record that cannot be read counts nothing).

#include "family/DailyRest.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <set>

class QTimer;
class QWidget;

namespace kivola {

class EyeRestScreen;
class RestScreen;

struct RestHooks {
    // The current child's active minutes today as their record holds them; empty: none.
    std::function<double()> recordMinutesToday;
    // Milliseconds since 1970; empty: the system clock.
    std::function<std::int64_t()> now;
    // The lock's question for the parent's 15 more minutes; true when answered right.
    std::function<bool()> askParent;
    // The program's way out (the lock, then the exit confirmation).
    std::function<void()> leave;
    // Whether the eyes' rest should wait (a test is under way).
    std::function<bool()> busy;
    // The day's rest is coming over the board: a test under way ends first.
    std::function<void()> dayDone;
};

class RestGuard final : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckMs = 30'000;

    // The rest screens cover cover (the main window).
    RestGuard(QWidget* cover, RestHooks hooks, int checkMs = kCheckMs);
    ~RestGuard() override;

    // Starts looking (a child has been chosen) or starts anew for another child.
    void Start();
    // Stops looking (the children's picker is up); Start begins again.
    void Stop();
    // One look at the time: shows a rest when one is due.
    void Check();
    // Today's active minutes as counted now.
    double ActiveMinutesToday() const;

    RestScreen* Rest() const { return m_rest; }
    EyeRestScreen* Eyes() const { return m_eyes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::int64_t Now() const;
    int Today() const;
    void OnMoreTime();

    RestHooks m_hooks;
    DailyRest m_rules;
    QTimer* m_timer;
    RestScreen* m_rest;
    EyeRestScreen* m_eyes;
    // The minutes (since 1970) of this run in which the child used the mouse or the keyboard.
    std::set<std::int64_t> m_inputMinutes;
};

} // namespace kivola
