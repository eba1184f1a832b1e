// The hover tips: texts and pictures by tag, the rest before a tip shows and its time up,
// and the tip sound. The controls are stand-ins on a window that fills the 800x600 screen.
#include "TipsFixture.h"

#include "assets/Assets.h"

using namespace kivola;
using namespace kivola::test;

namespace {

// A lesson tip is this prefix, the lesson's name and the suffix, so the name is the red run.
const QString kLessonPrefix = QStringLiteral("<B>课程选择</B><BR>让我们学习<font color=red>");
const QString kLessonSuffix = QStringLiteral("</font>吧！<BR>我们一起努力哦！");

} // namespace

class TipsShowingTest : public TipsFixture {
    Q_OBJECT

private slots:
    // The box is a 24x20 widget that init moves to (658, 490). Mouse events pass through it, so it
    // never takes the hover from a control; its delays are 100 ms before showing and 3000 ms
    // shown.
    void boxIsInert() {
        QCOMPARE(m_box->objectName(), QStringLiteral("即时提示"));
        QCOMPARE(m_box->geometry(), QRect(658, 490, 24, 20));
        QVERIFY(m_box->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(m_box->ShowDelay(), 100);
        QCOMPARE(m_box->ShowTime(), 3000);
    }

    // When the text is empty there is no tip, and the icon and line-count columns go unused. For
    // the other rows the line count is one more than the number of <BR> tags, since all of these
    // lines fit without wrapping.
    void tipByTag_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("text"); // empty: no tip
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("lines");

        QTest::newRow("help")
            << "按钮帮助" << 991
            << "<B>系统帮助</B><BR>需要帮助吗？点我就行啦！<BR>我这里有最好的使用说明。" << 19 << 3;
        QTest::newRow("about") << "按钮关于" << 992
                               << "<B>关于作者</B><BR>想了解作者吗？我来告诉你。" << 41 << 2;
        QTest::newRow("test")
            << "按钮测试" << 993
            << "<B>水平测试</B><BR>想知道学得如何吗？<BR>点我一下，让我们<BR>测试一下吧。" << 11
            << 4;
        QTest::newRow("pinyin")
            << "按钮显隐拼音" << 994
            << "<B>拼音开关</"
               "B><BR>学习时想隐藏拼音吗？<BR>测试时需要拼音提示？<BR>点我一下，让我帮你。"
            << 31 << 4;
        QTest::newRow("relearn")
            << "按钮复位" << 995
            << "<B>重新学习</"
               "B><BR>测试时总是找不着目标，想重新学习？<BR>测试后黑板没有及时刷新？让我来帮你。<"
               "BR>点我一下，快速回到学习状态。"
            << 16 << 4;
        QTest::newRow("leave") << "按钮退出" << 996 << kLeaveTip << 13 << 4;
        QTest::newRow("minimise")
            << "按钮最小化" << 997
            << "<B>窗口最小化</"
               "B><BR>想查看其他程序窗口去不想退出本程序，<BR>点这里，窗口将缩小到任务栏的托盘区。<"
               "BR>双击托盘图标即可恢复本窗口。"
            << 8 << 4;
        // Main buttons get a tip only for tags 991 to 997; 990, 998 and no tag give nothing.
        QTest::newRow("main tag 990") << "按钮帮助" << 990 << "" << -1 << 0;
        QTest::newRow("main tag 998") << "按钮最小化" << 998 << "" << -1 << 0;
        QTest::newRow("main button without tag") << "按钮测试" << 0 << "" << -1 << 0;

        // The time-limit combo box is matched by name alone with tag 0, and its text has no bold
        // title.
        QTest::newRow("time limit")
            << "测试计时组合框" << 0 << "要想进行限时测试，请从<BR>这里选择相应的时间。" << 40 << 2;

        QTest::newRow("function 1")
            << "功能按钮" << 1
            << "<B>更改用户名</B><BR>想把自己的名字显示在软件上吗？<BR>点这里，就可以修改名字啦！"
            << 38 << 3;
        QTest::newRow("function 2")
            << "功能按钮" << 2
            << "<B>语音设置</"
               "B><BR>朗读的声音再大或者太小？<BR>朗读的速度太快或者太慢？<BR>点这里进行设置。"
            << 25 << 4;
        QTest::newRow("function 3")
            << "功能按钮" << 3
            << "<B>字体设置</"
               "B><BR>觉得系统显示的字体太单调，想换一换？<BR>点击这里，就可以选择你喜欢的字体啦。"
            << 21 << 3;
        QTest::newRow("function 4")
            << "功能按钮" << 4
            << "<B>颜色设置</B><BR>想把黑板改成自己喜欢的颜色？<BR>点这里，动手设置吧。" << 18 << 3;
        QTest::newRow("function 5") << "功能按钮" << 5
                                    << "<B>课程设置</"
                                       "B><BR>想改变软件的学习内容，更方便孩子的学习，<BR>"
                                       "点击这里，就可对学习课程进行设置了。"
                                    << 20 << 3;
        // Function tag 6 shares the leave tip and its icon 13.
        QTest::newRow("function 6") << "功能按钮" << 6 << kLeaveTip << 13 << 4;
        // Function buttons have tips only for tags 1 to 6.
        QTest::newRow("function tag 0") << "功能按钮" << 0 << "" << -1 << 0;
        QTest::newRow("function tag 7") << "功能按钮" << 7 << "" << -1 << 0;

        // Indexed by tag − 1; all ten lessons share icon 42 and three lines.
        const char* const names[] = {"第一课", "第二课", "第三课", "第四课", "第五课",
                                     "第六课", "第七课", "第八课", "第九课", "第十课"};
        for (int tag = 1; tag <= 10; ++tag) {
            QTest::addRow("lesson %d", tag)
                << "按钮课程" << tag
                << kLessonPrefix + QString::fromUtf8(names[tag - 1]) + kLessonSuffix << 42 << 3;
        }
        // Lessons have tips only for tags 1 to 10.
        QTest::newRow("lesson tag 0") << "按钮课程" << 0 << "" << -1 << 0;
        QTest::newRow("lesson tag 11") << "按钮课程" << 11 << "" << -1 << 0;

        // A main tag on an unknown name gives no tip, so the tip depends on both name and tag.
        QTest::newRow("other control with a main tag") << "按钮其他" << 991 << "" << -1 << 0;
    }

