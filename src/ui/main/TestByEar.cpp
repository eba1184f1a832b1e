// The test by ear: the target is read aloud, the ten characters stay visible and the child
// clicks the one heard. A wrong pick dims that character and reads the target again; when
// the time runs out the answer lights up in its cell and is read once more.
#include "ui/main/TestController.h"

#include "app/GbkQt.h"
#include "assets/Assets.h"
#include "memory/Memory.h"
#include "progress/LearningRecord.h"
#include "speech/SpeechEngine.h"
#include "ui/main/Blackboard.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/LabelStyle.h"
#include "ui/main/Services.h"
#include "ui/main/Tags.h"
#include "ui/main/TimeBar.h"
#include "ui/main/Timers.h"
#include "ui/strokes/StrokeAnimator.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace kivola {
namespace {

// The colours of the answer shown after the time ran out: a lit cell.
const QColor kLitBackground(255, 224, 110);
const QColor kLitText(150, 40, 0);

// A picked wrong character fades into the blackboard.
QColor Dimmed(const QColor& characters, const QColor& board) {
    auto mix = [](int a, int b) { return a + (b - a) * 3 / 4; };
    return QColor(mix(characters.red(), board.red()), mix(characters.green(), board.green()),
                  mix(characters.blue(), board.blue()));
}

} // namespace

void TestController::StartListeningTest() {
    ResetTestTimer();
    // The board's characters that can be a target: each character once, no blank places.
    std::vector<std::string> characters(10);
    std::vector<QString> seen;
    for (int tag = 1; tag <= 10; ++tag) {
        const ClickLabel* cell = m_board->Cell(tag);
        const QString text = cell != nullptr ? cell->text() : QString();
        if (text.trimmed().isEmpty() || std::find(seen.begin(), seen.end(), text) != seen.end()) {
            continue;
        }
        seen.push_back(text);
        characters[static_cast<std::size_t>(tag - 1)] = text.toStdString();
    }
    int previous = -1;
    for (int i = 0; i < 10; ++i) {
        if (!m_lastTarget.isEmpty() &&
            characters[static_cast<std::size_t>(i)] == m_lastTarget.toStdString()) {
            previous = i;
        }
    }
    // The memory as the record holds it now, read without waiting for the writer: a round
    // just ended may not be in it yet.
    const std::int64_t now = RecordNow();
    const memory::Memory memory = memory::ReadMemory(
        m_services.record != nullptr ? m_services.record->Path() : std::string(), now);
    const int chosen =
        memory::ChooseTarget(memory, characters, now, previous, m_services.targetDraw.Generator());
    if (chosen < 0) {
        // A board without characters has nothing to find.
        return;
    }
    m_target = QString::fromStdString(characters[static_cast<std::size_t>(chosen)]);
    m_lastTarget = m_target;
    m_byEar = true;
    m_showingAnswer = false;
    m_dimmed.clear();
    m_round.Begin(*m_board, m_target, 测试计时组合框->currentData().toInt(), RoundKind::ByEar);

    ClearTarget();
    找字目标->setPixmap(AssetPixmap(QStringLiteral("loudspeaker")));
    找字目标->setCursor(AppCursor(CursorId::Character));
    if (测试计时组合框->currentIndex() != 0) {
        SetTimerPeriod(测试计时时钟, 1000);
    }
    // The characters stay visible; their pinyin would give the answer away.
    m_board->Strokes().StopAll();
    const QColor board = m_board->BlackboardColour();
    m_board->SetCellGroup(0, m_board->CharacterColour(), board, true);
    m_board->SetCellGroup(1000, m_board->PinyinColour(), board, false);
    m_board->SetCellGroup(2000, m_board->CharacterColour(), m_board->CharacterColour(), false);
    测试计时组合框->setEnabled(false);
    emit TestStarted();
    // The word is what the child listens for: the last round's sound does not cover it.
    m_services.StopSound();
    ReadTarget();
}

