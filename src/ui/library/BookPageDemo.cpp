// Shows the page 课本 alone in a 1024x700 window, with the settings file the program uses
// and the library beside the program. "--known N" marks the library's first N characters
// as known; "--places" prints, once the page is up, where each named control lies on the
// screen ("NAME X Y W H", one a line), for tests that drive it with the pointer.
#include "app/GbkQt.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "library/BookLibrary.h"
#include "ui/library/BookPage.h"

#include <QApplication>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string directory = kivola::ProgramDirectory();
    kivola::SettingsPath = kivola::ChooseSettingsPath(directory);
    kivola::BookPage page;
    page.setWindowTitle(QStringLiteral("课本"));
    page.resize(1024, 700);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--known") != 0) {
            continue;
        }
        int left = std::atoi(argv[i + 1]);
        QSet<QString> known;
        const auto library = kivola::BookLibrary::Load(kivola::LibraryPath(directory));
        for (const auto& book : library.Books()) {
            for (const auto& lesson : book.lessons) {
                const QString characters = kivola::ToQ(lesson.substr(0, 20));
                for (int c = 0; c < characters.size() && left > 0; ++c, --left) {
                    known.insert(characters.mid(c, 1));
                }
            }
        }
        page.SetKnownCharacters(known);
    }
    page.show();
    for (int i = 1; i + 1 < argc; ++i) {
        // --pick 猫: that character's words and picture under the book.
        if (std::strcmp(argv[i], "--pick") == 0) {
            page.PickCharacter(QString::fromUtf8(argv[i + 1]));
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--places") == 0) {
            QTimer::singleShot(500, &page, [&page] {
                for (const QWidget* w : page.findChildren<QWidget*>()) {
                    if (w->objectName().isEmpty() || !w->isVisible()) {
                        continue;
                    }
                    const QPoint at = w->mapToGlobal(QPoint(0, 0));
                    std::printf("%s %d %d %d %d\n", qPrintable(w->objectName()), at.x(), at.y(),
                                w->width(), w->height());
                }
                std::fflush(stdout);
            });
        }
    }
    return app.exec();
}
