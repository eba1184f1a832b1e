// The hover tips: texts and pictures by tag, the rest before a tip shows and its time up, the
// tip sound, the markup, where the balloon goes and how it looks. The controls are stand-ins
// with the names and tags of the real ones, on a window that fills the 800x600 screen.
#include "ui/panels/Tips.h"
#include "assets/Assets.h"
#include "ui/main/PictureButton.h"
#include "ui/main/Services.h"
#include "ui/main/Tags.h"
#include "ui/panels/TipBalloon.h"
#include "ui/panels/TipBox.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

using namespace kivola;

namespace {

const QString kLeaveTip =
    QStringLiteral("<B>退出程序</B><BR>真的要退出吗？点我之后，<BR>我们就说“再见”啦！<BR><font "
                   "color=red>　　千万要小心哦！</font>");
const QString kLessonPrefix = QStringLiteral("<B>课程选择</B><BR>让我们学习<font color=red>");
const QString kLessonSuffix = QStringLiteral("</font>吧！<BR>我们一起努力哦！");

// A tip icon list of 48 cells, each a disc of its own colour.
QPixmap StandInIcons() {
    QPixmap strip(128, 384);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 48; ++i) {
        const QRect cell((i % 4) * 32, (i / 4) * 32, 32, 32);
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 230));
        painter.setPen(QPen(QColor(90, 60, 20), 2));
        painter.drawEllipse(cell.adjusted(2, 2, -2, -2));
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(cell.x() + 11, cell.y() + 13), 2, 3);
        painter.drawEllipse(QPoint(cell.x() + 21, cell.y() + 13), 2, 3);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawArc(cell.adjusted(9, 10, -9, -8), 200 * 16, 140 * 16);
    }
    return strip;
}

// Each line's runs as text: "B" bold, "R" red, then the run in brackets; lines joined by "|".
QString Describe(const QVector<TipLine>& lines) {
    QStringList described;
    for (const TipLine& line : lines) {
        QString text;
        for (const TipRun& run : line) {
            text += QString(run.bold ? "B" : "") + (run.red ? "R" : "") + "[" + run.text + "]";
        }
        described << text;
    }
    return described.join(QLatin1Char('|'));
}

QRect GlobalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

// Each test gets a fresh root window from init, covering the primary screen, holding a TipBox at
// (658,490) whose sound services log into m_soundCalls; cleanup deletes the root, and with it the
// box and every control a test added.
class TipsTest : public QObject {
    Q_OBJECT

private:
    // Owns every control and the box through Qt parenting, so resetting it in cleanup deletes them
    // all together.
    std::unique_ptr<QWidget> m_root;
    // Owned by m_root, not by the test; set to null in cleanup so no test reaches a deleted box.
    TipBox* m_box = nullptr;
    // Sound calls in the order made, each "play <path>" or "stop"; tests compare whole lists, so
    // order matters.
    QStringList m_soundCalls;
    // Path last played and not yet stopped: playSound sets it and stopSound empties it, which lets
    // tipSoundCutsOffClick see what is sounding at a given moment.
    QString m_playing;

    // A stand-in control under the root window.
    QWidget* AddControl(const QString& objectName, int tag, const QRect& geometry) {
        // The timing combo's name gets a real QComboBox with two items, and any other name a
        // PictureButton, so balloonLook can cast the leave control to PictureButton.
        QWidget* control = nullptr;
        if (objectName == QStringLiteral("测试计时组合框")) {
            auto* combo = new QComboBox(m_root.get());
            combo->addItems({QStringLiteral("不限时"), QStringLiteral("30秒")});
            control = combo;
        } else {
            control = new PictureButton(m_root.get());
        }
        control->setObjectName(objectName);
        // A tag of 0 means no tag is set at all, so the "without tag" rows test a control with no
        // tag, not one tagged 0.
        if (tag != 0) {
            SetTag(control, tag);
        }
        control->setGeometry(geometry);
        control->show();
        return control;
    }

