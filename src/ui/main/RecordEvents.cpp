/*
 * Passes the board's learning events to the record. RecordHeard handles single character clicks.
 * RoundTally gathers a test round's target, reading, wrong cards, wrong picks and elapsed time
 * from Begin until End or Abandon, then hands them over once. Readings come from the pinyin cell
 * whose tag is the character's tag plus 1000.
 */
#include "ui/main/RecordEvents.h"

#include "ui/main/Blackboard.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/Tags.h"

#include <utility>

namespace kivola {
namespace {

// The reading in the pinyin cell above character cell tag, as UTF-8.
std::string ReadingOf(const Blackboard& board, int tag) {
    // Character 3 reads from cell 1003; a missing cell gives an empty reading.
    const ClickLabel* pinyin = board.Cell(1000 + tag);
    return pinyin != nullptr ? pinyin->text().toStdString() : std::string();
}

} // namespace

void RecordHeard(LearningRecord* record, const Blackboard& board, const ClickLabel* cell) {
    if (record != nullptr && cell != nullptr && !cell->text().trimmed().isEmpty()) {
        record->Heard(cell->text().toStdString(), ReadingOf(board, TagOf(cell)));
    }
}

void RoundTally::Begin(const Blackboard& board, const QString& target, int timeLimit,
                       RoundKind kind) {
    m_running = true;
    m_kind = kind;
    m_target = target.toStdString();
    m_reading.clear();
    // Only tags 1..10 are searched, and the first cell whose text equals target gives the reading.
    // An empty target, or one not on the board, leaves the reading empty.
    for (int tag = 1; tag <= 10; ++tag) {
        const ClickLabel* cell = board.Cell(tag);
        if (cell != nullptr && !target.isEmpty() && cell->text() == target) {
            m_reading = ReadingOf(board, tag);
            break;
        }
    }
    m_wrongCards = 0;
    m_wrongPicks.clear();
    m_timeLimit = timeLimit;
    m_clock.start();
}

void RoundTally::WrongPick(const QString& character) {
    ++m_wrongCards;
    m_wrongPicks.push_back(character.toStdString());
}

void RoundTally::End(LearningRecord* record, bool won) {
    Tell(record, won, false);
}

void RoundTally::Abandon(LearningRecord* record) {
    Tell(record, false, true);
}

void RoundTally::Tell(LearningRecord* record, bool won, bool abandoned) {
    // This guard makes End and Abandon tell the record at most once per Begin.
    if (!m_running) {
        return;
    }
    m_running = false;
    if (record != nullptr) {
        RoundEvent round;
        round.target = m_target;
        round.reading = m_reading;
        round.wrongCards = m_wrongCards;
        // Milliseconds since Begin become seconds: 2500 ms gives 2.5.
        round.seconds = static_cast<double>(m_clock.elapsed()) / 1000.0;
        round.won = won;
        round.timeLimit = m_timeLimit;
        round.kind = m_kind;
        round.wrongPicks = std::move(m_wrongPicks);
        round.abandoned = abandoned;
        record->Round(std::move(round));
    }
    // Clearing after the move leaves the moved-from vector surely empty for the next round.
    m_wrongPicks.clear();
}

} // namespace kivola
