/*
 * Builds the test's controls on the canvas and runs the test with cards, and hands a test by ear
 * to StartListeningTest. StartTest picks the kind. A card click reaches OnCardClicked through the
 * board's CardClicked signal, and CheckAnswer then compares the uncovered character with the
 * target box. The test timer's ticks shrink the bar in OnTestTimerTick until the round is lost.
 * Every round goes into m_round, whose End or Abandon reports it to the record, and the outcome
 * leaves as TestStarted, TestWon or TimeRanOut.
 */
#include "ui/main/TestController.h"

#include "app/GbkQt.h"
#include "app/Globals.h"
#include "app/Preferences.h"
#include "assets/Assets.h"
#include "ui/main/Blackboard.h"
#include "ui/main/ClickLabel.h"
#include "ui/main/LabelStyle.h"
#include "ui/main/Services.h"
#include "ui/main/TestRules.h"
#include "ui/main/TimeBar.h"
#include "ui/main/Timers.h"
#include "ui/secondary/ExitConfirmWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace kivola {

TestController::TestController(QWidget* canvas, Blackboard* board, Services& services)
    : QObject(canvas), m_board(board), m_services(services) {
    setObjectName(QStringLiteral("TestController"));

    测试计时进度 = new TimeBar(canvas);
    测试计时进度->setObjectName(QStringLiteral("测试计时进度"));
    测试计时进度->setGeometry(0, 473, 800, 10);

    测试计时组合框 = new QComboBox(canvas);
    测试计时组合框->setObjectName(QStringLiteral("测试计时组合框"));
    测试计时组合框->setGeometry(625, 490, 90, 20);
    测试计时组合框->setEditable(false);
    // Each item carries its limit in seconds as item data, and currentData() reads it back as the
    // bar's maximum; the first item's 0 means no limit.
    for (const TimeLimit& limit : kTimeLimits) {
        测试计时组合框->addItem(QString::fromUtf8(limit.text), limit.seconds);
    }
    测试计时组合框->setCurrentIndex(0);
    QPalette palette = 测试计时组合框->palette();
    const QColor brown(172, 119, 52);
    const QColor light(236, 236, 236);
    palette.setColor(QPalette::Text, brown);
    palette.setColor(QPalette::ButtonText, brown);
    palette.setColor(QPalette::WindowText, brown);
    palette.setColor(QPalette::Base, light);
    palette.setColor(QPalette::Button, light);
    测试计时组合框->setPalette(palette);
    测试计时组合框->setCursor(AppCursor(CursorId::Hand));
    // Changing the limit stops the timer and refills the bar at once, for example to 20 of 20 for
    // "20秒钟".
    connect(测试计时组合框, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int) { ResetTestTimer(); });

    找字目标 = new ClickLabel(canvas);
    找字目标->setObjectName(QStringLiteral("找字目标"));
    找字目标->setGeometry(625, 510, 90, 90);
    找字目标->setFont(PixelFont(kKaiFace, 64));
    找字目标->setAlignment(Qt::AlignCenter);
    找字目标->setTextFormat(Qt::PlainText);
    找字目标->setStyleSheet(QStringLiteral(
        "QLabel#找字目标 { color: rgb(236,236,236); background-color: black;"
        " border-style: solid; border-width: 3px;"
        " border-top-color: rgb(223,196,160); border-left-color: rgb(223,196,160);"
        " border-right-color: rgb(172,119,52); border-bottom-color: rgb(172,119,52); }"));

    测试计时时钟 = new QTimer(canvas);
    测试计时时钟->setObjectName(QStringLiteral("测试计时时钟"));
    connect(测试计时时钟, &QTimer::timeout, this, &TestController::OnTestTimerTick);
    connect(m_board, &Blackboard::CardClicked, this, &TestController::OnCardClicked);

    // The test by ear: the loudspeaker in the target box reads the target again.
    connect(找字目标, &ClickLabel::clicked, this, &TestController::ReadTarget);
    // A single shot, so each wrong pick restarts the 600 ms wait instead of queueing a second
    // reading.
    m_readAgain = new QTimer(this);
    m_readAgain->setObjectName(QStringLiteral("听音再读时钟"));
    m_readAgain->setSingleShot(true);
    m_readAgain->setInterval(600);
    connect(m_readAgain, &QTimer::timeout, this, &TestController::ReadTarget);
    // After 4000 ms with the answer lit, OnAnswerShown emits TimeRanOut.
    m_answerTime = new QTimer(this);
    m_answerTime->setObjectName(QStringLiteral("听音答案时钟"));
    m_answerTime->setSingleShot(true);
    m_answerTime->setInterval(4000);
    connect(m_answerTime, &QTimer::timeout, this, &TestController::OnAnswerShown);
    // A child of the board, so ShowAnswer's move() works in board coordinates; it is sized to its
    // picture and hidden until needed.
    m_tryAgain = new QLabel(m_board);
    m_tryAgain->setObjectName(QStringLiteral("再试一次"));
    m_tryAgain->setPixmap(AssetPixmap(QStringLiteral("try_again")));
    m_tryAgain->resize(m_tryAgain->pixmap().size());
    m_tryAgain->setAttribute(Qt::WA_TranslucentBackground);
    m_tryAgain->hide();

    // Leaving the program in the middle of a round: the record hears of it before it closes.
    QPointer<TestController> self(this);
    // Wraps whatever endProcess was set before. The QPointer skips Abandon if the controller is
    // already destroyed, and EndProcessNow is used when no earlier handler exists.
    m_services.endProcess = [self, end = m_services.endProcess](int code) {
        if (self != nullptr) {
            self->Abandon();
        }
        end ? end(code) : EndProcessNow(code);
    };
}

