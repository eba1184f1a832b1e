#pragma once
// The one application object of the benchmark program, made by whichever benchmark needs
// windows first and kept to the end; off screen unless QT_QPA_PLATFORM names a platform.
#include <QApplication>
#include <QCoreApplication>

namespace kivola::bench {

inline void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "kivola_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace kivola::bench
