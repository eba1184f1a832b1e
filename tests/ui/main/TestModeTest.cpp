// The find-the-character test: cards, target, the turned card, the time limit and its bar,
// the sounds, the loss message, and leaving (or not) in the middle of a test.
#include "support/ShownWindow.h"

#include "app/GbkQt.h"
#include "app/Preferences.h"
#include "assets/Assets.h"
#include "lessons/LessonText.h"
#include "ui/main/TestRules.h"
#include "ui/main/Timers.h"
#include "ui/secondary/ExitConfirmWindow.h"

#include <QMessageBox>

using namespace kivola;
using namespace kivola::test;

namespace {

// Each sound the recording service gets is logged as "play " plus the sound's name, so these two
// strings are what m_world.sounds is compared against after a wrong or right pick.
const QString kWrong = QStringLiteral("play ") + QString::fromLatin1(kSoundWrongPick);
const QString kRight = QStringLiteral("play ") + QString::fromLatin1(kSoundRightPick);

// Seeds draw so that the next test's target is character number r.
bool SeedForTarget(TargetDraw& draw, int r) {
    // Tries seeds 1 to 9999 on a fresh draw until one whose first Next() gives r, then gives that
    // seed to the shared draw. This relies on Seed putting the draw in the same state as
    // constructing it with that seed. If no seed fits, it returns false and the draw is left
    // untouched.
    for (std::uint32_t seed = 1; seed < 10000; ++seed) {
        if (TargetDraw(seed).Next() == r) {
            draw.Seed(seed);
            return true;
        }
    }
    return false;
}

} // namespace

// Each test slot gets a fresh World from init and loses its window and World in cleanup. A window
// made by one test never carries over to the next.
class TestModeTest : public QObject {
    Q_OBJECT

private:
    World m_world;
    std::unique_ptr<MainWindow> m_window;

    // Starts a test with the test button, with the limit at index limit and the target r.
    Controls StartTestOn(int r, int limit = 0) {
        if (!m_window) {
            m_window = MakeShownWindow(m_world);
        }
        Controls c(*m_window);
        c.测试计时组合框->setCurrentIndex(limit);
        // A missing seed only warns, so the test still starts, but on whatever target the draw
        // gives. The assertions on the target character then fail instead.
        if (!SeedForTarget(m_world.services.targetDraw, r)) {
            qWarning("no seed draws %d", r);
        }
        QTest::mouseClick(c.按钮测试, Qt::LeftButton);
        return c;
    }

    // Whether the board is in the learning look with the controls of a test usable.
    void VerifyTestControlsEnabled(bool enabled) {
        // With enabled false this is the in-test look, and with true the learning look. Function
        // buttons 1 to 5 follow the flag. Button 6, the exit button and the reset button are
        // checked as enabled in both cases.
        Controls c(*m_window);
        QCOMPARE(c.按钮测试->isEnabled(), enabled);
        QCOMPARE(c.按钮显隐拼音->isEnabled(), enabled);
        QCOMPARE(c.测试计时组合框->isEnabled(), enabled);
        for (int tag = 1; tag <= 5; ++tag) {
            QCOMPARE(c.functions->Button(tag)->isEnabled(), enabled);
        }
        // Ways out stay usable throughout.
        QVERIFY(c.functions->Button(6)->isEnabled());
        QVERIFY(c.按钮退出->isEnabled());
        QVERIFY(c.按钮复位->isEnabled());
    }

    QList<int> OpenCards() {
        // Card i is the cell tagged 2000 + i, and a hidden card means its character underneath is
        // uncovered. The result lists the uncovered places in ascending order 1 to 10, so it can
        // be compared to a literal list.
        QList<int> open;
        for (int i = 1; i <= 10; ++i) {
            if (Controls(*m_window).Cell(2000 + i)->isHidden()) {
                open << i;
            }
        }
        return open;
    }

