#pragma once
// The parents' centre's messages and save dialogs, in Chinese with a 确定 button. Tests put
// recorders in their place.

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QFileDialog;

namespace kivola {

using ParentsMessageShower = std::function<void(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text)>;
// Replaces the message boxes; an empty function brings them back.
void SetParentsMessageShower(ParentsMessageShower shower);
// A message as plain text with one button, 确定.
void ShowParentsMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                        const QString& text);

using ParentsAsker =
    std::function<bool(QWidget* parent, const QString& title, const QString& text)>;
// Replaces the questions; an empty function brings them back.
void SetParentsAsker(ParentsAsker asker);
// A question as plain text with two buttons: yes (true) and no.
bool AskParents(QWidget* parent, const QString& title, const QString& text, const QString& yes,
                const QString& no);
// The same question with 是 and 否.
bool AskParents(QWidget* parent, const QString& title, const QString& text);

using SaveFileChooser = std::function<QString(QWidget* parent, const QString& caption,
                                              const QString& suggested, const QString& filter)>;
// Replaces the save dialog; an empty function brings it back.
void SetSaveFileChooser(SaveFileChooser chooser);
// The file a parent chose to save into, or an empty text when they cancelled. suggested is a
// file name; the dialog opens in the folder last saved into, else the user's documents folder
// (XDG), and remembers the folder chosen. A name without an extension gets suffix ("csv").
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter, const QString& suffix);
// The save dialog itself, as ChooseSaveFile shows it (for a look at its texts).
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& caption,
                                            const QString& suggested, const QString& filter,
                                            const QString& suffix);
// The folder the save dialog opens in: the last one saved into while it exists, else the user's
// documents folder, else the home folder.
QString ExportStartFolder();
// path with "." + suffix added when its file name has no extension.
QString WithSuffix(const QString& path, const QString& suffix);

} // namespace kivola
