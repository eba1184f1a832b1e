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

#include <cstdlib>
#include <memory>

namespace kivola {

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
