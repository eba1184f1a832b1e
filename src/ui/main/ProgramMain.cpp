#include "ui/main/ProgramMain.h"

#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Shutdown.h"
#include "display/ScreenScale.h"
#include "family/ChildSession.h"
#include "progress/LearningRecord.h"
#include "speech/QtAudioOutput.h"
#include "speech/SpeechEngine.h"
#include "ui/main/MainWindow.h"
#include "ui/main/QtTranslations.h"
#include "ui/main/Services.h"
#include "ui/secondary/ExitConfirmWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdlib>
#include <memory>

namespace kivola {
namespace {

// Tells the record of the child's input, at most once a second: the child's active time.
class ActivityFilter : public QObject {
public:
    // The record is the current child's, none before a child is picked.
    explicit ActivityFilter(const Services& services) : m_services(services) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            if (m_services.record != nullptr && (!m_last.isValid() || m_last.elapsed() >= 1000)) {
                m_last.start();
                m_services.record->Active();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const Services& m_services;
    QElapsedTimer m_last;
};

} // namespace

int RunProgram(int argc, char** argv, const std::function<void(Services&)>& adjust) {
    QApplication app(argc, argv);
    // Before any window: a large screen draws the whole program larger.
    EnlargeForScreen(ProgramDirectory());
    // The program ends only through its exit confirmation, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtChineseTranslations(app);

    // The exit routine owns the engine and destroys it; the windows reach it through the
    // services.
    auto* engine = new SpeechEngine(std::make_unique<QtAudioOutput>());
    engine->Create();
    TheSpeechEngine = engine;
    Services services = MakeProgramServices(engine);
    // The child the program is for: their settings file and their record, which writes on a
    // thread of its own; the program's end closes it first. With several children, none is
    // open until one is picked.
    ChildSession session(services.programDirectory);
    services.family = &session.family();
    services.chooseChild = [&session, &services](int id) {
        session.Choose(id);
        services.record = session.Record();
    };
    services.activeMinutesToday = [&session, &services] {
        if (session.Record() == nullptr) {
            return 0.0;
        }
        const std::int64_t now = services.now ? services.now() : RecordNow();
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(now);
        const std::int64_t midnight = QDateTime(moment.date(), QTime(0, 0)).toMSecsSinceEpoch();
        return ActiveMinutesBetween(session.RecordPath(), midnight, now);
    };
    ActivityFilter activity(services);
    app.installEventFilter(&activity);
    if (adjust) {
        adjust(services);
    }
    services.endProcess = [&session, end = services.endProcess](int code) {
        session.Close();
        end ? end(code) : EndProcessNow(code);
    };

    std::atexit(RunExitRoutine);

    auto mainWindow = std::make_unique<MainWindow>(services);
    QApplication::exec();
    mainWindow.reset();
    RunExitRoutine();
    return 0;
}

} // namespace kivola
