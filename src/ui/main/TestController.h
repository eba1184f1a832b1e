#pragma once
// The find-the-character test: its controls (the time bar, the time-limit box, the target
// box and the test timer), the draw of the target, the turned card and its check, and the
// time limit. What the rest of the board does when a test starts, is won or runs out, the
// main window decides on the signals.

#include "ui/main/RecordEvents.h"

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
    // blackboard whose cards the test turns. services must outlive the controller.
    TestController(QWidget* canvas, Blackboard* board, Services& services);

    // Covers the characters with cards and shows a randomly drawn one as the target.
    void StartTest();
    // Stops the test timer and refills the time bar to the selected limit.
    void ResetTestTimer();
    // Empties the target box.
    void ClearTarget();
    // Back to learning: the target box empty, the timer stopped, the bar full, the
    // time-limit box usable.
    void EndTest();
    // A click on the card with this tag (2001..2010): uncovers its character and checks it.
    void OnCardClicked(int tag);
    // Whether the character under a turned card is the target; a found target wins.
    void CheckAnswer(ClickLabel* cell);
    // One second of a limited test: the bar shrinks; when it is empty the child has lost.
    void OnTestTimerTick();

    // Gives the target box the display face and its vertical alignment.
    void SetTargetFace(const QString& family, Qt::Alignment vertical);

signals:
    // A test began: the controls that must wait for its end are to be disabled.
    void TestStarted();
    // The target was found: those controls are usable again.
    void TestWon();
    // The time ran out and the child has closed the message: back to learning.
    void TimeRanOut();

private:
    Blackboard* m_board;
    Services& m_services;
    TimeBar* 测试计时进度 = nullptr;
    QComboBox* 测试计时组合框 = nullptr;
    QLabel* 找字目标 = nullptr;
    QTimer* 测试计时时钟 = nullptr;
    RoundTally m_round;
};

} // namespace kivola
