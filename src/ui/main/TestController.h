#pragma once
// The test: its controls (the time bar, the time-limit box, the target box and the test
// timer) and its two kinds, as the parent chose. With cards: the draw of the target, the
// turned card and its check. By ear: the target is read aloud and the child finds it among
// the visible characters. What the rest of the board does when a test starts, is won or runs
// out, the main window decides on the signals.

#include "ui/main/RecordEvents.h"

#include <QList>
#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class QTimer;
class QWidget;

namespace kivola {

class Blackboard;
class ClickLabel;
class TimeBar;
struct Services;

class TestController final : public QObject {
    Q_OBJECT
public:
    // Makes the test's controls on canvas, above what lies there already; board is the
    // blackboard whose cards the test turns. services must outlive the controller; its end
    // of the process first tells the record of a round left unfinished.
    TestController(QWidget* canvas, Blackboard* board, Services& services);

    // Starts the test the parent chose: by ear, or with cards.
    void StartTest();
    // Covers the characters with cards and shows a randomly drawn one as the target.
    void StartCardTest();
    // Reads a target drawn from the memory of the child's rounds, the characters visible.
    void StartListeningTest();
    // Stops the test timer and refills the time bar to the selected limit.
    void ResetTestTimer();
    // Empties the target box.
    void ClearTarget();
    // Back to learning: a round under way is told to the record as abandoned; the target box
    // empty, the timer stopped, the bar full, the time-limit box usable.
    void EndTest();
    // A round under way is told to the record as left unfinished.
    void Abandon();
    // A click on the card with this tag (2001..2010): uncovers its character and checks it.
    void OnCardClicked(int tag);
    // Whether the character under a turned card is the target; a found target wins.
    void CheckAnswer(ClickLabel* cell);
    // One second of a limited test: the bar shrinks; when it is empty the child has lost.
    void OnTestTimerTick();

    // Whether a round by ear is under way, its answer shown included.
    bool ListeningRoundRunning() const { return m_byEar; }
    // The character the last round by ear read aloud (empty before the first).
    const QString& ListeningTarget() const { return m_lastTarget; }
    // A click on a character cell: during a round by ear it is the child's pick and the test
    // takes it (true); otherwise it is learning's (false).
    bool TakeCharacterClick(ClickLabel* cell);
    // Reads the target of the round by ear aloud (again), by the pinyin its cell shows.
    void ReadTarget();
    // The answer of a round by ear lost to the time has been shown: back to learning.
    void OnAnswerShown();

    // Gives the target box the display face and its vertical alignment.
    void SetTargetFace(const QString& family, Qt::Alignment vertical);

signals:
    // A test began: the controls that must wait for its end are to be disabled.
    void TestStarted();
    // The target was found: those controls are usable again.
    void TestWon();
    // The time ran out and the child has closed the message (by ear: has seen the answer):
    // back to learning.
    void TimeRanOut();

private:
    // By ear: the pick of a character that is not the target.
    void PickWrong(ClickLabel* cell);
    void WinListening(ClickLabel* cell);
    // By ear, out of time: the target lights up, is read and the "try again" picture comes.
    void ShowAnswer();
    // The character cells back in the character colour (dimmed ones included).
    void UndimCharacters();
    // The character cell holding the target by ear, or null.
    ClickLabel* TargetCell() const;

    Blackboard* m_board;
    Services& m_services;
    TimeBar* 测试计时进度 = nullptr;
    QComboBox* 测试计时组合框 = nullptr;
    ClickLabel* 找字目标 = nullptr;
    QTimer* 测试计时时钟 = nullptr;
    RoundTally m_round;

    // The round by ear.
    bool m_byEar = false;
    bool m_showingAnswer = false;
    QString m_target;
    // The last round's target by ear: never the next one's when another can be drawn.
    QString m_lastTarget;
    QList<int> m_dimmed;
    // The target is read again a moment after the wrong-pick sound, not over it.
    QTimer* m_readAgain = nullptr;
    // How long the answer is shown after the time ran out.
    QTimer* m_answerTime = nullptr;
    QLabel* m_tryAgain = nullptr;
};

} // namespace kivola
