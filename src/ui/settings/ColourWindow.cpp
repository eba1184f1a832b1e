/*
 * A modal dialog whose three ColourPickers hold the blackboard, character and pinyin colour
 * numbers. Each pick runs CheckColourRules over all three pickers. When no rule breaks, the new
 * colour goes straight to the board through the ColourPreview. Only the two save buttons write the
 * settings file, and both then close the dialog as accepted, while leaving closes it as rejected.
 * Warnings go through a replaceable function, which by default is a modal message box.
 */
#include "ui/settings/ColourWindow.h"

#include "app/Preferences.h"
#include "app/Settings.h"
#include "assets/Assets.h"
#include "ui/main/LabelStyle.h"
#include "ui/secondary/ProgramMessage.h"
#include "ui/settings/ColourPicker.h"
#include "ui/settings/ColourPreview.h"
#include "ui/settings/DialogControls.h"

#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace kivola {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 226;
// The colour number of (255, 0, 0): 255 + 256·0 + 65536·0.
constexpr int kPureRed = 255;

// Function-local static holding the warning function; it stays empty until SetColourWarning sets
// it.
ColourWarning& Warning() {
    static ColourWarning warning;
    return warning;
}

// With no function set, the box made by MakeColourWarning runs with exec, which blocks until it is
// dismissed. The unique_ptr then deletes the box.
void ShowWarning(QWidget* parent, const QString& text) {
    if (Warning()) {
        Warning()(parent, text);
        return;
    }
    MakeColourWarning(parent, text)->exec();
}

ColourPicker* MakePicker(QWidget* parent, const QString& name, const QRect& place) {
    auto* picker = new ColourPicker(parent);
    picker->setObjectName(name);
    picker->setGeometry(place);
    picker->setCursor(AppCursor(CursorId::Crayon));
    return picker;
}

} // namespace

std::unique_ptr<QMessageBox> MakeColourWarning(QWidget* parent, const QString& text) {
    QString shown = text;
    // Messages are written with "\r\n". For example, "…拼音。\r\n\r\n请…" becomes two "\n", which
    // shows as one blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return MakeProgramMessage(parent, QMessageBox::Warning, QStringLiteral("温馨提示"), shown);
}

void SetColourWarning(ColourWarning warning) {
    Warning() = std::move(warning);
}

ColourWindow::ColourWindow(ColourPreview& preview, QWidget* parent)
    : GuardedDialog(parent, kWidth, kHeight), m_preview(preview) {
    setObjectName(QStringLiteral("ColourWindow"));
    setWindowTitle(QStringLiteral("自定义界面配色"));
    m_background = AssetPixmap(QStringLiteral("colour_background"));

    颜色选择器黑板颜色 = MakePicker(this, QStringLiteral("颜色选择器黑板颜色"), {20, 40, 100, 20});
    颜色选择器文字颜色 = MakePicker(this, QStringLiteral("颜色选择器文字颜色"), {20, 90, 100, 20});
    颜色选择器拼音颜色 = MakePicker(this, QStringLiteral("颜色选择器拼音颜色"), {20, 140, 100, 20});
    按钮用户色 = MakeTextButton(this, QStringLiteral("按钮用户色"), QStringLiteral("保存并退出"),
                                {20, 168, 100, 20}, CursorId::Hand);
    按钮系统色 = MakeTextButton(this, QStringLiteral("按钮系统色"), QStringLiteral("使用系统配色"),
                                {20, 200, 100, 20}, CursorId::Hand);
    退出颜色设置 = MakeTextButton(this, QStringLiteral("退出颜色设置"), QStringLiteral("退出"),
                                  {255, 200, 35, 20}, CursorId::Hand);

    connect(颜色选择器黑板颜色, &ColourPicker::ColourChosen, this,
            &ColourWindow::OnBlackboardChosen);
    connect(颜色选择器文字颜色, &ColourPicker::ColourChosen, this,
            &ColourWindow::OnCharacterChosen);
    connect(颜色选择器拼音颜色, &ColourPicker::ColourChosen, this, &ColourWindow::OnPinyinChosen);
    connect(按钮用户色, &QPushButton::clicked, this, &ColourWindow::OnSaveUserColours);
    connect(按钮系统色, &QPushButton::clicked, this, &ColourWindow::OnUseSystemColours);
    connect(退出颜色设置, &QPushButton::clicked, this, &ColourWindow::OnLeave);

    // Opening: cursors, then the pickers. A colour not stored starts from the board.
    setCursor(AppCursor(CursorId::Arrow));
    // SetColour emits nothing, so opening runs no rule check and previews nothing on the board.
    颜色选择器黑板颜色->SetColour(
        BlackboardColourOr(NumberFromColour(m_preview.BlackboardColour())));
    颜色选择器文字颜色->SetColour(CharacterColourOr(NumberFromColour(m_preview.CharacterColour())));
    颜色选择器拼音颜色->SetColour(PinyinColourOr(NumberFromColour(m_preview.PinyinColour())));
}