    // Everything a child could see or that keeps running, for before/after comparisons.
    QStringList Snapshot() {
        // The result is an ordered list: 30 cells (character, pinyin and card for each of ten
        // tags) with four fields each, then ten fields for the target, bar, timer, limit, buttons,
        // pinyin state, visibility and lesson title. Two snapshots compare equal only if every
        // field matches in the same position.
        Controls c(*m_window);
        QStringList state;
        for (int tag = 1; tag <= 10; ++tag) {
            for (int offset : {0, 1000, 2000}) {
                ClickLabel* cell = c.Cell(offset + tag);
                state << cell->text() << QString::number(cell->isVisible()) << TextOf(cell).name()
                      << BackOf(cell).name();
            }
        }
        state << c.找字目标->text() << QString::number(c.测试计时进度->maximum())
              << QString::number(c.测试计时进度->value())
              << QString::number(TimerPeriod(c.测试计时时钟))
              << QString::number(c.测试计时组合框->currentIndex())
              << QString::number(c.按钮测试->isEnabled())
              << QString::number(c.functions->Button(1)->isEnabled())
              << QString::number(c.w.PinyinShown()) << QString::number(c.w.isVisible())
              << c.课程标签->text();
        return state;
    }

private slots:
    // The settings file written here picks the test with cards for every test in this class.
    // Without it the test button would start the test by ear instead.
    void init() {
        m_world.Install();
        // The test with cards, as a parent chooses it.
        WriteSettingsFile(m_world.dir->path(), QStringLiteral("[家长设置]\n测试方式=翻牌找字\n"));
    }

    void cleanup() {
        m_window.reset();
        m_world.Remove();
    }

