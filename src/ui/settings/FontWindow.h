#pragma once
// FontWindow: a parent chooses the face in which the lesson characters are drawn, among the
// installed fonts with a Chinese name, seeing "学" in the face chosen. Only its save button
// writes the settings file; nothing on the main window changes while it is open. Every key
// is discarded.

#include "ui/secondary/GuardedDialog.h"
#include "ui/settings/ChineseFonts.h"

#include <QPixmap>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kivola {

class FontWindow final : public GuardedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FontWindow)
public:
    // Runs the opening steps: cursors, the stored face on the sample and its label, the list
    // of fonts, and the stored face's item selected and scrolled to the top.
    explicit FontWindow(QWidget* parent = nullptr);

    // Where the list's fonts come from (their names UTF-8, in enumeration order; the window
    // lists each under its Chinese name, and adds the program's own faces that one of them
    // draws). Tests replace it; an empty function restores the installed fonts.
    using FontSource = std::function<std::vector<FontNames>()>;
    static void SetFontSource(FontSource source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FillFontList();
    void SelectStoredFace();
    void OnFontSelected(QListWidgetItem* item);
    void OnSave();
    void OnDiscard();

    QPixmap m_background;
    // The stored face as the file holds it, written back unchanged unless another is chosen.
    std::string m_storedFace;
    QLabel* 标签提示 = nullptr;
    QListWidget* 字体选择列表框 = nullptr;
    QLabel* 标签例字 = nullptr;
    QLabel* 标签字体名 = nullptr;
    QPushButton* 按钮保存退出 = nullptr;
    QPushButton* 按钮放弃设置 = nullptr;
};

// Shows FontWindow modal over owner; returns when it has closed. The caller then puts the
// stored font on the main window (ApplyDisplayFont).
void ShowFontWindow(QWidget* owner);

} // namespace kivola
