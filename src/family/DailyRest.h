#pragma once
// When the board rests: the day's limit of active time (with the minutes a parent added
// today) and the rest for the eyes after every 20 active minutes of a sitting. No clock of
// its own: the caller says which day it is and how many active minutes the day holds.

namespace kivola {

class DailyRest {
public:
    enum class Due { Nothing, EyeRest, DayDone };
    static constexpr double kEyeRestEvery = 20; // active minutes
    static constexpr int kEyeRestSeconds = 20;
    static constexpr int kParentAddsMinutes = 15;

    // What is due with activeToday minutes of active time on day (any number that changes
    // at local midnight), the day's limit in minutes (0: none) and the eyes' switch.
    Due Check(int day, double activeToday, int limitMinutes, bool eyeRest);
    // A parent gave the child more time today.
    void AddMinutes(int day, int minutes);
    // The eyes have rested: the next rest is 20 active minutes from now.
    void EyesRested(double activeToday) { m_eyesRestedAt = activeToday; }
    // A new sitting (another child): the eyes' count and today's added minutes start anew.
    void Reset();
    int AddedMinutes(int day) const { return day == m_day ? m_added : 0; }

private:
    int m_day = -1;
    int m_added = 0;
    double m_eyesRestedAt = -1; // -1: not yet known, taken at the first check
};

} // namespace kivola
