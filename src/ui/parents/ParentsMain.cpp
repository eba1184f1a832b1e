// The parents' centre: kivola-parents, beside the child's program in its directory.
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/Settings.h"
#include "family/Family.h"
#include "progress/RecordSchema.h"
#include "ui/family/LockWindow.h"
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
    // The same files as the child's program: the family's settings files and records, found
    // by the same rule from the same directory.
    const std::string directory = kivola::ProgramDirectory();
    const kivola::Family family(directory);
    // The parent's lock guards the centre itself, whatever the command line says.
    if (family.AnyLockOn() && !kivola::AskParentQuestion(nullptr, family.PinHash())) {
        return 0;
    }
    kivola::SettingsPath = kivola::ChooseSettingsPath(directory);
    // A save killed before its rename left its temporary file: nobody else will remove it.
    for (const kivola::Child& child : family.Children()) {
        kivola::IniRemoveStrayTemporaries(family.FilesOf(child.id).settings);
    }
    kivola::ParentsWindow window(
        {kivola::ChooseRecordPath(directory), directory + "/汉字库.db", directory});
    window.show();
    return QApplication::exec();
}