ClickLabel* TestController::TargetCell() const {
    for (int tag = 1; tag <= 10; ++tag) {
        ClickLabel* cell = m_board->Cell(tag);
        if (cell != nullptr && !m_target.isEmpty() && cell->text() == m_target) {
            return cell;
        }
    }
    return nullptr;
}

void TestController::ReadTarget() {
    const ClickLabel* cell = m_byEar ? TargetCell() : nullptr;
    if (cell == nullptr || m_services.speech == nullptr) {
        return;
    }
    const ClickLabel* pinyin = m_board->Cell(1000 + TagOf(cell));
    m_services.speech->Stop();
    m_services.speech->SpeakCharacter(FromQ(cell->text()),
                                      pinyin != nullptr ? FromQ(pinyin->text()) : std::string());
}

bool TestController::TakeCharacterClick(ClickLabel* cell) {
    if (!m_byEar) {
        return false;
    }
    const int tag = TagOf(cell);
    if (m_showingAnswer || cell == nullptr || tag < 1 || tag > 10 || m_dimmed.contains(tag) ||
        cell->text().trimmed().isEmpty()) {
        return true;
    }
    if (cell->text() == m_target) {
        WinListening(cell);
    } else {
        PickWrong(cell);
    }
    return true;
}

void TestController::PickWrong(ClickLabel* cell) {
    m_services.PlaySound(QString::fromLatin1(kSoundWrongPick));
    m_round.WrongPick(cell->text());
    const QColor board = m_board->BlackboardColour();
    SetLabelColours(cell, Dimmed(m_board->CharacterColour(), board), &board);
    m_dimmed.append(TagOf(cell));
    m_readAgain->start();
}

void TestController::UndimCharacters() {
    const QColor board = m_board->BlackboardColour();
    for (int tag : m_dimmed) {
        if (ClickLabel* cell = m_board->Cell(tag)) {
            SetLabelColours(cell, m_board->CharacterColour(), &board);
        }
    }
    m_dimmed.clear();
}

void TestController::WinListening(ClickLabel* cell) {
    SetTimerPeriod(测试计时时钟, 0);
    m_readAgain->stop();
    m_round.End(m_services.record, true);
    UndimCharacters();
    Blackboard::MarkAnswer(cell);
    m_services.PlaySound(QString::fromLatin1(kSoundRightPick));
    m_byEar = false;
    // The found character takes the loudspeaker's place, as a won card test leaves it.
    找字目标->unsetCursor();
    ClearTarget();
    找字目标->setText(m_target);
    测试计时组合框->setEnabled(true);
    ResetTestTimer();
    emit TestWon();
}

void TestController::ShowAnswer() {
    SetTimerPeriod(测试计时时钟, 0);
    m_readAgain->stop();
    m_round.End(m_services.record, false);
    m_showingAnswer = true;
    UndimCharacters();
    ClickLabel* target = TargetCell();
    int row = 0;
    for (int tag = 1; tag <= 10; ++tag) {
        ClickLabel* cell = m_board->Cell(tag);
        if (cell != nullptr && cell->text() == m_target) {
            SetLabelColours(cell, kLitText, &kLitBackground);
        }
    }
    if (target != nullptr) {
        row = (TagOf(target) - 1) / 5;
    }
    // The picture lies over the other row, so the lit answer stays in sight.
    const QSize size = m_tryAgain->size();
    const int x = (m_board->width() - size.width()) / 2;
    const int y = row == 0 ? 185 + (165 - size.height()) / 2 : 15 + (150 - size.height()) / 2;
    m_tryAgain->move(x, y);
    m_tryAgain->raise();
    m_tryAgain->show();
    ReadTarget();
    m_answerTime->start();
}

void TestController::OnAnswerShown() {
    if (!m_showingAnswer) {
        return;
    }
    m_answerTime->stop();
    emit TimeRanOut();
}

} // namespace kivola
