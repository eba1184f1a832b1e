#include "display/ScreenScale.h"

#include "app/Globals.h"
#include "app/Preferences.h"
#include "app/Settings.h"
#include "display/BoardScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

namespace kivola {
namespace {

// The parent's switch, read from the settings file the main window will use.
bool ParentAllowsEnlarging(const std::string& programDirectory) {
    const std::string before = SettingsPath;
    SettingsPath = ChooseSettingsPath(programDirectory);
    const bool allowed = EnlargesOnLargeScreen();
    SettingsPath = before;
    return allowed;
}

} // namespace

double EnlargeForScreen(const std::string& programDirectory) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || !QGuiApplication::topLevelWindows().isEmpty()) {
        return 1.0;
    }
    const QSize logical = screen->geometry().size();
    const double scale =
        BoardScale(logical.width(), logical.height(), ParentAllowsEnlarging(programDirectory));
    if (scale == 1.0) {
        return 1.0;
    }
    // The toolkit's factor for this screen is its global factor (QT_SCALE_FACTOR) times the
    // screen's own; the global one is replaced by itself times the board's factor.
    const qreal withGlobal = QHighDpiScaling::factor(screen);
    QHighDpiScaling::setGlobalFactor(1.0);
    const qreal screenOwn = QHighDpiScaling::factor(screen);
    QHighDpiScaling::setGlobalFactor(withGlobal / screenOwn * scale);
    return scale;
}

} // namespace kivola
