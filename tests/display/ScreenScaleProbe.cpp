// A program that enlarges itself as Kivola does and then reports what a window made
// afterwards gets: "FACTOR DEVICE_PIXEL_RATIO LOGICAL_WIDTH LOGICAL_HEIGHT". Its argument is
// the program directory whose settings file holds the parent's switch.
#include "display/ScreenScale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double factor = kivola::EnlargeForScreen(argc > 1 ? argv[1] : ".");
    QWindow window;
    window.create();
    const QScreen* screen = window.screen();
    std::printf("%g %g %d %d\n", factor, window.devicePixelRatio(), screen->geometry().width(),
                screen->geometry().height());
    return 0;
}