    // Moves the pointer as a person would, through the window system.
    void MovePointerTo(QWidget* control, QPoint at = QPoint(-1, -1)) {
        // (-1,-1) marks "no point given" and is replaced by the control's centre, so that exact
        // point cannot be asked for.
        if (at == QPoint(-1, -1)) {
            at = control->rect().center();
        }
        // QTest::mouseMove on the window handle takes window coordinates, hence the control-local
        // point is mapped into the root first.
        QTest::mouseMove(m_root->windowHandle(), control->mapTo(m_root.get(), at));
    }

    // (400,300) is a point restShowAndHide leaves free of controls, so moving there leaves every
    // control.
    void MovePointerToBareWindow() { QTest::mouseMove(m_root->windowHandle(), QPoint(400, 300)); }

    // The rest ends: the box's show timer runs out.
    void Rest() {
        // Checks the show timer was started, meaning the box chose to show a tip, then ends the
        // rest directly instead of waiting 100 ms, so tests do not depend on timing.
        QVERIFY(m_box->ShowTimer()->isActive());
        m_box->OnShowDelayElapsed();
    }

    // The balloon may not exist before the first tip has shown, hence the null check before
    // isVisible.
    bool TipIsUp() const { return m_box->Balloon() != nullptr && m_box->Balloon()->isVisible(); }

private slots:
    void init() {
        m_soundCalls.clear();
        m_playing.clear();
        m_root = std::make_unique<QWidget>();
        m_root->setObjectName(QStringLiteral("MainWindow"));
        // The window takes the whole primary screen, so window coordinates match screen
        // coordinates in the placement tests.
        m_root->setGeometry(QGuiApplication::primaryScreen()->geometry());
        m_root->setAutoFillBackground(true);
        QPalette palette = m_root->palette();
        // This colour is the background balloonLook compares shadow and corner pixels against; it
        // must stay equal to the colour there.
        palette.setColor(QPalette::Window, QColor(92, 128, 164));
        m_root->setPalette(palette);
        m_box = new TipBox(m_root.get());
        // Only the position is set here; boxIsInert finds the 24x20 size, so TipBox sets its own
        // size.
        m_box->move(658, 490);

        Services services;
        // Both lambdas capture this and only log; no sound is played, so sound order can be
        // checked exactly.
        services.playSound = [this](const QString& path) {
            m_soundCalls << QStringLiteral("play ") + path;
            m_playing = path;
        };
        services.stopSound = [this] {
            m_soundCalls << QStringLiteral("stop");
            m_playing.clear();
        };
        SetUpTips(*m_box, services);
        // Set after SetUpTips; iconIndex replaces this list, or empties it, for its own rows.
        m_box->SetIconList(StandInIcons());
        m_root->show();
        // Mouse moves sent before the window is exposed could be lost, so tests start only once it
        // is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
        // The pointer starts in a corner, away from where the last test left it: a move to
        // the place the pointer already is makes no event.
        QTest::mouseMove(m_root->windowHandle(), QPoint(1, 1));
        // Two moves to different points make sure at least one is a real move, even if the pointer
        // already sat at (1,1).
        QTest::mouseMove(m_root->windowHandle(), QPoint(2, 2));
    }

    void cleanup() {
        // Deleting the root deletes the box and the controls; m_box is nulled next so nothing
        // points at freed memory.
        m_root.reset();
        m_box = nullptr;
    }

    void boxIsInert() {
        QCOMPARE(m_box->objectName(), QStringLiteral("即时提示"));
        QCOMPARE(m_box->geometry(), QRect(658, 490, 24, 20));
        // Mouse events pass through the box, so it never takes the pointer from the controls under
        // it.
        QVERIFY(m_box->testAttribute(Qt::WA_TransparentForMouseEvents));
        // These defaults, 100 ms of rest and 3000 ms shown, are the intervals lessonTenAfterRest
        // and restShowAndHide check on the timers.
        QCOMPARE(m_box->ShowDelay(), 100);
        QCOMPARE(m_box->ShowTime(), 3000);
    }

