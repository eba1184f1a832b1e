#pragma once
// LessonEditorWindow "修改练习": one row per lesson with its title, an edit box holding the
// lesson's ten characters and a button showing the row's state. A double-click (or the row
// button while it reads "修改") opens a row for typing; Enter (or the button while it reads
// "保存") saves it: the pinyin of the ten characters is looked up in the character database
// and the lesson is stored in the settings file. The database is open while the window
// exists. The window closes only through its exit button; rows not saved are dropped.

#include "ui/secondary/GuardedDialog.h"

#include <QMessageBox>
#include <QPixmap>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace kivola {

class LessonEditBox;

class LessonEditorWindow : public GuardedDialog {
    Q_OBJECT
public:
    // Builds the window and its ten rows from the settings file and opens the character
    // database "汉字库" in the current directory (a failed open is silent).
    explicit LessonEditorWindow(QWidget* parent = nullptr);
    // Closes the character database.
    ~LessonEditorWindow() override;

    // Saves the row whose edit box has tag editTag (101..110); true when it was stored, false
    // when it was refused (the reason has been shown to the user).
    bool SaveLessonRow(int editTag);

    // Shows a message with one OK button and returns when it is closed. Tests replace it;
    // an empty function restores the message box.
    using MessageShower = std::function<void(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& title, const QString& text)>;
    static void SetMessageShower(MessageShower shower);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildRows();
    void FillRows();
    void OpenRow(LessonEditBox* edit);
    void OnEnter(LessonEditBox* edit);
    void OnRowButton(QPushButton* button);
    void ConnectRow(LessonEditBox* edit, QPushButton* button);
    LessonEditBox* RowEdit(int n);
    QPushButton* RowButton(int n);

    QPixmap m_background;
    bool m_saving = false;
    QLabel* 标签1 = nullptr;
    LessonEditBox* 编辑框课程 = nullptr;
    QPushButton* 按钮更改 = nullptr;
    QPushButton* 按钮退出 = nullptr;
};

// Shows LessonEditorWindow modal over owner and returns when it has closed. Lessons the
// parent saved are in the settings file; the caller reloads the current lesson itself.
void EditLessons(QWidget* owner);

} // namespace kivola
