// Placement of MainWindow and its two panels, the slides, and the panels' buttons.
// Built twice: on an 800x600 and on a 1024x768 offscreen screen.
#include "assets/Assets.h"
#include "support/ShownWindow.h"
#include "ui/main/Timers.h"
#include "ui/panels/TipBalloon.h"
#include "ui/panels/TipBox.h"

#include <QDialog>
#include <QScreen>
#include <functional>
#include <memory>

using namespace kivola;
using namespace kivola::test;

namespace {

// Runs the ticks of timer through tick until the timer stops itself; returns how many of
// them moved the panel.
int SlideSteps(QTimer* timer, QWidget* panel, const std::function<void()>& tick) {
    // The guard stops after 100 ticks; a move of any size other than 10 pixels, or a timer still
    // active after the guard, yields -1, so 12 steps means a slide of exactly 120 pixels.
    int steps = 0;
    for (int guard = 0; timer->isActive() && guard < 100; ++guard) {
        const int before = panel->x();
        tick();
        if (panel->x() != before) {
            ++steps;
            if (std::abs(panel->x() - before) != 10) {
                return -1;
            }
        }
    }
    return timer->isActive() ? -1 : steps;
}

// Leaves the modal window that a click opens as soon as its loop runs: the exit
// confirmation through its no button, any other dialog by rejecting it.
void LeaveModalWindowSoon() {
    // A zero-delay single shot runs once events are next processed, which is inside the modal loop
    // that the click starts, so it finds the window the click opened.
    QTimer::singleShot(0, [] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr) {
            return;
        }
        // The way out of each window a panel button opens: the exit confirmation's no, the
        // settings windows' leave buttons, the name window's OK and the editor's exit.
        for (const char* name :
             {"按钮2", "按钮取消", "按钮放弃设置", "退出颜色设置", "按钮确定用户名", "按钮退出"}) {
            // Names are tried in order and only the first button found is clicked.
            if (auto* out = window->findChild<QAbstractButton*>(QString::fromUtf8(name))) {
                QTest::mouseClick(out, Qt::LeftButton);
                return;
            }
        }
        // A modal window with none of those buttons that is not a QDialog stays open, and the
        // caller's check for no modal window then fails.
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->reject();
        }
    });
}

} // namespace

// Each test builds its own MainWindow from a world installed in init and removed in cleanup; the
// screen size is read once in initTestCase.
class PanelsTest : public QObject {
    Q_OBJECT

private:
    World m_world;
    // Owns the window of the running test; cleanup resets it.
    std::unique_ptr<MainWindow> m_window;
    int m_width = 0;
    int m_height = 0;

    // The 800x600 canvas is centred: on 1024x768 it starts at 112,84, on 800x600 at 0,0.
    int CanvasLeft() const { return (m_width - 800) / 2; }
    int CanvasTop() const { return (m_height - 600) / 2; }

    // A MainWindow as it is once the splash has gone.
    MainWindow& MakeShownWindow() {
        // Assigning replaces any window made earlier in the same test.
        m_window = test::MakeShownWindow(m_world);
        return *m_window;
    }

    // Reports the pointer at 795 and runs the lesson panel's show timer until it stops; the step
    // count is ignored since on a large screen the panel does not move.
    void BringLessonPanelOut(MainWindow& w) {
        w.MouseTrigger(795);
        LessonPanel* panel = Controls(w).lessons;
        SlideSteps(ShowTimer(panel), panel, [panel] { panel->OnShowTick(); });
    }

