#pragma once
// The parents' centre's messages and save dialogs, in Chinese with a 确定 button. Tests put
// recorders in their place.

#include <QMessageBox>
#include <QString>

#include <functional>

namespace kivola {

using ParentsMessageShower = std::function<void(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text)>;
// Replaces the message boxes; an empty function brings them back.
void SetParentsMessageShower(ParentsMessageShower shower);
// A message as plain text with one button, 确定.
void ShowParentsMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                        const QString& text);

using ParentsQuestionAsker =
    std::function<bool(QWidget* parent, const QString& title, const QString& text)>;
// Replaces the yes-or-no questions; an empty function brings them back.
void SetParentsQuestionAsker(ParentsQuestionAsker asker);
// A question as plain text with 是 and 否; true for 是.
bool AskParents(QWidget* parent, const QString& title, const QString& text);

using SaveFileChooser = std::function<QString(QWidget* parent, const QString& caption,
                                              const QString& suggested, const QString& filter)>;
// Replaces the save dialog; an empty function brings it back.
void SetSaveFileChooser(SaveFileChooser chooser);
// The file a parent chose to save into, or an empty text when they cancelled.
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter);

} // namespace kivola
