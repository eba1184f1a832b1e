#pragma once
// What the board tells the learning record: a click on a character with the reading its
// pinyin cell shows, and each round of the test. The record may be absent (null).

#include "progress/LearningRecord.h"

#include <QElapsedTimer>
#include <QString>

#include <string>
#include <vector>

namespace kivola {

class Blackboard;
class ClickLabel;

// A click on the character cell (tag 1..10): its character and its pinyin cell's reading.
// An empty or blank cell is not a character and is not told.
void RecordHeard(LearningRecord* record, const Blackboard& board, const ClickLabel* cell);

// The round of the test under way.
class RoundTally {
public:
    // A round begins: its kind, its target as the target box shows it (or as it is heard) and
    // the time limit (0: none).
    void Begin(const Blackboard& board, const QString& target, int timeLimit,
               RoundKind kind = RoundKind::Cards);
    // A turned card was not the target.
    void WrongCard() { ++m_wrongCards; }
    // By ear: this character was picked in the target's place.
    void WrongPick(const QString& character);
    // The round ended, found or lost to the time: the record is told once.
    void End(LearningRecord* record, bool won);
    // The round was left unfinished: told once, as abandoned. Nothing when none runs.
    void Abandon(LearningRecord* record);
    bool Running() const { return m_running; }

private:
    void Tell(LearningRecord* record, bool won, bool abandoned);

    bool m_running = false;
    RoundKind m_kind = RoundKind::Cards;
    std::string m_target;
    std::string m_reading;
    int m_wrongCards = 0;
    std::vector<std::string> m_wrongPicks;
    int m_timeLimit = 0;
    QElapsedTimer m_clock;
};

} // namespace kivola
