#include "ui/main/ProgramMain.h"

#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Shutdown.h"
#include "display/ScreenScale.h"
#include "progress/LearningRecord.h"
#include "progress/RecordSchema.h"
#include "speech/QtAudioOutput.h"
#include "speech/SpeechEngine.h"
#include "ui/main/MainWindow.h"
#include "ui/main/QtTranslations.h"
#include "ui/main/Services.h"
#include "ui/secondary/ExitConfirmWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdlib>
#include <memory>

namespace kivola {
namespace {

// Tells the record of the child's input, at most once a second: the child's active time.
class ActivityFilter : public QObject {
public:
    explicit ActivityFilter(LearningRecord& record) : m_record(record) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            if (!m_last.isValid() || m_last.elapsed() >= 1000) {
                m_last.start();
                m_record.Active();
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    LearningRecord& m_record;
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
    // The learning record writes on a thread of its own; the program's end closes it first.
    LearningRecord record(ChooseRecordPath(services.programDirectory));
    services.record = &record;
    ActivityFilter activity(record);
    app.installEventFilter(&activity);
    if (adjust) {
        adjust(services);
    }
    services.endProcess = [&record, end = services.endProcess](int code) {
        record.Close();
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