    void tipByTag_data() {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("text"); // empty: no tip
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("lines");

        // The lines column is one more than the count of <BR> tags: two here, so 3 lines.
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
        // Main buttons have tips only for tags 991 to 997; 990 and 998 sit just outside that range
        // and get none.
        QTest::newRow("main tag 990") << "按钮帮助" << 990 << "" << -1 << 0;
        QTest::newRow("main tag 998") << "按钮最小化" << 998 << "" << -1 << 0;
        QTest::newRow("main button without tag") << "按钮测试" << 0 << "" << -1 << 0;

        // The combo's tip comes from its name with no tag; its text has no <B>, so tipByTag's bold
        // check passes through its second clause.
        QTest::newRow("time limit")
            << "测试计时组合框" << 0 << "要想进行限时测试，请从<BR>这里选择相应的时间。" << 40 << 2;

        // All function buttons share one name and differ only by tag, 1 to 6; tag 6 gets the leave
        // text and icon 13.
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
        QTest::newRow("function 6") << "功能按钮" << 6 << kLeaveTip << 13 << 4;
        // Tags 0 and 7 lie just outside the function buttons' range 1 to 6 and get no tip.
        QTest::newRow("function tag 0") << "功能按钮" << 0 << "" << -1 << 0;
        QTest::newRow("function tag 7") << "功能按钮" << 7 << "" << -1 << 0;

        // Indexed by tag - 1; all ten lessons share icon 42 and three lines, only the red name
        // differing.
        const char* const names[] = {"第一课", "第二课", "第三课", "第四课", "第五课",
                                     "第六课", "第七课", "第八课", "第九课", "第十课"};
        for (int tag = 1; tag <= 10; ++tag) {
            QTest::addRow("lesson %d", tag)
                << "按钮课程" << tag
                << kLessonPrefix + QString::fromUtf8(names[tag - 1]) + kLessonSuffix << 42 << 3;
        }
        QTest::newRow("lesson tag 0") << "按钮课程" << 0 << "" << -1 << 0;
        QTest::newRow("lesson tag 11") << "按钮课程" << 11 << "" << -1 << 0;

        // A main button's tag on a control of another name gives no tip, so the tip depends on
        // name and tag together.
        QTest::newRow("other control with a main tag") << "按钮其他" << 991 << "" << -1 << 0;
    }

    void tipByTag() {
        QFETCH(QString, objectName);
        QFETCH(int, tag);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(int, lines);

        QWidget* control = AddControl(objectName, tag, QRect(300, 200, 90, 40));
        // HasTip is false before the move and true after it, so a control's tip is given when the
        // pointer first reaches it, not when tips are installed.
        InstallTips(*m_box, m_root.get());
        QVERIFY(!m_box->HasTip(control)); // no tip before the pointer comes
        MovePointerTo(control);

        // With no text, the move must neither give a tip nor start the show timer.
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
        QVERIFY(m_box->Balloon()->HasPicture());
        // The first line holds exactly one run, the title alone; it must be bold whenever the text
        // opens with <B>.
        QCOMPARE(m_box->Balloon()->Lines().first().size(), 1);
        QVERIFY(m_box->Balloon()->Lines().first().first().bold || !text.startsWith("<B>"));
    }

