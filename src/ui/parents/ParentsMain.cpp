// The parents' centre: kivola-parents, beside the child's program in its directory.
#include "app/Globals.h"
#include "app/Settings.h"
#include "progress/RecordSchema.h"
#include "ui/main/QtTranslations.h"
#include "ui/parents/ParentsWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kivola-parents"));
    QApplication::setApplicationDisplayName(QStringLiteral("快乐识字 · 家长中心"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kivola.Kivola.Parents"));
    // Qt's own texts (the save dialog's columns and buttons) in Chinese, as in the child's
    // program.
    kivola::InstallQtChineseTranslations(app);
    // The same files as the child's program: its settings file and its record, found by the
    // same rule from the same directory.
    const std::string directory = kivola::ProgramDirectory();
    kivola::SettingsPath = kivola::ChooseSettingsPath(directory);
    kivola::IniRemoveStrayTemporaries(kivola::SettingsPath);
    kivola::ParentsWindow window({kivola::ChooseRecordPath(directory), directory + "/汉字库.db"});
    window.show();
    return QApplication::exec();
}
