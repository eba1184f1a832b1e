// The panels talk to the window they dock to only through PanelHost: a small fake host sees
// every request they make.
#include "ui/panels/PanelHost.h"
#include "assets/Assets.h"
#include "support/UiTestSupport.h"
#include "ui/main/PictureButton.h"
#include "ui/main/Services.h"
#include "ui/panels/FunctionPanel.h"
#include "ui/panels/LessonPanel.h"

#include <QTest>
#include <QWidget>

using namespace kivola;

namespace {

// Records each request as one line; the canvas lies at 100,50 on a 1000 pixels wide host.
class FakeHost : public PanelHost {
public:
    QRect CanvasRect() const override { return QRect(100, 50, 800, 600); }
    int HostWidth() const override { return 1000; }
    void SetBlackboardEnabled(bool enabled) override {
        requests << QStringLiteral("blackboard %1").arg(enabled ? "on" : "off");
    }
    void LoadLesson(int n) override { requests << QStringLiteral("load %1").arg(n); }
    void ReturnToLearning() override { requests << QStringLiteral("learn"); }
    void RunFunction(int tag) override { requests << QStringLiteral("function %1").arg(tag); }

    QStringList requests;
};

} // namespace

class PanelHostTest : public QObject {
    Q_OBJECT

private:
    QWidget m_window;
    FakeHost m_host;
    Services m_services;
    QStringList m_sounds;

private slots:
    void init() {
        m_host.requests.clear();
        m_sounds.clear();
        m_services.playSound = [this](const QString& path) { m_sounds << path; };
        m_services.stopSound = [this] { m_sounds << QStringLiteral("stop"); };
    }

    void functionButtonsAskTheHost_data() {
        QTest::addColumn<int>("tag");
        for (int tag = 1; tag <= 5; ++tag) {
            QTest::addRow("button %d", tag) << tag;
        }
    }
    void functionButtonsAskTheHost() {
        QFETCH(int, tag);
        FunctionPanel panel(&m_window, m_host, m_services);
        QCOMPARE(panel.pos(), QPoint(100 - 112, 50));
        panel.show();
        QTest::mouseClick(panel.Button(tag), Qt::LeftButton);
        // The click sound comes first, then the host opens the window.
        QCOMPARE(m_sounds, (QStringList{"stop", QString::fromLatin1(kSoundFunctionClick)}));
        QCOMPARE(m_host.requests, QStringList{QStringLiteral("function %1").arg(tag)});
    }

    void lessonButtonLoadsThenReturnsToLearning() {
        LessonPanel panel(&m_window, m_host, m_services);
        QCOMPARE(panel.pos(), QPoint(900, 50));
        panel.show();
        QTest::mouseClick(panel.Button(4), Qt::LeftButton);
        QCOMPARE(m_host.requests, (QStringList{"load 4", "learn"}));
        QCOMPARE(panel.FindChosenLesson(), 4);
    }

    void slidesAskForTheBlackboard() {
        LessonPanel lessons(&m_window, m_host, m_services);
        // Docked at 900, out at 888 or less (the host's width less the panel's).
        lessons.OnShowTick();
        lessons.OnShowTick();
        QCOMPARE(lessons.x(), 880);
        QVERIFY(m_host.requests.isEmpty());
        lessons.OnShowTick();
        QCOMPARE(lessons.x(), 880);
        lessons.OnHideTick();
        QCOMPARE(lessons.x(), 890);
        FunctionPanel functions(&m_window, m_host, m_services);
        functions.move(0, 50);
        functions.OnShowTick();
        QCOMPARE(m_host.requests, (QStringList{"blackboard off", "blackboard off"}));
    }
};

QTEST_MAIN(PanelHostTest)
#include "PanelHostTest.moc"