    void leaveTipShared() {
        QWidget* leave = AddControl(QStringLiteral("按钮退出"), 996, QRect(0, 488, 96, 112));
        // Placed above the leave control without overlap, since the leave control starts at y 488.
        QWidget* function6 = AddControl(QStringLiteral("功能按钮"), 6, QRect(26, 420, 60, 60));
        InstallTips(*m_box, m_root.get());
        MovePointerTo(leave);
        MovePointerTo(function6);
        QCOMPARE(m_box->TipText(leave), m_box->TipText(function6));
        QCOMPARE(m_box->TipIcon(leave), 13);
        QCOMPARE(m_box->TipIcon(function6), 13);

        const QString text = m_box->TipText(leave);
        // U+201C and U+201D are curly double quotes; the text must keep them around that word.
        QVERIFY(text.contains(QString(QChar(0x201C)) + "再见" + QChar(0x201D)));
        QVERIFY(text.contains(QStringLiteral("<font color=red>") + QChar(0x3000) + QChar(0x3000) +
                              "千万"));
        // Exactly two U+3000 ideographic spaces, both at the start of the red run, must survive
        // unchanged.
        QCOMPARE(text.count(QChar(0x3000)), 2);
    }

    void lessonTenAfterRest() {
        // Placed near the bottom-right corner of the 800x600 window.
        QWidget* lesson10 = AddControl(QStringLiteral("按钮课程"), 10, QRect(699, 530, 90, 40));
        InstallTips(*m_box, m_root.get());
        MovePointerTo(lesson10);

        // After the move only the 100 ms wait runs: no balloon and no sound until the rest ends.
        QVERIFY(m_box->ShowTimer()->isActive());
        QCOMPARE(m_box->ShowTimer()->interval(), 100);
        QVERIFY(!TipIsUp());
        QVERIFY(m_soundCalls.isEmpty());

        Rest();
        QVERIFY(TipIsUp());
        QCOMPARE(m_box->ShownFor(), lesson10);
        QCOMPARE(Describe(m_box->Balloon()->Lines()),
                 QStringLiteral("B[课程选择]|[让我们学习]R[第十课][吧！]|[我们一起努力哦！]"));
        QCOMPARE(m_box->Balloon()->HasPicture(), true);
        // tipByTag expects icon 42 for every lesson, so this constant and that column must agree
        // for both tests to pass.
        QCOMPARE(m_box->TipIcon(lesson10), kTipIconLessons);
        // Showing a tip first stops whatever sound plays, then plays the tip sound, in that order.
        QCOMPARE(m_soundCalls, QStringList({"stop", QStringLiteral("play ") + kSoundTip}));
    }

    // The tip waits for the pointer to rest, stays its time, and comes back only once the
    // pointer has left its control.
    void restShowAndHide() {
        QWidget* help = AddControl(QStringLiteral("按钮帮助"), 991, QRect(0, 0, 136, 96));
        QWidget* about = AddControl(QStringLiteral("按钮关于"), 992, QRect(664, 0, 136, 96));
        InstallTips(*m_box, m_root.get());

        MovePointerTo(help, QPoint(10, 10));
        // A second move inside the same control keeps the wait going, and the tip does not show
        // yet.
        MovePointerTo(help, QPoint(20, 30)); // still moving: still waiting
        QVERIFY(m_box->ShowTimer()->isActive());
        QVERIFY(!TipIsUp());
        Rest();
        QCOMPARE(m_box->ShownFor(), help);
        // Once shown, the hide timer counts the 3000 ms show time.
        QVERIFY(m_box->HideTimer()->isActive());
        QCOMPARE(m_box->HideTimer()->interval(), 3000);

        MovePointerTo(help, QPoint(40, 40)); // moving under the tip keeps it, no new sound
        QVERIFY(TipIsUp());
        // The only stop is the one made when the tip showed.
        QCOMPARE(m_soundCalls.count(QStringLiteral("stop")), 1);

        // Ends the show time directly instead of waiting three seconds.
        m_box->OnShowTimeElapsed();
        QVERIFY(!TipIsUp());
        MovePointerTo(help, QPoint(50, 50));
        QVERIFY(!m_box->ShowTimer()->isActive()); // spent until the pointer leaves

        MovePointerTo(about);
        // Entering another control starts a new wait, and moving onto bare window cancels it.
        QVERIFY(m_box->ShowTimer()->isActive());
        MovePointerToBareWindow();
        QVERIFY(!m_box->ShowTimer()->isActive());

        MovePointerTo(help);
        Rest();
        QCOMPARE(m_box->ShownFor(), help);
        // Leaving for another control removes the shown tip at once and clears ShownFor; that
        // control's own tip then needs a full rest.
        MovePointerTo(about); // one tip at a time: leaving takes the tip away at once
        QVERIFY(!TipIsUp());
        QCOMPARE(m_box->ShownFor(), nullptr);
        Rest();
        QCOMPARE(m_box->ShownFor(), about);

        // A press on the control removes its tip; the release follows so no button stays down for
        // later tests.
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
        // With 10 ms of rest and 50 ms shown, QTRY's polling sees the tip show and then hide well
        // within its timeout.
        m_box->SetShowDelay(10);
        m_box->SetShowTime(50);
        MovePointerTo(test);
        QTRY_COMPARE(m_box->ShownFor(), test);
        QTRY_VERIFY(!TipIsUp());
        // One tip sound in all: hiding after the show time does not show the tip again while the
        // pointer stays put.
        QCOMPARE(m_soundCalls.count(QStringLiteral("play ") + kSoundTip), 1);
    }

