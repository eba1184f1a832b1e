// MainWindow once it runs: the time limit, the clock, keys and close requests, the notice
// line, the main buttons, and the splash window.
#include "MainWindowFixture.h"

#include "support/NoticeSite.h"
#include "ui/main/Timers.h"
#include "ui/notices/NoticeCheck.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QWindow>

using namespace kivola;
using namespace kivola::test;

namespace {

// Show and hide events of the widget named so, from the moment this is made.
struct ShowsAndHides : QObject {
    explicit ShowsAndHides(QString name) : m_name(std::move(name)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object->objectName() == m_name && object->isWidgetType()) {
            if (event->type() == QEvent::Show) {
                events << QStringLiteral("show");
            } else if (event->type() == QEvent::Hide) {
                events << QStringLiteral("hide");
            }
        }
        return false;
    }
    QStringList events;

private:
    QString m_name;
};

} // namespace

class MainWindowClockSplashTest : public MainWindowFixture {
    Q_OBJECT

private slots:
    // Index 5 carries 60 in its item data and shows as 1分钟. Choosing it sets both the progress
    // bar's maximum and its value to 60, so the bar starts full. Index 9 carries 300, so the
    // maximum becomes 300.
    void timeLimitRefillsBar() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        c.测试计时组合框->setCurrentIndex(5);
        QCOMPARE(c.测试计时组合框->currentText(), QStringLiteral("1分钟"));
        QCOMPARE(c.测试计时进度->maximum(), 60);
        QCOMPARE(c.测试计时进度->value(), 60);
        c.测试计时组合框->setCurrentIndex(9);
        QCOMPARE(c.测试计时进度->maximum(), 300);
        // These are the item data, in seconds, that each index of the time-limit box must carry.
        // Index 0 carries 0.
        const int values[] = {0, 10, 20, 30, 40, 60, 90, 120, 180, 300};
        QCOMPARE(c.测试计时组合框->count(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(c.测试计时组合框->itemData(i).toInt(), values[i]);
        }
    }

