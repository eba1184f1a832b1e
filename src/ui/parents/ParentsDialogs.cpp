#include "ui/parents/ParentsDialogs.h"

#include <QFileDialog>
#include <QPushButton>

namespace kivola {
namespace {

ParentsMessageShower& Shower() {
    static ParentsMessageShower shower;
    return shower;
}

ParentsQuestionAsker& Asker() {
    static ParentsQuestionAsker asker;
    return asker;
}

SaveFileChooser& Chooser() {
    static SaveFileChooser chooser;
    return chooser;
}

} // namespace

void SetParentsMessageShower(ParentsMessageShower shower) {
    Shower() = std::move(shower);
}

void ShowParentsMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                        const QString& text) {
    if (Shower()) {
        Shower()(parent, icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

void SetParentsQuestionAsker(ParentsQuestionAsker asker) {
    Asker() = std::move(asker);
}

bool AskParents(QWidget* parent, const QString& title, const QString& text) {
    if (Asker()) {
        return Asker()(parent, title, text);
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(QStringLiteral("否"), QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == yes;
}

void SetSaveFileChooser(SaveFileChooser chooser) {
    Chooser() = std::move(chooser);
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter) {
    if (Chooser()) {
        return Chooser()(parent, caption, suggested, filter);
    }
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("类型"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("位置"));
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front();
}

} // namespace kivola
