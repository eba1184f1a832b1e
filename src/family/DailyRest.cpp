/*
 * Decides which rest is due from the day and active minutes the caller gives. The day's limit is
 * checked before the eyes' rest, so a finished day takes precedence.
 */
#include "family/DailyRest.h"

namespace kivola {

DailyRest::Due DailyRest::Check(int day, double activeToday, int limitMinutes, bool eyeRest) {
    if (day != m_day) {
        m_day = day;
        m_added = 0;
        // Past midnight the day's count starts again from nothing.
        m_eyesRestedAt = m_eyesRestedAt < 0 ? activeToday : 0;
    }
    // The first check, or an active count that went back, restarts the eyes' count at this point.
    if (m_eyesRestedAt < 0 || activeToday < m_eyesRestedAt) {
        m_eyesRestedAt = activeToday;
    }
    // For example, a limit of 30 with 15 added ends the day at 45 active minutes.
    if (limitMinutes > 0 && activeToday >= limitMinutes + m_added) {
        return Due::DayDone;
    }
    if (eyeRest && activeToday - m_eyesRestedAt >= kEyeRestEvery) {
        return Due::EyeRest;
    }
    return Due::Nothing;
}

void DailyRest::AddMinutes(int day, int minutes) {
    if (day != m_day) {
        m_day = day;
        m_added = 0;
    }
    m_added += minutes;
}

void DailyRest::Reset() {
    m_day = -1;
    m_added = 0;
    m_eyesRestedAt = -1;
}

} // namespace kivola