    static QTimer* ShowTimer(const FunctionPanel* panel) {
        // The timers are found by object name, so these lookups break if a panel renames its
        // timers.
        return Child<QTimer>(panel, "时钟显示功能面板");
    }
    static QTimer* HideTimer(const FunctionPanel* panel) {
        return Child<QTimer>(panel, "时钟隐藏功能面板");
    }
    static QTimer* ShowTimer(const LessonPanel* panel) {
        return Child<QTimer>(panel, "时钟显示课程面板");
    }
    static QTimer* HideTimer(const LessonPanel* panel) {
        return Child<QTimer>(panel, "时钟隐藏课程面板");
    }

private slots:
    void initTestCase() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        m_width = screen.width();
        m_height = screen.height();
        // Expected positions are worked out only for these two screen sizes, so any other screen
        // fails here at once.
        QVERIFY((m_width == 800 && m_height == 600) || (m_width == 1024 && m_height == 768));
    }

    void init() {
        m_world.Install();
        QVERIFY(m_world.dir->isValid());
    }

    void cleanup() {
        // The window goes first so it is destroyed before the world it was built in is removed.
        m_window.reset();
        m_world.Remove();
    }

    void placement() {
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        const QPoint canvas(CanvasLeft(), CanvasTop());
        QCOMPARE(canvas, m_width == 800 ? QPoint(0, 0) : QPoint(112, 84));
        QCOMPARE(w.geometry(), QRect(0, 0, m_width, m_height));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(c.主窗口底板->geometry(), QRect(canvas, QSize(800, 600)));
        FunctionPanel* functions = c.functions;
        LessonPanel* lessons = c.lessons;
        QCOMPARE(functions->parentWidget(), static_cast<QWidget*>(&w));
        QCOMPARE(lessons->parentWidget(), static_cast<QWidget*>(&w));
        // Both panels are 112x600 and flank the canvas; on 800x600 the function panel sits at x
        // -112, off the screen.
        QCOMPARE(functions->geometry(), QRect(canvas.x() - 112, canvas.y(), 112, 600));
        QCOMPARE(lessons->geometry(), QRect(canvas.x() + 800, canvas.y(), 112, 600));
        QVERIFY(functions->isVisible());
        QVERIFY(lessons->isVisible());
        // Both panels lie above the canvas.
        const QList<QObject*> order = w.children();
        // A widget later in its parent's children list is stacked above earlier siblings.
        QVERIFY(order.indexOf(functions) > order.indexOf(c.主窗口底板));
        QVERIFY(order.indexOf(lessons) > order.indexOf(c.主窗口底板));

        // Any move or resize snaps everything back; the panels are docked again.
        functions->move(-40, canvas.y());
        w.move(30, 40);
        QCOMPARE(w.geometry(), QRect(0, 0, m_width, m_height));
        QCOMPARE(functions->pos(), QPoint(canvas.x() - 112, canvas.y()));
        w.resize(300, 200);
        QCOMPARE(w.geometry(), QRect(0, 0, m_width, m_height));
        QCOMPARE(c.主窗口底板->geometry(), QRect(canvas, QSize(800, 600)));
        // A resize keeps exactly one panel of each kind rather than building new ones.
        QCOMPARE(w.findChildren<FunctionPanel*>().size(), 1);
        QCOMPARE(w.findChildren<LessonPanel*>().size(), 1);
    }

    void slides() {
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        FunctionPanel* functions = c.functions;
        LessonPanel* lessons = c.lessons;
        const bool small = m_width == 800;
        const int docked = CanvasLeft() - 112;
        const int lessonDocked = CanvasLeft() + 800;

        // Over the enabled blackboard and its characters the pointer is not over the canvas.
        QTest::mouseMove(c.主窗口底板, QPoint(400, 300));
        QTest::mouseMove(c.主窗口底板, QPoint(400, 230));
        QCOMPARE(TimerPeriod(HideTimer(functions)), 0);
        QCOMPARE(TimerPeriod(HideTimer(lessons)), 0);

        // The pointer on the bare left strip of the canvas.
        QTest::mouseMove(c.主窗口底板, QPoint(10, 300));
        // The show timer ticks every 100 ms.
        QCOMPARE(TimerPeriod(ShowTimer(functions)), 100);
        QCOMPARE(TimerPeriod(HideTimer(functions)), 0);
        QCOMPARE(
            SlideSteps(ShowTimer(functions), functions, [functions] { functions->OnShowTick(); }),
            small ? 12 : 0);
        // On a small screen the panel slides 12 x 10 = 120 pixels, from -112 to 8; on a large one
        // it is already fully visible and stays at 0.
        QCOMPARE(functions->pos(), QPoint(small ? 8 : 0, CanvasTop()));
        // While a panel is out the blackboard is disabled.
        QVERIFY(!c.黑板->isEnabled());

        // Out on a small screen, the panel covers the strip: the pointer is over the panel.
        QTest::mouseMove(c.主窗口底板, QPoint(11, 300));
        // The panel covers x 8 to 120 on a small screen, so canvas x 11 lies on it; on a large
        // screen canvas x 11 is window x 123, past the panel's right edge at 112, so the hide
        // timer starts.
        QCOMPARE(TimerPeriod(HideTimer(functions)), small ? 0 : 100);
        // The disabled blackboard passes the pointer on to the canvas: moving over one of its
        // characters brings the panels back.
        QTest::mouseMove(c.主窗口底板, QPoint(400, 230));
        // Both panels start hiding, even the lesson panel that never came out.
        QCOMPARE(TimerPeriod(HideTimer(functions)), 100);
        QCOMPARE(TimerPeriod(HideTimer(lessons)), 100);
        QCOMPARE(
            SlideSteps(HideTimer(functions), functions, [functions] { functions->OnHideTick(); }),
            small ? 12 : 0);
        // 8 - 120 brings the small-screen panel back to -112.
        QCOMPARE(functions->pos(), QPoint(docked, CanvasTop()));
        QVERIFY(c.黑板->isEnabled());
        // The lesson panel was docked already, so its hide ticks move it nowhere.
        QCOMPARE(SlideSteps(HideTimer(lessons), lessons, [lessons] { lessons->OnHideTick(); }), 0);

        QTest::mouseMove(c.主窗口底板, QPoint(790, 300));
        QCOMPARE(TimerPeriod(ShowTimer(lessons)), 100);
        QCOMPARE(SlideSteps(ShowTimer(lessons), lessons, [lessons] { lessons->OnShowTick(); }),
                 small ? 12 : 0);
        // On a small screen the lesson panel slides from 800 to 680; on a large one it stays
        // docked at 912.
        QCOMPARE(lessons->pos(), QPoint(small ? 680 : 912, CanvasTop()));
        QVERIFY(!c.黑板->isEnabled());

        // Reporting 789 starts the lesson panel's hide timer, which brings it back to its dock.
        w.MouseTrigger(789);
        QCOMPARE(SlideSteps(HideTimer(lessons), lessons, [lessons] { lessons->OnHideTick(); }),
                 small ? 12 : 0);
        QCOMPARE(lessons->pos(), QPoint(lessonDocked, CanvasTop()));
        QVERIFY(c.黑板->isEnabled());
    }

    // The board's own controls carry their tips: the pointer resting on each shows its
    // picture and plays the tip sound.
    void tipsOnTheBoard_data() {
        // A row gives the control's object name, or a panel name and button number, with the tip's
        // icon number and a heading its text must contain; an empty heading always matches.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("heading");
        QTest::newRow("test button") << "按钮测试" << 11 << "水平测试";
        QTest::newRow("time limit") << "测试计时组合框" << 40 << "";
        QTest::newRow("function ball 6") << "功能按钮 6" << 13 << "";
        QTest::newRow("lesson 10") << "按钮课程 10" << 42 << "课程选择";
    }
    void tipsOnTheBoard() {
        QFETCH(QString, control);
        QFETCH(int, icon);
        QFETCH(QString, heading);
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        auto* box = Child<TipBox>(&w, "即时提示");
        QCOMPARE(box->parentWidget(), static_cast<QWidget*>(c.主窗口底板));
        // The tip box sits on the canvas at 658,490.
        QCOMPARE(box->pos(), QPoint(658, 490));
        // A panel comes out only for its own buttons: on a small screen it covers the board.
        QWidget* target = nullptr;
        // Function buttons need the function panel out, lesson buttons the lesson panel; other
        // controls are found by object name.
        if (control.startsWith(QStringLiteral("功能按钮"))) {
            w.MouseTrigger(0);
            SlideSteps(ShowTimer(c.functions), c.functions, [&c] { c.functions->OnShowTick(); });
            // The number after the space picks the button, so "功能按钮 6" gives button 6.
            target = c.functions->Button(control.section(' ', 1).toInt());
        } else if (control.startsWith(QStringLiteral("按钮课程"))) {
            BringLessonPanelOut(w);
            target = c.lessons->Button(control.section(' ', 1).toInt());
        } else {
            target = w.findChild<QWidget*>(control);
        }
        QVERIFY(target != nullptr);
        // The move goes through the window handle to the button's centre, so the widgets receive a
        // real hover.
        QTest::mouseMove(target->window()->windowHandle(),
                         target->mapTo(target->window(), target->rect().center()));
        QVERIFY(box->HasTip(target));
        QCOMPARE(box->TipIcon(target), icon);
        QVERIFY(box->TipText(target).contains(heading));
        // Clearing here leaves only the sounds of showing the tip to compare.
        m_world.sounds.clear();
        QVERIFY(box->ShowTimer()->isActive());
        // Calling the delay handler directly stands in for waiting for the show timer.
        box->OnShowDelayElapsed();
        QVERIFY(box->Balloon() != nullptr && box->Balloon()->isVisible());
        QVERIFY(box->Balloon()->HasPicture());
        QCOMPARE(m_world.sounds,
                 QStringList({"stop", QStringLiteral("play ") + QString::fromLatin1(kSoundTip)}));
    }

    void hideTickStopsShowTimer() {
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        FunctionPanel* functions = c.functions;
        LessonPanel* lessons = c.lessons;
        // Reporting 0 starts the function panel's show timer and reporting 500 leaves it running,
        // so a single hide tick must be what stops it.
        w.MouseTrigger(0);
        w.MouseTrigger(500);
        QVERIFY(ShowTimer(functions)->isActive());
        functions->OnHideTick();
        QVERIFY(!ShowTimer(functions)->isActive());
        w.MouseTrigger(799);
        w.MouseTrigger(500);
        lessons->OnHideTick();
        QVERIFY(!ShowTimer(lessons)->isActive());
        // A show tick must in turn stop a running hide timer, so the two timers never slide a
        // panel both ways.
        w.MouseTrigger(799);
        lessons->OnShowTick();
        QVERIFY(!HideTimer(lessons)->isActive());
    }

    void functionButtons() {
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        FunctionPanel* panel = c.functions;
        const QStringList captions = {"更改用户名", "语音设置", "字体设置",
                                      "颜色设置",   "课程设置", "退出"};
        for (int k = 1; k <= 6; ++k) {
            PictureButton* button = panel->Button(k);
            QLabel* caption = panel->Caption(k);
            QVERIFY(button && caption);
            // Buttons stand in one column 95 pixels apart, button 6 at y 495; each caption starts
            // 60 pixels below its button's top.
            QCOMPARE(button->geometry(), QRect(26, 20 + 95 * (k - 1), 60, 60));
            QCOMPARE(caption->geometry(), QRect(16, 80 + 95 * (k - 1), 80, 25));
            QCOMPARE(caption->text(), captions[k - 1]);
            QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(128, 0, 0));
            QVERIFY(button->isVisible());
            QVERIFY(caption->isVisible());
        }
        // Button 1 is the child named "功能按钮", and there is no seventh button.
        QCOMPARE(panel->Button(1), Child<PictureButton>(panel, "功能按钮"));
        QVERIFY(panel->Button(7) == nullptr);

        // Disabling the settings buttons leaves button 6 enabled while the other five are
        // disabled.
        c.functions->SetSettingsButtonsDisabled(true);
        for (int k = 1; k <= 5; ++k) {
            QVERIFY(!panel->Button(k)->isEnabled());
        }
        QVERIFY(panel->Button(6)->isEnabled());
        c.functions->SetSettingsButtonsDisabled(false);
        for (int k = 1; k <= 6; ++k) {
            QVERIFY(panel->Button(k)->isEnabled());
        }
    }

    // Every panel click first stops the sound that is playing; the exit button starts none.
    void clickSounds_data() {
        // A row gives the panel, the button's tag and the sound log the click must leave.
        QTest::addColumn<bool>("lessonPanel");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QStringList>("sounds");
        const QString stop = QStringLiteral("stop");
        const QString function = QStringLiteral("play ") + QString::fromLatin1(kSoundFunctionClick);
        const QString lesson = QStringLiteral("play ") + QString::fromLatin1(kSoundLessonClick);
        for (int k = 1; k <= 5; ++k) {
            QTest::addRow("function button %d", k) << false << k << QStringList{stop, function};
        }
        // Button 6 only stops the playing sound.
        QTest::newRow("function button 6") << false << 6 << QStringList{stop};
        // Lessons 1, 4 and 10 sample the lesson panel's first, a middle and its last button.
        for (int k : {1, 4, 10}) {
            QTest::addRow("lesson button %d", k) << true << k << QStringList{stop, lesson};
        }
    }
    void clickSounds() {
        QFETCH(bool, lessonPanel);
        QFETCH(int, tag);
        QFETCH(QStringList, sounds);
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        if (lessonPanel) {
            BringLessonPanelOut(w);
        }
        PictureButton* button = lessonPanel ? c.lessons->Button(tag) : c.functions->Button(tag);
        QVERIFY(button != nullptr);
        // Clearing before the click keeps sounds from building the window out of the comparison.
        m_world.sounds.clear();
        // Scheduled before the click because a click that opens a modal window does not return
        // until that window closes.
        LeaveModalWindowSoon();
        QTest::mouseClick(button, Qt::LeftButton);
        // A click that opened no window leaves the helper nothing to do.
        QCoreApplication::processEvents();
        QCOMPARE(m_world.sounds, sounds);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void allLessonsLoad_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<QString>("lastPinyin");
        // Row n - 1 holds lesson n's title, its ten characters and the pinyin of the last one.
        const char* const rows[][3] = {
            {"第一课", "一二三四五六七八九十", "shí"}, {"第二课", "东南西北上下左右前后", "hòu"},
            {"第三课", "爷奶爸妈儿女叔伯姑姨", "yí"},  {"第四课", "桌椅凳柜门窗电脑玩具", "jù"},
            {"第五课", "学校幼儿园游戏场唱歌", "ɡē"},  {"第六课", "你我他大家都要爱学习", "xí"},
            {"第七课", "年月日历史时分秒现在", "zài"}, {"第八课", "阴晴雨雪雾雷风云冰霜", "shuānɡ"},
            {"第九课", "开心快乐勇敢诚实努力", "lì"},  {"第十课", "人口手足眼耳鼻舌脑心", "xīn"},
        };
        for (int n = 1; n <= 10; ++n) {
            QTest::addRow("lesson %d", n)
                << n << QString::fromUtf8(rows[n - 1][0]) << QString::fromUtf8(rows[n - 1][1])
                << QString::fromUtf8(rows[n - 1][2]);
        }
    }
    void allLessonsLoad() {
        QFETCH(int, n);
        QFETCH(QString, title);
        QFETCH(QString, characters);
        QFETCH(QString, lastPinyin);
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        BringLessonPanelOut(w);
        PictureButton* button = c.lessons->Button(n);
        QVERIFY(button != nullptr);
        // Lesson buttons are 90x40 at x 11 and 57 pixels apart, so lesson 10 sits at y 533.
        QCOMPARE(button->geometry(), QRect(11, 20 + 57 * (n - 1), 90, 40));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(c.课程标签->text(), title);
        QCOMPARE(c.Captions(1).join(QString()), characters);
        // Cells from 1001 hold the pinyin row, so cell 1010 is the tenth character's pinyin.
        QCOMPARE(c.Cell(1010)->text(), lastPinyin);
        // The chosen lesson's button is disabled.
        QVERIFY(!button->isEnabled());
        QCOMPARE(c.lessons->FindChosenLesson(), n);
    }

    void lessonButtons() {
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        LessonPanel* panel = c.lessons;
        // Before any click no lesson is chosen, and FindChosenLesson gives 0.
        QCOMPARE(c.lessons->FindChosenLesson(), 0);
        BringLessonPanelOut(w);
        // A test is running when the lesson is chosen.
        c.黑板->SetCellGroup(2000, Qt::gray, Qt::gray, true);
        c.黑板->SetCellGroup(1000, Qt::gray, Qt::black, false);
        c.functions->SetSettingsButtonsDisabled(true);
        c.按钮测试->setEnabled(false);

        QTest::mouseClick(panel->Button(3), Qt::LeftButton);
        QCOMPARE(c.课程标签->text(), QStringLiteral("第三课"));
        QCOMPARE(c.Captions(1),
                 (QStringList{"爷", "奶", "爸", "妈", "儿", "女", "叔", "伯", "姑", "姨"}));
        QCOMPARE(c.Captions(1001),
                 (QStringList{"yé", "nǎi", "bà", "mā", "ér", "nǚ", "shū", "bó", "ɡū", "yí"}));
        QVERIFY(c.Cell(2003)->isHidden());
        QVERIFY(c.Cell(1003)->isVisible());
        QVERIFY(c.按钮测试->isEnabled());
        QVERIFY(c.functions->Button(2)->isEnabled());
        QVERIFY(!panel->Button(3)->isEnabled());
        QCOMPARE(c.lessons->FindChosenLesson(), 3);

        QTest::mouseClick(panel->Button(5), Qt::LeftButton);
        QCOMPARE(c.课程标签->text(), QStringLiteral("第五课"));
        // Choosing another lesson enables the earlier lesson's button again.
        QVERIFY(panel->Button(3)->isEnabled());
        QVERIFY(!panel->Button(5)->isEnabled());
        QCOMPARE(c.lessons->FindChosenLesson(), 5);

        // The chosen lesson's button does nothing.
        c.课程标签->setText(QStringLiteral("unchanged"));
        c.Cell(1)->setText(QStringLiteral("x"));
        QTest::mouseClick(panel->Button(5), Qt::LeftButton);
        QCOMPARE(c.课程标签->text(), QStringLiteral("unchanged"));
        QCOMPARE(c.Cell(1)->text(), QStringLiteral("x"));
        for (int tag = 1; tag <= 10; ++tag) {
            QCOMPARE(panel->Button(tag)->isEnabled(), tag != 5);
        }
    }

    void storedLessonShown() {
        // A stored lesson keeps its characters, then "*^*", then each pinyin followed by "&*&";
        // the stored third lesson replaces the built-in one, and the fourth is left empty.
        WriteSettingsFile(m_world.dir->path(),
                          QStringLiteral("[学习数据]\n第三课=人口手足眼耳鼻舌脑心*^*rén&*&kǒu&*&"
                                         "shǒu&*&zú&*&yǎn&*&ěr&*&bí&*&shé&*&nǎo&*&xīn&*&\n"
                                         "第四课=\n"));
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        BringLessonPanelOut(w);
        QTest::mouseClick(c.lessons->Button(3), Qt::LeftButton);
        QCOMPARE(c.课程标签->text(), QStringLiteral("第三课"));
        QCOMPARE(c.Captions(1).join(QString()), QStringLiteral("人口手足眼耳鼻舌脑心"));
        // The second stored pinyin lands in cell 1002.
        QCOMPARE(c.Cell(1002)->text(), QStringLiteral("kǒu"));
        // An empty stored lesson stands for the built-in one.
        QTest::mouseClick(c.lessons->Button(4), Qt::LeftButton);
        QCOMPARE(c.Captions(1).join(QString()), QStringLiteral("桌椅凳柜门窗电脑玩具"));
    }

    void panelsTakeNoKeys() {
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        BringLessonPanelOut(w);
        PictureButton* button = c.lessons->Button(2);
        // Neither key may choose a lesson: FindChosenLesson stays 0 and the label keeps its
        // greeting.
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        // A key on the exit button must open nothing; a modal window opened here would block the
        // test.
        QTest::keyClick(c.functions->Button(6), Qt::Key_Space);
        QVERIFY(button->isEnabled());
        QCOMPARE(c.lessons->FindChosenLesson(), 0);
        QCOMPARE(c.课程标签->text(), QStringLiteral("亲爱的宝宝，我们来学习啦！"));
    }
};

QTEST_MAIN(PanelsTest)
#include "PanelsTest.moc"
