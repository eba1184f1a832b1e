// The lesson editor on a real display: a full-screen owner stands for the board, the editor
// opens over it from inside the event loop, and "closed" is printed once it has returned.
// The settings file is USERdat.ini and the character database 汉字库.db, both in the
// current directory.

#include "app/Globals.h"
#include "ui/editor/LessonEditorWindow.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kivola::SettingsPath =
        QDir::current().absoluteFilePath(QStringLiteral("USERdat.ini")).toStdString();
    QWidget board;
    board.setWindowTitle(QStringLiteral("board"));
    board.showFullScreen();
    QTimer::singleShot(0, [&board] {
        kivola::EditLessons(&board);
        std::printf("closed\n");
        std::fflush(stdout);
        QApplication::exit(0);
    });
    return app.exec();
}