    // The limit is an index into kTimeLimits. Index 0 runs with no time, so its timer is stopped
    // and reports period 0. Indexes 1 and 9 tick once a second.
    void startCoversEveryCharacter_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("period");
        QTest::newRow("无时间限制") << 0 << 0;
        QTest::newRow("10秒钟") << 1 << 1000;
        QTest::newRow("5分钟") << 9 << 1000;
    }
    void startCoversEveryCharacter() {
        QFETCH(int, limit);
        QFETCH(int, period);
        Controls c = StartTestOn(4, limit);
        QCOMPARE(c.找字目标->text(), QStringLiteral("学"));
        QCOMPARE(TimerPeriod(c.测试计时时钟), period);
        const int seconds = kTimeLimits[limit].seconds;
        QCOMPARE(c.测试计时进度->maximum(), seconds);
        QCOMPARE(c.测试计时进度->value(), seconds);
        const QColor characters = c.黑板->CharacterColour();
        // A card is painted over its character because it has the same geometry and comes later
        // among the blackboard's children. Its background is the character colour, so the
        // character is fully covered.
        const QList<QObject*> order = c.黑板->children();
        for (int i = 1; i <= 10; ++i) {
            ClickLabel* card = c.Cell(2000 + i);
            ClickLabel* character = c.Cell(i);
            QVERIFY(card->isVisible());
            QCOMPARE(card->geometry(), character->geometry());
            QVERIFY(order.indexOf(card) > order.indexOf(character));
            QCOMPARE(BackOf(card), characters);
            QCOMPARE(TextOf(character), characters);
            QVERIFY(!c.Cell(1000 + i)->isVisible());
        }
        QVERIFY(!c.w.PinyinShown());
        VerifyTestControlsEnabled(false);
        QVERIFY(m_world.sounds.isEmpty());
    }

    // Every number 1..10 can be drawn, and the target is always that character.
    void targetsComeFromTheWholeLesson() {
        // Lesson 3 is put on the board through ReturnToLearning, and a fixed seed keeps the 200
        // draws repeatable. Targets are gathered in a set, so a character that appears twice in
        // the lesson counts once.
        m_window = MakeShownWindow(m_world);
        Controls c(*m_window);
        CurrentLesson = BuiltInLesson(3);
        m_window->ReturnToLearning();
        m_world.services.targetDraw.Seed(2024);
        QSet<QString> targets;
        for (int round = 0; round < 200; ++round) {
            c.test->StartTest();
            const QString target = c.找字目标->text();
            bool onBoard = false;
            for (int i = 1; i <= 10; ++i) {
                onBoard = onBoard || c.Cell(i)->text() == target;
            }
            QVERIFY2(onBoard, qPrintable(target));
            targets.insert(target);
            m_window->ReturnToLearning();
        }
        // This checks both ways: every target is on the board, and every lesson character came up
        // at least once in the 200 rounds.
        QSet<QString> lesson;
        for (int i = 1; i <= 10; ++i) {
            lesson.insert(ToQ(LessonCharacter(CurrentLesson, i)));
        }
        QCOMPARE(targets, lesson);
    }

    void wrongCardStaysOpenUntilTheNext() {
        // Limit index 1 is 10 seconds, so the timer must keep its 1000 ms period after a wrong
        // pick. A wrong card does not pause the time.
        Controls c = StartTestOn(4, 1);
        QTest::mouseClick(c.Cell(2001), Qt::LeftButton);
        QCOMPARE(OpenCards(), QList<int>{1});
        QCOMPARE(m_world.sounds, QStringList{kWrong});
        QCOMPARE(TimerPeriod(c.测试计时时钟), 1000);
        VerifyTestControlsEnabled(false);

        // A click on the uncovered character reads it; it is no pick.
        QTest::mouseClick(c.Cell(1), Qt::LeftButton);
        QCOMPARE(OpenCards(), QList<int>{1});
        QCOMPARE(m_world.sounds, QStringList{kWrong});

        // Opening card 6 covers card 1 again, so only the latest wrong card is ever open, and each
        // wrong pick adds one more wrong sound.
        QTest::mouseClick(c.Cell(2006), Qt::LeftButton);
        QCOMPARE(OpenCards(), QList<int>{6});
        QCOMPARE(m_world.sounds, (QStringList{kWrong, kWrong}));
        QCOMPARE(c.找字目标->text(), QStringLiteral("学"));
        QVERIFY(!c.w.PinyinShown());
        VerifyTestControlsEnabled(false);
    }

    // The greeting lesson begins with 宝宝: either card of 宝 wins.
    void foundTargetWins_data() {
        // r is the number drawn as the target, card is the place clicked to win, and wrongFirst
        // lists the places clicked wrongly before that. The 宝 rows draw either place of 宝 and win
        // on either one.
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("card");
        QTest::addColumn<QList<int>>("wrongFirst");
        QTest::newRow("学 at once") << 4 << 4 << QList<int>{};
        QTest::newRow("学 after two wrong cards") << 4 << 4 << QList<int>{10, 1};
        QTest::newRow("宝 drawn as 1, first card") << 1 << 1 << QList<int>{3};
        QTest::newRow("宝 drawn as 1, second card") << 1 << 2 << QList<int>{3};
        QTest::newRow("宝 drawn as 2, first card") << 2 << 1 << QList<int>{};
        QTest::newRow("宝 drawn as 2, second card") << 2 << 2 << QList<int>{};
    }
    void foundTargetWins() {
        QFETCH(int, r);
        QFETCH(int, card);
        QFETCH(QList<int>, wrongFirst);
        Controls c = StartTestOn(r, 1);
        const QString target = c.找字目标->text();
        // One tick passes before the picks, bringing the bar from 10 to 9. Sounds are cleared just
        // before the winning click, so only that pick's sound is compared.
        c.test->OnTestTimerTick();
        for (int wrong : wrongFirst) {
            QTest::mouseClick(c.Cell(2000 + wrong), Qt::LeftButton);
        }
        m_world.sounds.clear();
        QTest::mouseClick(c.Cell(2000 + card), Qt::LeftButton);

        QCOMPARE(m_world.sounds, QStringList{kRight});
        QCOMPARE(TimerPeriod(c.测试计时时钟), 0);
        QCOMPARE(OpenCards().size(), 10);
        const QColor characters = c.黑板->CharacterColour();
        for (int i = 1; i <= 10; ++i) {
            QVERIFY(c.Cell(i)->isVisible());
            QCOMPARE(TextOf(c.Cell(i)), i == card ? QColor(255, 0, 0) : characters);
            // The pinyin stays hidden after a win.
            QVERIFY(!c.Cell(1000 + i)->isVisible());
        }
        QCOMPARE(c.找字目标->text(), target);
        QVERIFY(!c.w.PinyinShown());
        // The bar is back at its full 10 even though a tick had passed, so a win refills it. The
        // timer is stopped, with period 0.
        QCOMPARE(c.测试计时进度->value(), 10);
        VerifyTestControlsEnabled(true);

        // The time runs no more; a new test clears the red mark.
        m_world.services.targetDraw.Seed(5);
        QTest::mouseClick(c.按钮测试, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(TextOf(c.Cell(i)), characters);
        }
        QCOMPARE(OpenCards().size(), 0);
    }

    void wonTestThenCharacterClick() {
        // With limit index 0 there is no timer. Clicking character 2 after the win turns the red 8
        // back to the character colour.
        Controls c = StartTestOn(8);
        QTest::mouseClick(c.Cell(2008), Qt::LeftButton);
        QCOMPARE(TextOf(c.Cell(8)), QColor(255, 0, 0));
        QTest::mouseClick(c.Cell(2), Qt::LeftButton);
        QCOMPARE(TextOf(c.Cell(8)), c.黑板->CharacterColour());
        // The pinyin switch shows the pinyin that the test hid.
        QTest::mouseClick(c.按钮显隐拼音, Qt::LeftButton);
        QVERIFY(c.Cell(1008)->isVisible());
    }

    void timeRunsOut_data() {
        QTest::addColumn<int>("limit");
        QTest::newRow("10秒钟") << 1;
        QTest::newRow("1分30秒") << 6;
    }
    void timeRunsOut() {
        QFETCH(int, limit);
        // For a 10 second limit the loop ticks 9 times and the bar goes 9, 8, … 1 with no loss
        // yet. The tenth tick, after the loop, brings the loss.
        const int seconds = kTimeLimits[limit].seconds;
        Controls c = StartTestOn(5, limit);
        QTest::mouseClick(c.Cell(2003), Qt::LeftButton);
        for (int tick = 1; tick < seconds; ++tick) {
            c.test->OnTestTimerTick();
            QCOMPARE(c.测试计时进度->value(), seconds - tick);
            QCOMPARE(c.测试计时进度->maximum(), seconds);
            QCOMPARE(m_world.lossMessages, 0);
        }
        QCOMPARE(TimerPeriod(c.测试计时时钟), 1000);
        QStringList whileShown;
        // This hook runs while the loss message is up and records the timer period, the bar value
        // and the target at that moment. Draw 5 is 习, which the expected list relies on.
        m_world.duringLossMessage = [this, &whileShown] {
            Controls c(*m_window);
            whileShown << QString::number(TimerPeriod(c.测试计时时钟))
                       << QString::number(c.测试计时进度->value()) << c.找字目标->text();
        };
        c.test->OnTestTimerTick();
        QCOMPARE(m_world.lossMessages, 1);
        // The message came with the timer stopped and the bar empty, the test still shown.
        QCOMPARE(whileShown, (QStringList{"0", "0", "习"}));
        // Then back to learning.
        QCOMPARE(c.找字目标->text(), QString());
        QCOMPARE(OpenCards().size(), 10);
        for (int i = 1; i <= 10; ++i) {
            QVERIFY(c.Cell(1000 + i)->isVisible());
        }
        QVERIFY(c.w.PinyinShown());
        // After the loss the bar is refilled to the full limit, ready for the next test.
        QCOMPARE(c.测试计时进度->value(), seconds);
        QCOMPARE(TimerPeriod(c.测试计时时钟), 0);
        VerifyTestControlsEnabled(true);
    }

    // The timer itself drives the ticks: with a short period the loss arrives on its own.
    void timerDrivesTheBar() {
        // With a 1 ms interval the ten ticks of a 10 second limit pass almost at once. QTRY polls
        // for up to 5 seconds while the event loop lets the timer fire.
        Controls c = StartTestOn(5, 1);
        c.测试计时时钟->setInterval(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_world.lossMessages, 1, 5000);
        QCOMPARE(c.找字目标->text(), QString());
    }

    void lossMessageBox() {
        // The real message box in place of the recording one.
        m_world.services.showLossMessage = MakeProgramServices(nullptr).showLossMessage;
        Controls c = StartTestOn(5, 1);
        for (int tick = 1; tick < 10; ++tick) {
            c.test->OnTestTimerTick();
        }
        bool seen = false;
        // A zero-delay single shot runs only once an event loop turns, which here is the message
        // box's own modal loop. The callback checks the box and then clicks OK, so the tick call
        // can return. If no modal widget is active, seen stays false.
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            seen = box->windowTitle() == QStringLiteral("努力！别灰心。") &&
                   box->text() == QStringLiteral("对不起，你输了。下次再努力吧！") &&
                   box->icon() == QMessageBox::Information &&
                   box->standardButtons() == QMessageBox::Ok &&
                   box->button(QMessageBox::Ok)->text() == QStringLiteral("确定");
            box->button(QMessageBox::Ok)->click();
        });
        c.test->OnTestTimerTick();
        QVERIFY(seen);
        QCOMPARE(c.找字目标->text(), QString());
    }

    void relearnEndsTheTest() {
        // Limit index 2 is 20 seconds. Reset after one tick and one wrong card leaves all places
        // open, the timer stopped and the bar back at 20.
        Controls c = StartTestOn(5, 2);
        c.test->OnTestTimerTick();
        QTest::mouseClick(c.Cell(2002), Qt::LeftButton);
        QTest::mouseClick(c.按钮复位, Qt::LeftButton);
        QCOMPARE(OpenCards().size(), 10);
        QCOMPARE(TimerPeriod(c.测试计时时钟), 0);
        QCOMPARE(c.测试计时进度->value(), 20);
        QCOMPARE(c.找字目标->text(), QString());
        VerifyTestControlsEnabled(true);
    }

    // The parents' centre changes the stored lessons while the child plays: the chosen lesson
    // is replaced on the board, a round under way keeps its lesson until it ends, and a parent
    // who switched it off keeps the board as it is.
    void boardFollowsTheLessonsInTheSettingsFile_data() {
        QTest::addColumn<bool>("inARound");
        QTest::addColumn<bool>("switchedOff");
        QTest::newRow("learning") << false << false;
        QTest::newRow("in a round") << true << false;
        QTest::newRow("switched off") << false << true;
    }
    void boardFollowsTheLessonsInTheSettingsFile() {
        QFETCH(bool, inARound);
        QFETCH(bool, switchedOff);
        // Lesson button 2 puts the built-in lesson 2 on the board. Storing lesson 7 under lesson
        // 2's title then simulates the parents' centre changing that lesson in the settings file.
        m_window = MakeShownWindow(m_world);
        Controls c(*m_window);
        QTest::mouseClick(c.lessons->Button(2), Qt::LeftButton);
        QCOMPARE(c.Cell(1)->text(), ToQ(LessonCharacter(BuiltInLesson(2), 1)));
        if (switchedOff) {
            QVERIFY(SetFollowsLessonChanges(false));
            m_window->FollowSettingsFile();
        }
        if (inARound) {
            StartTestOn(3);
        }
        // The snapshot is taken after any round has started, so in a round or with following
        // switched off, reading the settings file must leave every visible and running detail
        // unchanged.
        const QStringList before = Snapshot();
        QVERIFY(StoreLesson(LessonTitle(2), BuiltInLesson(7)));
        m_window->FollowSettingsFile();
        const QString seventh = ToQ(LessonCharacter(BuiltInLesson(7), 1));
        if (switchedOff || inARound) {
            QCOMPARE(Snapshot(), before);
        }
        if (inARound) {
            // After reset ends the round, reading the settings file again applies the pending
            // change. In that case the board ends up on lesson 7's first character too.
            QTest::mouseClick(c.按钮复位, Qt::LeftButton);
            m_window->FollowSettingsFile();
        }
        QCOMPARE(c.Cell(1)->text(),
                 switchedOff ? ToQ(LessonCharacter(BuiltInLesson(2), 1)) : seventh);
        QCOMPARE(c.课程标签->text(), QStringLiteral("第二课"));
        QVERIFY(!c.lessons->Button(2)->isEnabled());
    }

    // Choosing no in the exit confirmation, from either way out, leaves the test running just
    // as it was.
    void noLeavesTheTestAsItWas_data() {
        QTest::addColumn<bool>("fromFunctionPanel");
        QTest::newRow("leave button") << false;
        QTest::newRow("function button 6") << true;
    }
    void noLeavesTheTestAsItWas() {
        QFETCH(bool, fromFunctionPanel);
        // The counter counts calls to endProcess. It must stay at 0, since the program is never
        // ended when the exit confirmation is answered with 按钮2.
        int ended = 0;
        m_world.services.endProcess = [&ended](int) { ++ended; };
        Controls c = StartTestOn(5, 3);
        c.test->OnTestTimerTick();
        c.test->OnTestTimerTick();
        QTest::mouseClick(c.Cell(2007), Qt::LeftButton);
        const QStringList before = Snapshot();
        m_world.sounds.clear();

        bool ownerless = false;
        // The hook checks that the dialog opened is an ExitConfirmWindow with no parent widget.
        // The flag is checked only after the click has returned from the modal loop.
        ActInModalLoop(QStringLiteral("按钮2"), [&ownerless](QWidget* window) {
            ownerless = qobject_cast<ExitConfirmWindow*>(window) != nullptr &&
                        window->parentWidget() == nullptr;
        });
        QTest::mouseClick(fromFunctionPanel ? c.functions->Button(6) : c.按钮退出, Qt::LeftButton);
        QVERIFY(ownerless);
        QCOMPARE(ended, 0);
        QCOMPARE(Snapshot(), before);
        QCOMPARE(OpenCards(), QList<int>{7});
        // Function button 6 stops the playing sound and plays none of its own.
        QCOMPARE(m_world.sounds, fromFunctionPanel ? QStringList{"stop"} : QStringList{});
        // The test goes on.
        c.test->OnTestTimerTick();
        // Limit index 3 gives a bar of 30. The two earlier ticks and this one bring it to 27,
        // which shows the timer kept counting from where it was.
        QCOMPARE(c.测试计时进度->value(), 27);
    }
};

// QTEST_MAIN builds the test program's main, which runs the private slots in order, with init
// before and cleanup after each test slot.
QTEST_MAIN(TestModeTest)
#include "TestModeTest.moc"
