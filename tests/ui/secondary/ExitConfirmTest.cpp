/*
 * Exercises the exit confirmation window in this process and in a child program. In-process tests
 * pass m_ender, which records each ending with the exit routine's run count instead of ending the
 * test program. ClickInModalLoop queues a click that fires only once ConfirmExit's modal loop
 * spins. The no path must leave the windows, the lesson and the endings untouched, and the yes
 * path must run the exit routine once before ending with 0. The child run checks the real ending:
 * exit code 0, one engine destruction, and no return to the caller.
 */
#include "ui/main/PictureButton.h"
#include "ui/secondary/ExitConfirmWindow.h"

#include "app/Gbk.h"
#include "app/Globals.h"
#include "app/Shutdown.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using namespace kivola;

namespace {
// One call of the ender: the code it got and how many times the exit routine had run by then.
struct Ending {
    int code;
    int routineRuns;
};

// Clicks a button of the modal window as soon as the modal loop runs.
void ClickInModalLoop(const char* buttonName, bool* seen) {
    // A zero-delay timer is delivered only when an event loop spins, so the click happens inside
    // the modal loop ConfirmExit starts; if no modal window or button is found, seen stays false.
    QTimer::singleShot(0, [buttonName, seen] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr) {
            return;
        }
        auto* button = window->findChild<PictureButton*>(QString::fromUtf8(buttonName));
        if (button == nullptr) {
            return;
        }
        *seen = true;
        QTest::mouseClick(button, Qt::LeftButton);
    });
}
} // namespace

class ExitConfirmTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_endings.clear(); }

    void layout() {
        ExitConfirmWindow window(m_ender);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.windowTitle().isEmpty());
        QCOMPARE(window.size(), QSize(400, 300));
        QCOMPARE(window.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
        auto* yes = window.findChild<PictureButton*>(QStringLiteral("按钮1"));
        auto* no = window.findChild<PictureButton*>(QStringLiteral("按钮2"));
        QVERIFY(yes && no);
        QCOMPARE(yes->geometry(), QRect(80, 160, 60, 60));
        QCOMPARE(no->geometry(), QRect(200, 160, 60, 60));
    }

    void keysAndCloseRequestsChangeNothing_data() {
        test::AddClosingKeyRows();
        QTest::newRow("Y") << int(Qt::Key_Y) << int(Qt::NoModifier);
    }
    void keysAndCloseRequestsChangeNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ExitConfirmWindow window(m_ender);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(window.isVisible());
        // close() returns false when the window turned the request down; it must stay shown with
        // nothing ended.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(m_endings.empty());
        QCOMPARE(ExitRoutineRuns(), 0);
    }

    void noReturnsAndLeavesEverythingAsItWas() {
        QWidget mainWindow;
        mainWindow.show();
        CurrentLesson = G("学习");
        bool seen = false;
        bool ownerless = false;
        // Queued before the click's timer, so it looks at the modal window while that window is
        // still open.
        QTimer::singleShot(0, [&ownerless] {
            QWidget* window = QApplication::activeModalWidget();
            ownerless = window != nullptr && window->parentWidget() == nullptr;
        });
        ClickInModalLoop("按钮2", &seen);
        ConfirmExit(m_ender);
        QVERIFY(seen);
        QVERIFY(ownerless);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(mainWindow.isVisible());
        QCOMPARE(CurrentLesson, G("学习"));
        QVERIFY(m_endings.empty());
        QCOMPARE(ExitRoutineRuns(), 0);
    }

    // Runs the exit routine for this process, so it comes after every test that needs it not run.
    void yesRunsTheExitRoutineOnceThenEndsWithZero() {
        CurrentLesson = G("学习");
        bool seen = false;
        ClickInModalLoop("按钮1", &seen);
        ConfirmExit(m_ender);
        QVERIFY(seen);
        QCOMPARE(m_endings.size(), std::size_t(1));
        QCOMPARE(m_endings[0].code, 0);
        QCOMPARE(m_endings[0].routineRuns, 1);
        // The exit routine empties CurrentLesson, and it ran once before the ender was called with
        // 0.
        QVERIFY(CurrentLesson.empty());
    }

    void yesEndsARealProcessWithZero() {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(KIVOLA_EXIT_CHILD), {});
        QVERIFY(child.waitForStarted());
        // The child's main returns 5 when its event loop ends with 0, and 3 or 4 from its own
        // fallbacks, so exit code 0 shows the process ended through the ender rather than by
        // leaving main.
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(out.count(QStringLiteral("engine destroyed")), 1);
        QVERIFY2(out.contains(QStringLiteral("ending code=0 runs=1")), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("returned")), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("event loop ended")), qPrintable(out));
    }

private:
    std::vector<Ending> m_endings;
    // Records the ending instead of ending the test program.
    const ProcessEnder m_ender = [this](int code) {
        m_endings.push_back({code, ExitRoutineRuns()});
    };
};

QTEST_MAIN(ExitConfirmTest)
#include "ExitConfirmTest.moc"
