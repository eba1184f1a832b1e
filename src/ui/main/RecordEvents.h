#pragma once
// What the board tells the learning record: a click on a character with the reading its
// pinyin cell shows, and each round of the test. The record may be absent (null).

#include <QElapsedTimer>
#include <QString>

#include <string>

namespace kivola {

class Blackboard;
class ClickLabel;
class LearningRecord;

// A click on the character cell (tag 1..10): its character and its pinyin cell's reading.
void RecordHeard(LearningRecord* record, const Blackboard& board, const ClickLabel* cell);

// The round of the test under way.
class RoundTally {
public:
    // A round begins: its target as the target box shows it and the time limit (0: none).
    void Begin(const Blackboard& board, const QString& target, int timeLimit);
    // A turned card was not the target.
    void WrongCard() { ++m_wrongCards; }
    // The round ended, found or lost to the time: the record is told once.
    void End(LearningRecord* record, bool won);

private:
    bool m_running = false;
    std::string m_target;
    std::string m_reading;
    int m_wrongCards = 0;
    int m_timeLimit = 0;
    QElapsedTimer m_clock;
};

} // namespace kivola