// Only the first broken rule is reported, so the order of the checks decides the message. A red
// blackboard that also equals the pinyin colour shows the red-blackboard text, and red characters
// are reported only when the other three rules hold.
bool ColourWindow::CheckColourRules() {
    const int blackboard = 颜色选择器黑板颜色->Colour();
    const int characters = 颜色选择器文字颜色->Colour();
    const int pinyin = 颜色选择器拼音颜色->Colour();
    QString message;
    if (blackboard == kPureRed) {
        message = QStringLiteral("黑板使用红色会刺眼，请选择其他颜色。");
    } else if (blackboard == pinyin) {
        message = QStringLiteral("拼音颜色与黑板颜色相同，将看不到拼音。\r\n\r\n请选择其他颜色");
    } else if (characters == blackboard) {
        message = QStringLiteral("文字颜色与黑板颜色相同，将看不到文字。\r\n\r\n请选择其他颜色");
    } else if (characters == kPureRed) {
        message = QStringLiteral("红色是被系统使用的颜色。\r\n\r\n请选择其他颜色");
    } else {
        return false;
    }
    ShowWarning(this, message);
    return true;
}

// A refused colour stays shown on its picker, but the board is not changed. After a blackboard
// pick, the characters and pinyin are previewed again so they are redrawn on the new background.
// Their rule checks pass because no picker has changed in between.
void ColourWindow::OnBlackboardChosen() {
    if (CheckColourRules()) {
        return;
    }
    m_preview.PreviewBlackboard(ColourFromNumber(颜色选择器黑板颜色->Colour()));
    OnCharacterChosen();
    OnPinyinChosen();
}

void ColourWindow::OnCharacterChosen() {
    if (CheckColourRules()) {
        return;
    }
    m_preview.PreviewCharacters(ColourFromNumber(颜色选择器文字颜色->Colour()));
}

void ColourWindow::OnPinyinChosen() {
    if (CheckColourRules()) {
        return;
    }
    m_preview.PreviewPinyin(ColourFromNumber(颜色选择器拼音颜色->Colour()));
}

void ColourWindow::OnSaveUserColours() {
    if (CheckColourRules()) {
        return;
    }
    // Each setter is called before && reads saved, so every write is attempted even after one
    // fails, and a failure is reported once.
    bool saved = SetUsesSystemColours(false);
    saved = SetCharacterColour(颜色选择器文字颜色->Colour()) && saved;
    saved = SetPinyinColour(颜色选择器拼音颜色->Colour()) && saved;
    saved = SetBlackboardColour(颜色选择器黑板颜色->Colour()) && saved;
    if (!saved) {
        ReportSaveFailure(this);
    }
    // Closes even when a write failed, after reporting it.
    CloseNow(QDialog::Accepted);
}

void ColourWindow::OnUseSystemColours() {
    // Only the flag is written; the stored user colours are left as they are.
    if (!SetUsesSystemColours(true)) {
        ReportSaveFailure(this);
    }
    CloseNow(QDialog::Accepted);
}

void ColourWindow::OnLeave() {
    CloseNow(QDialog::Rejected);
}

void ColourWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The art is stretched over the whole window. Without it, each caption is drawn at y 20, 70
    // and 120, twenty pixels above its picker at 40, 90 and 140.
    if (!m_background.isNull()) {
        painter.drawPixmap(rect(), m_background);
        return;
    }
    // Without the art: a plain face with the pickers' captions.
    painter.fillRect(rect(), kDialogFace);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));
    const struct {
        int y;
        const char* caption;
    } captions[] = {{20, "黑板颜色："}, {70, "文字颜色："}, {120, "拼音颜色："}};
    for (const auto& caption : captions) {
        painter.drawText(QRect(20, caption.y, 200, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(caption.caption));
    }
}

// The window lives on the stack; exec blocks until it closes, and returning destroys it along with
// its child widgets.
void ShowColourWindow(ColourPreview& preview, QWidget* owner) {
    ColourWindow window(preview, owner);
    window.exec();
}

} // namespace kivola