    void tipByTag() {
        QFETCH(QString, objectName);
        QFETCH(int, tag);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(int, lines);

        QWidget* control = AddControl(objectName, tag, QRect(300, 200, 90, 40));
        InstallTips(*m_box, m_root.get());
        // Tips are not given when they are installed; one is looked up only when the pointer
        // reaches its control.
        QVERIFY(!m_box->HasTip(control)); // no tip before the pointer comes
        MovePointerTo(control);

        // With no tip for the control, no show timer starts either.
        if (text.isEmpty()) {
            QVERIFY(!m_box->HasTip(control));
            QVERIFY(!m_box->ShowTimer()->isActive());
            return;
        }
        QCOMPARE(m_box->TipText(control), text);
        QCOMPARE(m_box->TipIcon(control), icon);
        Rest();
        QVERIFY(TipIsUp());
        QCOMPARE(m_box->Balloon()->Lines().size(), lines);
        // Every icon in the table is between 8 and 42, inside the range that gives a picture with
        // the list set up in init.
        QVERIFY(m_box->Balloon()->HasPicture());
        // The title is the only run on the first line, and it is bold whenever the text starts
        // with <B>; the combo box's text does not.
        QCOMPARE(m_box->Balloon()->Lines().first().size(), 1);
        QVERIFY(m_box->Balloon()->Lines().first().first().bold || !text.startsWith("<B>"));
    }