    // Each row gives the four captions that four successive ticks must show. The separators
    // alternate between spaces and colons, starting with spaces when ClockPhase is 0. The hours
    // and minutes keep their leading zero, as the midnight row shows.
    void clockSeparators_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("9:05:05") << QTime(9, 5, 5)
                                 << QStringList{"09 05 05", "09:05:05", "09 05 05", "09:05:05"};
        QTest::newRow("23:59:59") << QTime(23, 59, 59)
                                  << QStringList{"23 59 59", "23:59:59", "23 59 59", "23:59:59"};
        QTest::newRow("midnight") << QTime(0, 0, 0)
                                  << QStringList{"00 00 00", "00:00:00", "00 00 00", "00:00:00"};
    }
    void clockSeparators() {
        QFETCH(QTime, time);
        QFETCH(QStringList, captions);
        // The clock service is replaced before MakeWindow, so the window reads this row's time
        // both when it is made and on each tick. The lambda holds its own copy of the time.
        m_world.services.clockTime = [time] { return time; };
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // The expected caption is built from the first caption. For "09 05 05", left(2) is "09"
        // and mid(3) is "05 05", which gives "09 05 05": the spaced form shows before any tick has
        // run.
        QCOMPARE(c.标签时间->text(), captions.front().left(2) + " " + captions.front().mid(3));
        // ClockPhase is global and shared with the window. Resetting it makes the first OnTick
        // give the spaced form, the second the colon form, and so on.
        ClockPhase = 0;
        for (const QString& expected : captions) {
            w.OnClockTick();
            QCOMPARE(c.标签时间->text(), expected);
        }
    }

    // AddClosingKeyRows must add the int key and modifiers columns, since the three rows added
    // here declare none of their own.
    void keysChangeNothing_data() {
        AddClosingKeyRows();
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier);
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier);
    }
    void keysChangeNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        w.ShowAllWindows();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The snapshot covers text, visibility and text colour of two cells from each of the three
        // groups (1 to 10, 1001 to 1010, 2001 to 2010). It also covers the labels, the time-limit
        // index and progress, the pinyin state, the window's visibility, whether the board is
        // enabled, the x positions of the functions and lessons windows, and the window width. Any
        // key that moved, hid, recoloured or started something shows up as a difference.
        auto snapshot = [&w, &c] {
            QStringList state;
            for (int tag : {1, 5, 10, 1001, 1010, 2001, 2010}) {
                ClickLabel* cell = c.Cell(tag);
                state << cell->text() << QString::number(cell->isVisible()) << TextOf(cell).name();
            }
            state << c.课程标签->text() << c.标题标签->text() << c.找字目标->text()
                  << QString::number(c.测试计时组合框->currentIndex())
                  << QString::number(c.测试计时进度->value()) << QString::number(w.PinyinShown())
                  << QString::number(w.isVisible()) << QString::number(c.黑板->isEnabled())
                  << QString::number(c.functions->x()) << QString::number(c.lessons->x())
                  << QString::number(w.width());
            return state;
        };
        const QStringList before = snapshot();
        // The key goes straight to six widgets, so a handler on any one of them is exercised.
        // After that the board takes focus and the window gets the key once more.
        for (QWidget* target :
             {static_cast<QWidget*>(&w), static_cast<QWidget*>(c.黑板),
              static_cast<QWidget*>(c.主窗口底板), static_cast<QWidget*>(c.functions),
              static_cast<QWidget*>(c.lessons), static_cast<QWidget*>(c.按钮测试)}) {
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        c.黑板->setFocus();
        QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Runs events posted by the key clicks before the second snapshot is taken, so effects
        // they cause later are compared too.
        QCoreApplication::processEvents();
        QCOMPARE(snapshot(), before);
        QCOMPARE(c.测试计时组合框->currentIndex(), 0);
    }

    void closeFromOutsideIsIgnored() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        w.ShowAllWindows();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // close() returns false when the close is refused. The window must stay visible until
        // AllowClose lets the next close succeed.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        w.AllowClose();
        QVERIFY(w.close());
    }

    void noticeLineOpensHomePage() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        w.ShowAllWindows();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The opened list records page requests instead of a browser. A right click must add
        // nothing. A left click adds exactly one entry: the notice home page.
        QTest::mouseClick(c.透明标签_通知, Qt::RightButton);
        QVERIFY(m_world.opened.isEmpty());
        QTest::mouseClick(c.透明标签_通知, Qt::LeftButton);
        QCOMPARE(m_world.opened.size(), 1);
        QCOMPARE(m_world.opened.front(), NoticeHomePage());
    }

    void mainButtons() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // Each row pairs a button with its exact geometry on the base panel and its tag property.
        // The tag is compared as a string, from 991 to 997.
        struct Row {
            PictureButton* button;
            QRect place;
            int tag;
        } rows[] = {
            {c.按钮帮助, {0, 0, 136, 96}, 991},      {c.按钮关于, {664, 0, 136, 96}, 992},
            {c.按钮测试, {720, 488, 80, 112}, 993},  {c.按钮显隐拼音, {446, 536, 128, 56}, 994},
            {c.按钮复位, {200, 496, 136, 104}, 995}, {c.按钮退出, {0, 488, 96, 112}, 996},
            {c.按钮最小化, {664, 2, 16, 16}, 997},
        };
        for (const Row& row : rows) {
            QCOMPARE(row.button->parentWidget(), static_cast<QWidget*>(c.主窗口底板));
            QCOMPARE(row.button->geometry(), row.place);
            QCOMPARE(row.button->property("tag").toString(), QString::number(row.tag));
        }
        // The minimise symbol is drawn above the about button.
        const QList<QObject*> order = c.主窗口底板->children();
        // Siblings later in children() are painted above earlier ones, so the larger index puts
        // the minimise button over the about button where the two overlap, around x 664.
        QVERIFY(order.indexOf(c.按钮最小化) > order.indexOf(c.按钮关于));
        QCOMPARE(c.找字目标->geometry(), QRect(625, 510, 90, 90));
        QCOMPARE(c.测试计时组合框->geometry(), QRect(625, 490, 90, 20));
        QCOMPARE(c.测试计时进度->geometry(), QRect(0, 473, 800, 10));
        QCOMPARE(c.画板背景->geometry(), QRect(15, 86, 770, 386));
        QCOMPARE(c.黑板->geometry(), QRect(30, 122, 740, 350));
        QCOMPARE(c.课程标签->geometry(), QRect(5, 0, 655, 30));
        QCOMPARE(c.标签时间->geometry(), QRect(680, 0, 90, 20));
        QCOMPARE(c.标题标签->geometry(), QRect(136, 25, 528, 48));
        QCOMPARE(c.透明标签_通知->geometry(), QRect(128, 16, 448, 16));
    }

    // The splash closes on the first tick at which its caption is complete and all three
    // windows exist.
    void splashCloses_data() {
        // windowsFrom is the tick count at which SetMainWindow is called; 0 means the splash is
        // made with the window from the start. closingTick is the tick count at which the splash
        // must stop. Since SetMainWindow runs before the increment, windows set at count 9 are
        // first seen by tick 10, which is why that row closes at 10. Rows 0 and 4 close at 9, the
        // first tick after the eight dots.
        QTest::addColumn<int>("windowsFrom");
        QTest::addColumn<int>("closingTick");
        QTest::newRow("windows ready") << 0 << 9;
        QTest::newRow("windows after tick 4") << 4 << 9;
        QTest::newRow("windows after tick 9") << 9 << 10;
        QTest::newRow("windows after tick 15") << 15 << 16;
    }
    void splashCloses() {
        QFETCH(int, windowsFrom);
        QFETCH(int, closingTick);
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // The start-up splash is deleted so that only the splash made below can show the window.
        delete w.Splash();
        QVERIFY(!w.isVisible());

        QPointer<SplashWindow> splash = new SplashWindow(windowsFrom == 0 ? &w : nullptr);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash->size(), QSize(400, 300));
        QCOMPARE(TimerPeriod(splash->时钟1), 100);
        QCOMPARE(splash->封面标签->text(), QStringLiteral("载入中 "));
        // The tag holds the full caption with eight dots. The text starts with none and gains one
        // dot per tick, for ticks 1 to 8.
        QCOMPARE(splash->封面标签->property("tag").toString(), QStringLiteral("载入中 ........"));
        QCOMPARE(splash->标签1->text(), QStringLiteral("v1.2"));
        QVERIFY(splash->透明标签1->isHidden());

        int tick = 0;
        // The loop stops when the splash deletes itself (QPointer becomes null), when it hides, or
        // after 30 ticks as a bound.
        while (splash != nullptr && splash->isVisible() && tick < 30) {
            if (tick == windowsFrom) {
                splash->SetMainWindow(&w);
            }
            ++tick;
            // Checked before each OnTick, so the window must stay hidden through every tick before
            // the closing one.
            QVERIFY(!w.isVisible());
            splash->OnTick();
            if (tick <= 8) {
                QCOMPARE(splash->封面标签->text(),
                         QStringLiteral("载入中 ") + QString(tick, QLatin1Char('.')));
            }
        }
        QCOMPARE(tick, closingTick);
        QVERIFY(splash == nullptr || !splash->isVisible());
        QVERIFY(w.isVisible());
        QVERIFY(c.functions->isVisible());
        QVERIFY(c.lessons->isVisible());
        // Runs pending deleteLater deletions, so the QPointer can show that the closed splash
        // deleted itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(splash == nullptr);
    }

    void splashOfStartup() {
        // Made before MakeWindow so the filter sees every show and hide of the widget named
        // MainWindow from its creation.
        ShowsAndHides mainWindow(QStringLiteral("MainWindow"));
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        SplashWindow* splash = w.Splash();
        QVERIFY(splash != nullptr);
        // The notice check has ended at once (no notice server answers here), long before the
        // splash's time: the splash stays until its own tick shows the board, so the screen
        // is never bare between the two.
        QVERIFY(splash->isVisible());
        // Being exposed means the splash is really mapped on screen, not only flagged visible.
        QVERIFY(splash->windowHandle()->isExposed());
        QVERIFY(splash->parentWidget() == nullptr);
        // Laid out meanwhile, but never shown before the board is.
        QCOMPARE(mainWindow.events, QStringList());
        // The windows were laid out while the splash was up; MainWindow waits hidden.
        QVERIFY(c.functions != nullptr);
        QVERIFY(c.lessons != nullptr);
        QVERIFY(!w.isVisible());
        QPointer<SplashWindow> watch = splash;
        // Alt+F4 or a close request of the window manager would leave the program hidden for
        // good: only the splash's own tick ends it.
        QTest::keyClick(splash, Qt::Key_F4, Qt::AltModifier);
        QTest::keyClick(splash, Qt::Key_Escape);
        QVERIFY(!splash->close());
        QVERIFY(splash->isVisible());
        // Eight ticks fill the dots and leave it visible. The ninth closes it, as in the "windows
        // ready" row of splashCloses.
        for (int tick = 1; tick <= 8; ++tick) {
            splash->OnTick();
            QVERIFY(splash->isVisible());
        }
        splash->OnTick();
        QVERIFY(!splash->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch == nullptr);
        // Once deleted, the splash is no longer returned by the window.
        QVERIFY(w.Splash() == nullptr);
        QVERIFY(w.isVisible());
        // Exactly one show and no hide: the window appears once, and only after the splash.
        QCOMPARE(mainWindow.events, QStringList{QStringLiteral("show")});
    }

    // A notice check that ends with the board already shown and the splash still there
    // takes the splash away.
    void noticeCheckHidesTheSplashOverTheBoard() {
        // The site serves /tz.txt with the body "abcdline". The label is expected to show only
        // "line", the text after the first four characters.
        NoticeSite site;
        site.Set("/tz.txt", {200, "abcdline", 400});
        m_world.services.noticeServer = site.Server();
        // The timer must fire while MakeWindow is still running, which the check after MakeWindow
        // relies on. The window is searched for among top-level widgets because m_window is not
        // yet set at that moment.
        QTimer::singleShot(100, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* main = qobject_cast<MainWindow*>(widget)) {
                    main->ShowAllWindows();
                }
            }
        });
        MakeWindow();
        MainWindow& w = *m_window;
        QVERIFY(w.isVisible());
        // The splash counts as gone if it has been deleted or is hidden.
        QVERIFY(w.Splash() == nullptr || !w.Splash()->isVisible());
        QCOMPARE(Controls(w).透明标签_通知->text(), QStringLiteral("line"));
    }

    // Until the notice comes the line names the page a click on it opens.
    void noticeLineNamesTheHomePage() {
        NoticeSite site;
        site.Set("/tz.txt", {200, "abcdline", 400});
        m_world.services.noticeServer = site.Server();
        QString shownMeanwhile;
        // Reads the notice label while the window is still being made, before the notice has
        // arrived.
        QTimer::singleShot(100, [&shownMeanwhile] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("MainWindow")) {
                    shownMeanwhile =
                        widget->findChild<QLabel*>(QStringLiteral("透明标签_通知"))->text();
                }
            }
        });
        MakeWindow();
        // Before the notice comes, the line shows the host part of the home page URL, and that
        // host must not be empty.
        QCOMPARE(shownMeanwhile, NoticeHomePage().host());
        QVERIFY(!shownMeanwhile.isEmpty());
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, with the fixture's init
// and cleanup around every one.
QTEST_MAIN(MainWindowClockSplashTest)
#include "MainWindowClockSplashTest.moc"
