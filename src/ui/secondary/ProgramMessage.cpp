/*
 * Makes the program's message boxes and reports failed settings writes. ReportSaveFailure builds
 * its text from SaveFailureReason, which asks WhySettingsWriteFails about SettingsPath. It then
 * hands the text to the reporter set through SetSaveFailureReporter, or shows a modal warning when
 * none is set.
 */
#include "ui/secondary/ProgramMessage.h"

#include "app/Globals.h"
#include "app/Settings.h"

#include <QAbstractButton>

namespace kivola {
namespace {

SaveFailureReporter& Reporter() {
    // A function-local static: one reporter for the process, built on first use and empty until
    // set.
    static SaveFailureReporter reporter;
    return reporter;
}

} // namespace

std::unique_ptr<QMessageBox> MakeProgramMessage(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text) {
    auto box = std::make_unique<QMessageBox>(icon, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    // Replaces the button's default label with 确定.
    box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    return box;
}

QString SaveFailureReason() {
    switch (WhySettingsWriteFails(SettingsPath)) {
    case SettingsWriteProblem::FolderNotWritable:
        return QStringLiteral("设置文件所在的文件夹不能写入。");
    case SettingsWriteProblem::FileReadOnly:
        return QStringLiteral("设置文件是只读的。");
    case SettingsWriteProblem::NotAFile:
        return QStringLiteral("设置文件的位置上不是一个普通文件。");
    // Unknown leaves the switch and gets the general sentence below, which suggests the disk may
    // be full.
    case SettingsWriteProblem::Unknown:
        break;
    }
    return QStringLiteral("写入设置文件时出错，也许磁盘已满。");
}

void ReportSaveFailure(QWidget* parent) {
    const QString text = QStringLiteral("设置没有保存：") + SaveFailureReason();
    if (Reporter()) {
        Reporter()(parent, text);
        return;
    }
    MakeProgramMessage(parent, QMessageBox::Warning, QStringLiteral("温馨提示"), text)->exec();
}

void SetSaveFailureReporter(SaveFailureReporter reporter) {
    Reporter() = std::move(reporter);
}

} // namespace kivola