    // The tip sound stops a click sound still playing and plays once per tip.
    void tipSoundCutsOffClick() {
        QWidget* function2 = AddControl(QStringLiteral("功能按钮"), 2, QRect(26, 125, 60, 60));
        InstallTips(*m_box, m_root.get());
        // A second Services with playSound only, logging into the same list, plays a click sound
        // the way other code might.
        Services clicks;
        clicks.playSound = [this](const QString& path) {
            m_soundCalls << QStringLiteral("play ") + path;
            m_playing = path;
        };
        clicks.PlaySound(kSoundFunctionClick);

        MovePointerTo(function2);
        QCOMPARE(m_playing, QString(kSoundFunctionClick)); // nothing yet while waiting
        Rest();
        // The click sound is stopped only when the tip shows, not when the pointer arrives.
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
        // A disabled control gets no tip and starts no wait.
        QVERIFY(!m_box->HasTip(combo));
        QVERIFY(!m_box->ShowTimer()->isActive());

        MovePointerTo(pinyin);
        Rest();
        QCOMPARE(m_box->ShownFor(), pinyin);
        // Hiding the control under a shown tip takes the balloon down.
        pinyin->hide();
        QVERIFY(!TipIsUp());

        MovePointerTo(lesson);
        QVERIFY(m_box->ShowTimer()->isActive());
        // The control is deleted while its wait runs; the delay is then ended directly and must
        // show nothing.
        delete lesson;
        m_box->OnShowDelayElapsed();
        QVERIFY(!TipIsUp());
        // The one stop came from the pinyin tip, so the deleted control's tip played no sound.
        QCOMPARE(m_soundCalls.count(QStringLiteral("stop")), 1);
    }

    // The valid range is 0 to 42: index 47 lies inside the 48-cell strip yet gives no picture, and
    // a null list gives none at any index.
    void iconIndex_data() {
        QTest::addColumn<bool>("withList");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("picture");
        QTest::newRow("first") << true << 0 << true;
        QTest::newRow("last") << true << 42 << true;
        QTest::newRow("one past the list") << true << 43 << false;
        QTest::newRow("in the strip but not the list") << true << 47 << false;
        QTest::newRow("negative") << true << -1 << false;
        QTest::newRow("far out") << true << 1000 << false;
        QTest::newRow("list missing") << false << 42 << false;
    }

