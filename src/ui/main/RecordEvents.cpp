#include "ui/main/RecordEvents.h"

#include "progress/LearningRecord.h"
#include "ui/main/Blackboard.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/Tags.h"

namespace kivola {
namespace {

// The reading in the pinyin cell above character cell tag, as UTF-8.
std::string ReadingOf(const Blackboard& board, int tag) {
    const ClickLabel* pinyin = board.Cell(1000 + tag);
    return pinyin != nullptr ? pinyin->text().toStdString() : std::string();
}

} // namespace

void RecordHeard(LearningRecord* record, const Blackboard& board, const ClickLabel* cell) {
    if (record != nullptr && cell != nullptr) {
        record->Heard(cell->text().toStdString(), ReadingOf(board, TagOf(cell)));
    }
}

void RoundTally::Begin(const Blackboard& board, const QString& target, int timeLimit) {
    m_running = true;
    m_target = target.toStdString();
    m_reading.clear();
    for (int tag = 1; tag <= 10; ++tag) {
        const ClickLabel* cell = board.Cell(tag);
        if (cell != nullptr && !target.isEmpty() && cell->text() == target) {
            m_reading = ReadingOf(board, tag);
            break;
        }
    }
    m_wrongCards = 0;
    m_timeLimit = timeLimit;
    m_clock.start();
}

void RoundTally::End(LearningRecord* record, bool won) {
    if (!m_running) {
        return;
    }
    m_running = false;
    if (record != nullptr) {
        record->Round({m_target,
                       m_reading,
                       m_wrongCards,
                       static_cast<double>(m_clock.elapsed()) / 1000.0,
                       won,
                       m_timeLimit,
                       RoundKind::Cards,
                       {},
                       false});
    }
}

} // namespace kivola
