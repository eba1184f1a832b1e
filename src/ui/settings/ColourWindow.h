#pragma once
// ColourWindow: a parent gives the blackboard, the characters and the pinyin colours of their
// own, seen at once on the board through a ColourPreview, or goes back to the system colours.
// Four rules, each with its own message, refuse colours a child could not read. The settings
// file changes only through its two save buttons; every key is discarded.

#include "ui/secondary/GuardedDialog.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QPushButton;

namespace kivola {

class ColourPicker;
class ColourPreview;

class ColourWindow final : public GuardedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourWindow)
public:
    // Runs the opening steps: cursors, then the three pickers from the settings file, or
    // from the colours on the board where a colour is not stored. Runs no handler.
    explicit ColourWindow(ColourPreview& preview, QWidget* parent = nullptr);

    // True, after showing the message of the first broken rule, when the three pickers
    // break a rule; false when all four hold.
    bool CheckColourRules();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnBlackboardChosen();
    void OnCharacterChosen();
    void OnPinyinChosen();
    void OnSaveUserColours();
    void OnUseSystemColours();
    void OnLeave();

    ColourPreview& m_preview;
    QPixmap m_background;
    ColourPicker* 颜色选择器黑板颜色 = nullptr;
    ColourPicker* 颜色选择器文字颜色 = nullptr;
    ColourPicker* 颜色选择器拼音颜色 = nullptr;
    QPushButton* 按钮用户色 = nullptr;
    QPushButton* 按钮系统色 = nullptr;
    QPushButton* 退出颜色设置 = nullptr;
};

// Shows ColourWindow modal over owner, previewing through preview; returns when it has
// closed. The caller then makes the board match the file again (ApplyColours).
void ShowColourWindow(ColourPreview& preview, QWidget* owner);

// The message box of a broken rule: title "温馨提示", the warning icon, one button "确定",
// text as plain text with each "\r\n" a line break.
std::unique_ptr<QMessageBox> MakeColourWarning(QWidget* parent, const QString& text);

// How a broken rule's message is shown (text with "\r\n" line ends). Tests replace it; an
// empty function restores the modal MakeColourWarning box.
using ColourWarning = std::function<void(QWidget* parent, const QString& text)>;
void SetColourWarning(ColourWarning warning);

} // namespace kivola