    void iconIndex() {
        QFETCH(bool, withList);
        QFETCH(int, index);
        QFETCH(bool, picture);
        m_box->SetIconList(withList ? StandInIcons() : QPixmap());
        QWidget* control = AddControl(QStringLiteral("任意控件"), 0, QRect(300, 200, 90, 40));
        // ShowTip gives a control with no tag an explicit text and icon index; it only stores the
        // tip.
        ShowTip(*m_box, control, QStringLiteral("<B>标题</B><BR>正文"), index);
        QVERIFY(!TipIsUp()); // giving a tip shows nothing
        // PointerMovedOver is called directly instead of through a mouse event, then the rest is
        // ended as usual.
        m_box->PointerMovedOver(control);
        Rest();
        QVERIFY(TipIsUp());
        QCOMPARE(m_box->Balloon()->HasPicture(), picture);
        // Icon(index) is null exactly when the balloon has no picture.
        QCOMPARE(m_box->Icon(index).isNull(), !picture);
    }

    // Only <B>, <BR> and <font color=red> act, in any letter case; other tags, entities and stray
    // angle brackets stay in the text as written.
    void markup_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lines");
        QTest::newRow("bold") << "<B>系统帮助</B>点我"
                              << "B[系统帮助][点我]";
        QTest::newRow("line breaks") << "a<BR>b<BR><BR>c"
                                     << "[a]|[b]||[c]";
        QTest::newRow("red") << "学习<font color=red>第十课</font>吧"
                             << "[学习]R[第十课][吧]";
        // Red inside bold gives a run with both flags ("BR[x]"), and bold continues after the red
        // ends.
        QTest::newRow("bold and red") << "<B><font color=red>x</font>y</B>"
                                      << "BR[x]B[y]";
        QTest::newRow("tags in any case") << "<b>x</b><br><FONT COLOR=RED>y</Font>"
                                          << "B[x]|R[y]";
        // Bold carries over a line break until its closing tag.
        QTest::newRow("bold runs across a break") << "<B>a<BR>b</B>c"
                                                  << "B[a]|B[b][c]";
        QTest::newRow("picture tag as it stands") << "<img src=x>看"
                                                  << "[<img src=x>看]";
        QTest::newRow("italic as it stands") << "<i>a</i>"
                                             << "[<i>a</i>]";
        // The unknown opening font tag stays as text, while the closing </font> is still dropped.
        QTest::newRow("other colour as it stands") << "<font color=blue>a</font>"
                                                   << "[<font color=blue>a]";
        QTest::newRow("quoted colour as it stands") << "<font color=\"red\">a"
                                                    << "[<font color=\"red\">a]";
        QTest::newRow("closed break as it stands") << "a<BR/>b"
                                                   << "[a<BR/>b]";
        QTest::newRow("entity as it stands") << "&lt;B&gt;&amp;"
                                             << "[&lt;B&gt;&amp;]";
        // A tag cut off by the end of the text is kept as plain text.
        QTest::newRow("unfinished tag") << "a<B"
                                        << "[a<B]";
        // Closing tags with nothing open are dropped without leaving any text.
        QTest::newRow("stray closing tags") << "</B>a</font>"
                                            << "[a]";
        QTest::newRow("lone angle brackets") << "1 < 2 > 0"
                                             << "[1 < 2 > 0]";
        QTest::newRow("empty") << ""
                               << "";
    }

    void markup() {
        QFETCH(QString, text);
        QFETCH(QString, lines);
        // Comparing through Describe checks run splits, bold and red flags, and line breaks
        // together.
        QCOMPARE(Describe(ParseTipMarkup(text)), lines);
    }

    // roomBeside is false only when the control covers the whole screen and the balloon cannot
    // avoid it.
    void staysOnScreen_data() {
        QTest::addColumn<QRect>("control");
        QTest::addColumn<bool>("roomBeside");
        QTest::newRow("top left") << QRect(0, 0, 60, 60) << true;
        QTest::newRow("top right") << QRect(740, 0, 60, 60) << true;
        QTest::newRow("bottom left") << QRect(0, 540, 60, 60) << true;
        QTest::newRow("bottom right") << QRect(740, 540, 60, 60) << true;
        QTest::newRow("middle") << QRect(370, 280, 60, 40) << true;
        QTest::newRow("small at the top edge") << QRect(664, 2, 16, 16) << true;
        QTest::newRow("full width at the top") << QRect(0, 0, 800, 80) << true;
        QTest::newRow("full width at the bottom") << QRect(0, 520, 800, 80) << true;
        QTest::newRow("full height at the left") << QRect(0, 0, 60, 600) << true;
        QTest::newRow("full height at the right") << QRect(740, 0, 60, 600) << true;
        // Only the part of a control on the screen counts, as staysOnScreen intersects the control
        // with the screen.
        QTest::newRow("hanging off the right") << QRect(770, 250, 90, 40) << true;
        QTest::newRow("whole screen") << QRect(0, 0, 800, 600) << false;
    }

    void staysOnScreen() {
        QFETCH(QRect, control);
        QFETCH(bool, roomBeside);
        QWidget* button = AddControl(QStringLiteral("按钮复位"), 995, control);
        InstallTips(*m_box, m_root.get());
        // The pointer rests at (5,5) inside the control, near its top-left corner.
        MovePointerTo(button, QPoint(5, 5));
        Rest();
        QVERIFY(TipIsUp());

        const QRect screen = m_root->screen()->availableGeometry();
        const QRect balloon = GlobalRect(m_box->Balloon());
        // On failure the message gives the balloon's rectangle in screen coordinates.
        QVERIFY2(screen.contains(balloon), qPrintable(QStringLiteral("balloon %1,%2 %3x%4")
                                                          .arg(balloon.x())
                                                          .arg(balloon.y())
                                                          .arg(balloon.width())
                                                          .arg(balloon.height())));
        if (roomBeside) {
            const QRect onScreen = GlobalRect(button).intersected(screen);
            // ShapeRect is in the balloon's parent's coordinates, so it is mapped through the
            // parent to screen coordinates; the drawn shape must not cover the control's on-screen
            // part.
            const QRect shape(m_box->Balloon()->parentWidget()->mapToGlobal(
                                  m_box->Balloon()->ShapeRect().topLeft()),
                              m_box->Balloon()->ShapeRect().size());
            QVERIFY(!shape.intersects(onScreen));
            // The pointer ends just beside the control.
            const QPoint tip = m_box->Balloon()->mapToGlobal(m_box->Balloon()->TipPoint() -
                                                             m_box->Balloon()->pos());
            QVERIFY(!onScreen.contains(tip));
            // The tip's point lies outside the control but within 4 px of its edge.
            QVERIFY(onScreen.adjusted(-4, -4, 4, 4).contains(tip));
        }
    }

    // A text longer than the screen is wide is broken into lines, its styles kept.
    void longLineWraps() {
        QWidget* control = AddControl(QStringLiteral("任意控件"), 0, QRect(700, 300, 90, 40));
        const QString sentence = QStringLiteral("一二三四五六七八九十");
        // One line of 120 characters, 80 plain then 40 red, far wider than the balloon's text
        // width.
        ShowTip(*m_box, control,
                QStringLiteral("<B>标题</B><BR>") + sentence.repeated(8) +
                    QStringLiteral("<font color=red>") + sentence.repeated(4) +
                    QStringLiteral("</font>"),
                0);
        m_box->PointerMovedOver(control);
        Rest();
        const QVector<TipLine>& lines = m_box->Balloon()->Lines();
        // More than three lines: the title plus at least three pieces of the wrapped line.
        QVERIFY(lines.size() > 3);
        QString joined;
        // The title line is skipped; the rest, joined, must give back the 120 characters, so
        // wrapping neither drops nor adds any.
        for (const TipLine& line : lines.mid(1)) {
            for (const TipRun& run : line) {
                joined += run.text;
            }
        }
        QCOMPARE(joined, sentence.repeated(12));
        // The last piece still carries the red flag of the run it came from.
        QVERIFY(lines.last().last().red);
        QVERIFY(m_root->screen()->availableGeometry().contains(GlobalRect(m_box->Balloon())));
        // Lines that fit are not touched.
        QCOMPARE(WrapTipLines(ParseTipMarkup(kLeaveTip), TipBalloon::kMaxTextWidth),
                 ParseTipMarkup(kLeaveTip));
    }

    // Border, shadow, rounded corners and red text as painted; the picture is kept for review
    // when KIVOLA_TIP_PNG names a file.
    void balloonLook() {
        // Uses the tip_icons asset when it loads, and otherwise keeps the icon list from init.
        const QPixmap icons = AssetPixmap(QStringLiteral("tip_icons"));
        if (!icons.isNull()) {
            m_box->SetIconList(icons);
        }
        QWidget* leave = AddControl(QStringLiteral("按钮退出"), 996, QRect(40, 440, 96, 112));
        QPixmap face(leave->size());
        face.fill(QColor(200, 90, 60));
        // The cast holds because AddControl makes a PictureButton for any name but the combo's; a
        // plain face keeps the button's pixels apart from the balloon's.
        static_cast<PictureButton*>(leave)->SetPictures(face, face, face);
        InstallTips(*m_box, m_root.get());
        MovePointerTo(leave);
        Rest();
        TipBalloon* balloon = m_box->Balloon();
        QVERIFY(TipIsUp());
        // The control sits low on the screen, from y 440 to 552, so the balloon goes above it.
        QCOMPARE(balloon->Side(), TipSide::Above);

        const QImage shot = m_root->grab().toImage();
        const QString path = qEnvironmentVariable("KIVOLA_TIP_PNG");
        if (!path.isEmpty()) {
            // The saved picture is the balloon and control together with a 20 px margin, clipped
            // to the root.
            const QRect around = balloon->geometry()
                                     .united(leave->geometry())
                                     .adjusted(-20, -20, 20, 20)
                                     .intersected(m_root->rect());
            QVERIFY(shot.copy(around).save(path));
        }

        const QColor background(92, 128, 164);
        // BodyRect is in balloon coordinates; moved by the balloon's position it matches the grab,
        // which is in root coordinates.
        const QRect body = balloon->BodyRect().translated(balloon->pos());
        const int middle = body.center().y();
        // The body's left edge at its middle row is the border and must be strongly green.
        const QColor border = shot.pixelColor(body.left(), middle);
        QVERIFY2(border.red() < 40 && border.green() > 100 && border.blue() < 40,
                 qPrintable(border.name()));
        // The shadow darkens the background 5 to the right and 3 down, fading at its edge.
        const QColor shadow = shot.pixelColor(body.right() + 3, middle);
        QVERIFY2(shadow.blue() < background.blue() * 0.7 && shadow.blue() > 20,
                 qPrintable(shadow.name()));
        // At 7 px the shadow fades: lighter than at 3 px, still darker than the background.
        const QColor fade = shot.pixelColor(body.right() + 7, middle);
        QVERIFY2(fade.blue() > shadow.blue() && fade.blue() < background.blue(),
                 qPrintable(fade.name()));
        // The corner ellipse cuts the body's top-left corner away.
        QCOMPARE(shot.pixelColor(body.topLeft() + QPoint(1, 1)), background);
        // Counts strongly red pixels inside the body; more than 20 shows the red text was painted.
        int red = 0;
        for (int y = body.top(); y <= body.bottom(); ++y) {
            for (int x = body.left(); x <= body.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += (c.red() > 200 && c.green() < 80 && c.blue() < 80) ? 1 : 0;
            }
        }
        QVERIFY(red > 20);
    }
};

QTEST_MAIN(TipsTest)
#include "TipsTest.moc"