void TestController::SetTargetFace(const QString& family, Qt::Alignment vertical) {
    SetDisplayFace(找字目标, family, vertical);
}

void TestController::ClearTarget() {
    找字目标->clear();
}

void TestController::ResetTestTimer() {
    m_board->setFocus();
    测试计时时钟->stop();
    // With 30 chosen, the bar becomes 30 of 30. With no limit it is 0 of 0, and no tick runs
    // because the timer starts only for index 1 and up.
    const int limit = 测试计时组合框->currentData().toInt();
    测试计时进度->setMaximum(limit);
    测试计时进度->setValue(limit);
}

void TestController::EndTest() {
    // The record hears of an unfinished round before the controller's state is cleared.
    Abandon();
    m_readAgain->stop();
    m_answerTime->stop();
    m_tryAgain->hide();
    m_byEar = false;
    m_showingAnswer = false;
    m_dimmed.clear();
    找字目标->unsetCursor();
    ClearTarget();
    ResetTestTimer();
    测试计时组合框->setEnabled(true);
}

void TestController::Abandon() {
    m_round.Abandon(m_services.record);
}

void TestController::StartTest() {
    if (ChosenTestKind() == TestKind::Cards) {
        StartCardTest();
    } else {
        StartListeningTest();
    }
}

void TestController::StartCardTest() {
    // A round by ear that was won leaves its answer's mark; nothing else of it stays.
    m_byEar = false;
    找字目标->unsetCursor();
    ResetTestTimer();
    // A number from 1 to 10 picks that character of the current lesson.
    const int r = m_services.targetDraw.Next();
    找字目标->setText(ToQ(TargetCharacter(CurrentLesson, r)));
    // The round begins with the text just put in the target box and the chosen limit.
    m_round.Begin(*m_board, 找字目标->text(), 测试计时组合框->currentData().toInt());
    if (测试计时组合框->currentIndex() != 0) {
        SetTimerPeriod(测试计时时钟, 1000);
    }
    m_board->SetLook(true);
    测试计时组合框->setEnabled(false);
    emit TestStarted();
}

void TestController::OnCardClicked(int tag) {
    // Only card tags pass; card 2003 is hidden and the character cell with tag 3 under it is
    // checked.
    if (tag < 2001 || tag > 2010) {
        return;
    }
    const QColor characters = m_board->CharacterColour();
    m_board->SetCellGroup(2000, characters, characters, true);
    if (ClickLabel* card = m_board->Cell(tag)) {
        card->hide();
    }
    if (ClickLabel* cell = m_board->Cell(tag - 2000)) {
        CheckAnswer(cell);
    }
}

void TestController::CheckAnswer(ClickLabel* cell) {
    if (cell == nullptr) {
        return;
    }
    // A wrong card plays the sound and is tallied, but the timer keeps running and the round stays
    // open.
    if (!IsTargetFound(FromQ(cell->text()), FromQ(找字目标->text()))) {
        m_services.PlaySound(QString::fromLatin1(kSoundWrongPick));
        m_round.WrongCard();
        return;
    }
    SetTimerPeriod(测试计时时钟, 0);
    m_round.End(m_services.record, true);
    Blackboard::MarkAnswer(cell);
    m_services.PlaySound(QString::fromLatin1(kSoundRightPick));
    const QColor characters = m_board->CharacterColour();
    m_board->SetCellGroup(2000, characters, characters, false);
    测试计时组合框->setEnabled(true);
    // This stops the timer and refills the bar for the next round.
    ResetTestTimer();
    emit TestWon();
}

void TestController::OnTestTimerTick() {
    // Each tick lowers the bar by one, so a 10-second limit ends on the tenth tick, when the value
    // reaches 0.
    测试计时进度->setValue(测试计时进度->value() - 1);
    if (测试计时进度->value() != 0) {
        return;
    }
    // A round by ear ends in ShowAnswer, and TimeRanOut comes later from OnAnswerShown.
    if (m_byEar) {
        ShowAnswer();
        return;
    }
    SetTimerPeriod(测试计时时钟, 0);
    // The card round is recorded as lost before the optional loss message and the signal.
    m_round.End(m_services.record, false);
    if (m_services.showLossMessage) {
        m_services.showLossMessage();
    }
    emit TimeRanOut();
}

} // namespace kivola
