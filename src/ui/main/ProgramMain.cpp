#include "ui/main/ProgramMain.h"

#include "app/Globals.h"
#include "app/Shutdown.h"
#include "speech/QtAudioOutput.h"
#include "speech/SpeechEngine.h"
#include "ui/main/MainWindow.h"
#include "ui/main/QtTranslations.h"
#include "ui/main/Services.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace kivola {

int RunProgram(int argc, char** argv, const std::function<void(Services&)>& adjust) {
    QApplication app(argc, argv);
    // The program ends only through its exit confirmation, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtChineseTranslations(app);

    // The exit routine owns the engine and destroys it; the windows reach it through the
    // services.
    auto* engine = new SpeechEngine(std::make_unique<QtAudioOutput>());
    engine->Create();
    TheSpeechEngine = engine;
    Services services = MakeProgramServices(engine);
    if (adjust) {
        adjust(services);
    }

    std::atexit(RunExitRoutine);

    auto mainWindow = std::make_unique<MainWindow>(services);
    QApplication::exec();
    mainWindow.reset();
    RunExitRoutine();
    return 0;
}

} // namespace kivola
