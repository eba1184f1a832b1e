// The lock's window offscreen: the question and its answer on the pad or the keyboard, the
// wait after three wrong answers (on a clock the test moves), and the PIN.
#include "ui/family/LockWindow.h"
#include "lock/ParentQuestion.h"
#include "ui/family/RestScreens.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace kivola;

class LockWindowTest : public QObject {
    Q_OBJECT

    std::int64_t m_now = 0;

    // 十七加二十五: 42.
    static std::uint32_t Draw() { return 7 + 15 * 90; }

    // Looks up a window's button by its object name, such as "LockDigit4" or "LockOk".
    QAbstractButton* Key(LockWindow& window, const QString& name) {
        return window.findChild<QAbstractButton*>(name);
    }

private slots:
    // Runs before each test function, so every window starts from the same clock reading whatever
    // an earlier test added.
    void init() { m_now = 1'000'000; }

    // Each row runs padAndKeyboardAnswer once, with byKeyboard fetched from that row.
    void padAndKeyboardAnswer_data() {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("pad") << false;
        QTest::newRow("keyboard") << true;
    }
    void padAndKeyboardAnswer() {
        QFETCH(bool, byKeyboard);
        // An empty first argument means no PIN hash is stored, so the window asks the sum instead
        // of a PIN.
        LockWindow window({}, Draw, [this] { return m_now; });
        window.show();
        QCOMPARE(window.Question(), QStringLiteral("请算一算：十七加二十五等于几？"));
        QCOMPARE(window.windowTitle(), window.Question());
        // The spy records each finished signal; its first argument is the dialog's result code,
        // which the checks below compare with Accepted.
        QSignalSpy closed(&window, &QDialog::finished);
        if (byKeyboard) {
            // Typing "423" and then Backspace removes only the last digit, which leaves "42" as
            // the answer.
            QTest::keyClicks(&window, QStringLiteral("423"));
            QTest::keyClick(&window, Qt::Key_Backspace);
            QCOMPARE(window.Answer(), QStringLiteral("42"));
            QTest::keyClick(&window, Qt::Key_Return);
        } else {
            QTest::mouseClick(Key(window, QStringLiteral("LockDigit4")), Qt::LeftButton);
            QTest::mouseClick(Key(window, QStringLiteral("LockDigit2")), Qt::LeftButton);
            QTest::mouseClick(Key(window, QStringLiteral("LockOk")), Qt::LeftButton);
        }
        // Exactly one close, with Accepted, whichever way the answer went in.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toInt(), int(QDialog::Accepted));
    }

    void threeWrongAnswersWaitThirtySeconds() {
        LockWindow window({}, Draw, [this] { return m_now; });
        window.show();
        QSignalSpy closed(&window, &QDialog::finished);
        // The first two wrong answers only show the retry message; no wait starts yet.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClicks(&window, QStringLiteral("41"));
            QTest::keyClick(&window, Qt::Key_Return);
            QCOMPARE(window.Message(), QStringLiteral("不对，再试一次。"));
        }
        // The third wrong answer starts the wait: 30 seconds, shown in the message and with the
        // pad disabled.
        QTest::keyClicks(&window, QStringLiteral("43"));
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.SecondsToWait(), 30);
        QCOMPARE(window.Message(), QStringLiteral("请等30秒再试。"));
        QVERIFY(!Key(window, QStringLiteral("LockDigit4"))->isEnabled());
        // Even the right answer is not taken while it waits.
        QTest::keyClicks(&window, QStringLiteral("42"));
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(closed.count(), 0);
        // Of 30 000 ms, 29 500 have passed and 500 remain, yet the message says 1 second. The
        // remainder is rounded up, so it never shows 0 while still waiting.
        m_now += 29'500;
        // The test calls Tick itself, since moving m_now fires no timer.
        window.Tick();
        QCOMPARE(window.Message(), QStringLiteral("请等1秒再试。"));
        // At exactly 30 000 ms the wait is over and the pad is enabled again.
        m_now += 500;
        window.Tick();
        QVERIFY(Key(window, QStringLiteral("LockDigit4"))->isEnabled());
        QTest::keyClicks(&window, QStringLiteral("42"));
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toInt(), int(QDialog::Accepted));
    }

    void cancelAndEscapeKeepItShut() {
        // Each pass builds a fresh window and spy, so the Cancel button and Escape are each
        // checked to close once with Rejected.
        for (bool escape : {false, true}) {
            LockWindow window({}, Draw, [this] { return m_now; });
            window.show();
            QSignalSpy closed(&window, &QDialog::finished);
            if (escape) {
                QTest::keyClick(&window, Qt::Key_Escape);
            } else {
                QTest::mouseClick(Key(window, QStringLiteral("LockCancel")), Qt::LeftButton);
            }
            QCOMPARE(closed.count(), 1);
            QCOMPARE(closed.first().first().toInt(), int(QDialog::Rejected));
        }
    }

    void aPinIsAskedForInsteadAndShownAsDots() {
        // With a hash of "2580" given, the window asks for the PIN instead of a sum.
        LockWindow window(HashPin("2580"), Draw, [this] { return m_now; });
        window.show();
        QCOMPARE(window.Question(), QStringLiteral("请输入家长密码（四位数字）"));
        QSignalSpy closed(&window, &QDialog::finished);
        // While typed, the digits show only as dots, one per digit; "42" is wrong, so Return does
        // not close.
        QTest::keyClicks(&window, QStringLiteral("42"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("LockAnswer"))->text(),
                 QStringLiteral("●●"));
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(closed.count(), 0);
        // The wrong "42" was cleared, because otherwise the four-digit cap would leave "4225". Of
        // "25801", only the first four digits are kept.
        QTest::keyClicks(&window, QStringLiteral("25801"));
        QCOMPARE(window.Answer(), QStringLiteral("2580")); // four digits at most
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toInt(), int(QDialog::Accepted));
    }

    void theEyesRestCountsDownAndGoes() {
        QWidget board;
        board.resize(400, 300);
        board.show();
        // The rest screen is a child of board and, once shown, covers the board's whole rect.
        EyeRestScreen eyes(&board);
        QSignalSpy done(&eyes, &EyeRestScreen::Done);
        // With 3 given, it stays up through two ticks; the third hides it and emits Done once.
        eyes.ShowRest(3);
        QVERIFY(eyes.isVisible());
        QCOMPARE(eyes.geometry(), board.rect());
        eyes.Tick();
        eyes.Tick();
        QVERIFY(eyes.isVisible());
        eyes.Tick();
        QVERIFY(!eyes.isVisible());
        QCOMPARE(done.count(), 1);
    }
};

QTEST_MAIN(LockWindowTest)
#include "LockWindowTest.moc"
