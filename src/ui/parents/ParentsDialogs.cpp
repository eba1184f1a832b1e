/*
 * Provides the parents' centre with its message boxes, yes/no questions and save-file dialog. Each
 * can be replaced through a std::function held in a function-local static. When a hook is set, the
 * matching call goes to it and no dialog appears; setting an empty function brings the dialog
 * back. ChooseSaveFile opens in ExportStartFolder, adds the suffix through WithSuffix and stores
 * the chosen folder with SetExportFolder for next time.
 */
#include "ui/parents/ParentsDialogs.h"

#include "app/GbkQt.h"
#include "app/Preferences.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace kivola {
namespace {

ParentsMessageShower& Shower() {
    // Built on first use and shared by every call, so a hook stays in place until it is replaced.
    static ParentsMessageShower shower;
    return shower;
}

ParentsAsker& Asker() {
    static ParentsAsker asker;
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
        // When a hook is set it handles the message on its own, and no box is built.
        Shower()(parent, icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

void SetParentsAsker(ParentsAsker asker) {
    Asker() = std::move(asker);
}

bool AskParents(QWidget* parent, const QString& title, const QString& text) {
    return AskParents(parent, title, text, QStringLiteral("是"), QStringLiteral("否"));
}

bool AskParents(QWidget* parent, const QString& title, const QString& text, const QString& yes,
                const QString& no) {
    if (Asker()) {
        // The hook receives only the title and text; the yes and no captions are not passed to it.
        return Asker()(parent, title, text);
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("parentsQuestion"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* accept = box.addButton(yes, QMessageBox::AcceptRole);
    box.addButton(no, QMessageBox::RejectRole);
    box.exec();
    // Only the yes button counts: pressing no, or closing the box with Escape, gives false.
    return box.clickedButton() == accept;
}

void SetSaveFileChooser(SaveFileChooser chooser) {
    Chooser() = std::move(chooser);
}

QString ExportStartFolder() {
    const QString last = ToQ(ExportFolder());
    // The remembered folder is used only while it still exists as a directory.
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
        return last;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    return QDir::homePath();
}

QString WithSuffix(const QString& path, const QString& suffix) {
    // Returns the path unchanged when either argument is empty or the name already has an
    // extension. For example, "out/list" with "csv" becomes "out/list.csv", while "out/list.txt"
    // stays as it is.
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty()) {
        return path;
    }
    return path + QLatin1Char('.') + suffix;
}

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const QString& caption,
                                            const QString& suggested, const QString& filter,
                                            const QString& suffix) {
    auto dialog = std::make_unique<QFileDialog>(parent, caption, ExportStartFolder(), filter);
    dialog->setObjectName(QStringLiteral("parentsSaveDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(suffix);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("文件名"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("类型"));
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("位置"));
    dialog->selectFile(suggested);
    return dialog;
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter, const QString& suffix) {
    QString path;
    if (Chooser()) {
        // The hook receives the suggested name joined to the start folder as a full path. The
        // dialog instead gets the bare name and opens in that folder itself.
        path = Chooser()(parent, caption, QDir(ExportStartFolder()).filePath(suggested), filter);
    } else {
        const auto dialog = MakeSaveDialog(parent, caption, suggested, filter, suffix);
        // Cancelling, or accepting with no file selected, returns an empty text and leaves the
        // remembered folder unchanged.
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
            return {};
        }
        path = dialog->selectedFiles().front();
    }
    path = WithSuffix(path, suffix);
    if (!path.isEmpty()) {
        // Remembers the folder that holds the chosen file, not the file itself.
        SetExportFolder(FromQ(QFileInfo(path).absolutePath()));
    }
    return path;
}

} // namespace kivola