    void leaveTipShared() {
        QWidget* leave = AddControl(QStringLiteral("按钮退出"), 996, QRect(0, 488, 96, 112));
        QWidget* function6 = AddControl(QStringLiteral("功能按钮"), 6, QRect(26, 420, 60, 60));
        InstallTips(*m_box, m_root.get());
        // Each control needs the pointer over it before it has a tip to compare.
        MovePointerTo(leave);
        MovePointerTo(function6);
        QCOMPARE(m_box->TipText(leave), m_box->TipText(function6));
        QCOMPARE(m_box->TipIcon(leave), 13);
        QCOMPARE(m_box->TipIcon(function6), 13);

        const QString text = m_box->TipText(leave);
        // The leave text uses the curly quotes U+201C and U+201D and two ideographic spaces,
        // U+3000, right after the red font tag; the count of 2 allows no others.
        QVERIFY(text.contains(QString(QChar(0x201C)) + "再见" + QChar(0x201D)));
        QVERIFY(text.contains(QStringLiteral("<font color=red>") + QChar(0x3000) + QChar(0x3000) +
                              "千万"));
        QCOMPARE(text.count(QChar(0x3000)), 2);
    }

    void lessonTenAfterRest() {
        // A lesson control near the screen's bottom-right corner.
        QWidget* lesson10 = AddControl(QStringLiteral("按钮课程"), 10, QRect(699, 530, 90, 40));
        InstallTips(*m_box, m_root.get());
        MovePointerTo(lesson10);

        // While the pointer rests, the 100 ms timer runs, no balloon is up and no sound has been
        // asked for.
        QVERIFY(m_box->ShowTimer()->isActive());
        QCOMPARE(m_box->ShowTimer()->interval(), 100);
        QVERIFY(!TipIsUp());
        QVERIFY(m_soundCalls.isEmpty());

        Rest();
        QVERIFY(TipIsUp());
        QCOMPARE(m_box->ShownFor(), lesson10);
        // <font color=red> opens in the middle of the second line, so that line splits into plain,
        // red and plain runs.
        QCOMPARE(Describe(m_box->Balloon()->Lines()),
                 QStringLiteral("B[课程选择]|[让我们学习]R[第十课][吧！]|[我们一起努力哦！]"));
        QCOMPARE(m_box->Balloon()->HasPicture(), true);
        QCOMPARE(m_box->TipIcon(lesson10), kTipIconLessons);
        // The tip first stops whatever sound is playing and then plays its own.
        QCOMPARE(m_soundCalls, QStringList({"stop", QStringLiteral("play ") + kSoundTip}));
    }

    // The tip waits for the pointer to rest, stays its time, and comes back only once the
    // pointer has left its control.
    void restShowAndHide() {
        // Two controls at the top corners of the screen, one on each side.
        QWidget* help = AddControl(QStringLiteral("按钮帮助"), 991, QRect(0, 0, 136, 96));
        QWidget* about = AddControl(QStringLiteral("按钮关于"), 992, QRect(664, 0, 136, 96));
        InstallTips(*m_box, m_root.get());

        MovePointerTo(help, QPoint(10, 10));
        // A move within the same control leaves the timer running, so the balloon is still not up.
        MovePointerTo(help, QPoint(20, 30)); // still moving: still waiting
        QVERIFY(m_box->ShowTimer()->isActive());
        QVERIFY(!TipIsUp());
        Rest();
        QCOMPARE(m_box->ShownFor(), help);
        // Once shown, the hide timer runs for the 3000 ms show time.
        QVERIFY(m_box->HideTimer()->isActive());
        QCOMPARE(m_box->HideTimer()->interval(), 3000);

        MovePointerTo(help, QPoint(40, 40)); // moving under the tip keeps it, no new sound
        QVERIFY(TipIsUp());
        // The single stop is the one from showing the tip; the move under it started no new sound.
        QCOMPARE(m_soundCalls.count(QStringLiteral("stop")), 1);

        // Ends the show time directly, without waiting three seconds.
        m_box->OnShowTimeElapsed();
        QVERIFY(!TipIsUp());
        MovePointerTo(help, QPoint(50, 50));
        // A tip whose time is up stays spent while the pointer is still on its control.
        QVERIFY(!m_box->ShowTimer()->isActive()); // spent until the pointer leaves

        MovePointerTo(about);
        QVERIFY(m_box->ShowTimer()->isActive());
        // (400, 300) is bare window in this test, and moving there cancels the wait for the about
        // tip.
        MovePointerToBareWindow();
        QVERIFY(!m_box->ShowTimer()->isActive());

        // Having left help, its tip can show again.
        MovePointerTo(help);
        Rest();
        QCOMPARE(m_box->ShownFor(), help);
        MovePointerTo(about); // one tip at a time: leaving takes the tip away at once
        QVERIFY(!TipIsUp());
        QCOMPARE(m_box->ShownFor(), nullptr);
        // The move to about that took help's tip away also started the wait for about's own tip.
        Rest();
        QCOMPARE(m_box->ShownFor(), about);

        // A press on the control takes its tip away.
        QTest::mousePress(m_root->windowHandle(), Qt::LeftButton, {},
                          about->mapTo(m_root.get(), about->rect().center()));
        QVERIFY(!TipIsUp());
        QTest::mouseRelease(m_root->windowHandle(), Qt::LeftButton, {},
                            about->mapTo(m_root.get(), about->rect().center()));
    }

