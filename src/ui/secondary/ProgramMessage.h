#pragma once
// Message boxes in the program's style: Chinese title and text as plain text, one button
// "确定"; and the one that tells a parent that a setting could not be saved, and why.

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

namespace kivola {

// A message box with only an OK button reading "确定"; the text is plain text.
std::unique_ptr<QMessageBox> MakeProgramMessage(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text);

// Why the settings file cannot be written now, in a short Chinese sentence
// ("设置文件所在的文件夹不能写入。").
QString SaveFailureReason();

// Tells the parent in a warning box "温馨提示" that the settings were not saved, with the
// reason, and returns when the box is closed.
void ReportSaveFailure(QWidget* parent);

// How ReportSaveFailure shows its text. Tests replace it; an empty function restores the
// modal box.
using SaveFailureReporter = std::function<void(QWidget* parent, const QString& text)>;
void SetSaveFailureReporter(SaveFailureReporter reporter);

} // namespace kivola