    // The same with the box's own timers running, made short.
    void realTimers() {
        QWidget* test = AddControl(QStringLiteral("按钮测试"), 993, QRect(720, 488, 80, 112));
        InstallTips(*m_box, m_root.get());
        // With 10 ms and 50 ms the box's timers run for real, and QTRY_ polls the event loop until
        // each check holds.
        m_box->SetShowDelay(10);
        m_box->SetShowTime(50);
        MovePointerTo(test);
        QTRY_COMPARE(m_box->ShownFor(), test);
        QTRY_VERIFY(!TipIsUp());
        // Exactly one tip sound: while the pointer stays, the spent tip does not show again.
        QCOMPARE(m_soundCalls.count(QStringLiteral("play ") + kSoundTip), 1);
    }

    // The tip sound stops a click sound still playing and plays once per tip.
    void tipSoundCutsOffClick() {
        QWidget* function2 = AddControl(QStringLiteral("功能按钮"), 2, QRect(26, 125, 60, 60));
        InstallTips(*m_box, m_root.get());
        // A second Services with only playSound set writes to the same record, as a click sound
        // would before the hover.
        Services clicks;
        clicks.playSound = [this](const QString& path) {
            m_soundCalls << QStringLiteral("play ") + path;
            m_playing = path;
        };
        clicks.PlaySound(kSoundFunctionClick);

        MovePointerTo(function2);
        // During the rest, nothing has stopped the click sound and no tip sound has played yet.
        QCOMPARE(m_playing, QString(kSoundFunctionClick)); // nothing yet while waiting
        Rest();
        QCOMPARE(m_soundCalls, QStringList({QStringLiteral("play ") + kSoundFunctionClick, "stop",
                                            QStringLiteral("play ") + kSoundTip}));
        QCOMPARE(m_playing, QString(kSoundTip));
    }

    void noTipForGoneOrDisabledControls() {
        QWidget* pinyin = AddControl(QStringLiteral("按钮显隐拼音"), 994, QRect(446, 536, 128, 56));
        QWidget* combo = AddControl(QStringLiteral("测试计时组合框"), 0, QRect(625, 490, 90, 20));
        QWidget* lesson = AddControl(QStringLiteral("按钮课程"), 4, QRect(699, 241, 90, 40));
        InstallTips(*m_box, m_root.get());

        combo->setEnabled(false); // the time limit cannot be chosen during a test
        MovePointerTo(combo);
        // A disabled control gets no tip and no timer.
        QVERIFY(!m_box->HasTip(combo));
        QVERIFY(!m_box->ShowTimer()->isActive());

        MovePointerTo(pinyin);
        Rest();
        QCOMPARE(m_box->ShownFor(), pinyin);
        // Hiding the control takes its balloon down at once.
        pinyin->hide();
        QVERIFY(!TipIsUp());

        MovePointerTo(lesson);
        QVERIFY(m_box->ShowTimer()->isActive());
        // The control is deleted during the rest; when the delay then runs out, no balloon shows.
        delete lesson;
        m_box->OnShowDelayElapsed();
        QVERIFY(!TipIsUp());
        // The single stop comes from the tip of the other control; the deleted control's tip made
        // no sound.
        QCOMPARE(m_soundCalls.count(QStringLiteral("stop")), 1);
    }
};

// Each test slot runs between the fixture's init and cleanup, on a fresh window and box.
QTEST_MAIN(TipsShowingTest)
#include "TipsShowingTest.moc"
