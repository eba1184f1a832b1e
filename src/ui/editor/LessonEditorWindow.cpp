/*
 * Builds the lesson editor dialog from one template row (label, edit box, button) laid out by
 * hand: BuildRows copies its geometry, font and palette into rows 2 to kLessonCount, and FillRows
 * then loads each row's text. Rows are found again only through tags (button n, edit box n +
 * kEditTagOffset), so the handlers connected in ConnectRow serve every row alike. OpenRow makes a
 * box editable and gives its button the save caption; Enter and the row button both reach
 * SaveLessonRow, which checks the length, looks up the pinyin of each two-byte character and
 * stores the lesson. m_saving keeps a second save from starting while the first waits for its
 * message.
 */
#include "ui/editor/LessonEditorWindow.h"

#include "app/GbkQt.h"
#include "app/Preferences.h"
#include "assets/Assets.h"
#include "editor/CharacterDatabase.h"
#include "lessons/LessonText.h"
#include "ui/editor/LessonEditBox.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/Tags.h"
#include "ui/secondary/ProgramMessage.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace kivola {
namespace {

constexpr int kWidth = 359;
constexpr int kHeight = 500;
// Rows 2 to 10 lie this far below the one before, beyond the row's own height.
constexpr int kRowGap = 5;
// The edit box of row n has tag n + kEditTagOffset; its button has tag n.
constexpr int kEditTagOffset = 100;
// SaveLessonRow reads kLessonCount pairs of bytes out of these 20 when it looks up the pinyin.
constexpr int kLessonBytes = 20;

// The captions also hold each row's state: OnRowButton compares the button's text with
// kSaveCaption to choose between saving and opening the row.
const QString kOpenCaption = QStringLiteral("修改");
const QString kSaveCaption = QStringLiteral("保存");

// setFamilies lets Qt fall back to the next family when one is not installed; a pixel size keeps
// the text matched to the fixed geometry.
QFont KaiFont(int pixels, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL KaitiM GB"),
                      QStringLiteral("AR PL UKai CN")});
    font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// A function-local static, empty at first; while it is empty, ShowMessage falls back to the
// program's own message box.
LessonEditorWindow::MessageShower& Shower() {
    static LessonEditorWindow::MessageShower shower;
    return shower;
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                 const QString& text) {
    if (Shower()) {
        Shower()(parent, icon, title, text);
        return;
    }
    // exec blocks until the message is closed, running events meanwhile.
    MakeProgramMessage(parent, icon, title, text)->exec();
}

// The wait cursor for the length of a save; taken back before any message and, at the
// latest, when the save returns.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { Restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // m_shown starts true because the constructor always pushes the override cursor; clearing it
    // here makes a call before a message and the destructor's call pop that cursor once between
    // them.
    void Restore() {
        if (m_shown) {
            QApplication::restoreOverrideCursor();
            m_shown = false;
        }
    }

private:
    bool m_shown = true;
};

} // namespace

void LessonEditorWindow::SetMessageShower(MessageShower shower) {
    // One static shower serves every window, so the replacement holds until it is set again.
    Shower() = std::move(shower);
}

LessonEditorWindow::LessonEditorWindow(QWidget* parent) : GuardedDialog(parent, kWidth, kHeight) {
    // A frame that shows the title but offers no close button: the exit button is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("修改练习"));
    setObjectName(QStringLiteral("LessonEditorWindow"));
    // Centred on the owner's screen, where the board lies in the middle.
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // For a 1920×1080 screen at the origin the window goes to (1920 − 359) / 2 = 780 and (1080
        // − 500) / 2 = 290.
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
    // When this pixmap is null, paintEvent draws a plain coloured frame instead.
    m_background = AssetPixmap(QStringLiteral("editor_background"));

    // The form: row 1, the template of the others, and the exit button.
    标签1 = new QLabel(QStringLiteral("第一课"), this);
    标签1->setObjectName(QStringLiteral("标签1"));
    标签1->setGeometry(22, 74, 60, 30);
    标签1->setTextFormat(Qt::PlainText);
    标签1->setAlignment(Qt::AlignCenter);
    标签1->setFont(KaiFont(19, true));

    编辑框课程 = new LessonEditBox(this);
    编辑框课程->setObjectName(QStringLiteral("编辑框课程"));
    编辑框课程->setGeometry(85, 74, 210, 30);
    // Filled in only until FillRows replaces it at the end of the constructor.
    编辑框课程->setText(QStringLiteral("一二三四五六七八九十"));
    编辑框课程->setFont(KaiFont(19, false));
    QPalette editPalette = 编辑框课程->palette();
    editPalette.setColor(QPalette::Text, Qt::black);
    editPalette.setColor(QPalette::Base, Qt::white);
    编辑框课程->setPalette(editPalette);
    // Tag 101: row 1's box.
    SetTag(编辑框课程, 1 + kEditTagOffset);

    按钮更改 = new QPushButton(kOpenCaption, this);
    按钮更改->setObjectName(QStringLiteral("按钮更改"));
    按钮更改->setGeometry(302, 74, 35, 30);
    按钮更改->setFont(KaiFont(13, false));
    SetTag(按钮更改, 1);

    按钮退出 = new QPushButton(QStringLiteral("退出修改"), this);
    按钮退出->setObjectName(QStringLiteral("按钮退出"));
    按钮退出->setGeometry(265, 445, 70, 30);
    按钮退出->setFont(KaiFont(14, false));
    connect(按钮退出, &QPushButton::clicked, this, [this] { CloseNow(QDialog::Accepted); });

    for (QPushButton* button : {按钮更改, 按钮退出}) {
        // Mouse only: Space and Enter on a focused button press nothing.
        button->setAutoDefault(false);
        button->setDefault(false);
        DiscardKeys(button);
    }
    // The template row is wired like the copies made in BuildRows.
    ConnectRow(编辑框课程, 按钮更改);

    // The creation sequence. The window is shown by whoever runs it.
    setCursor(AppCursor(CursorId::Arrow));
    按钮退出->setCursor(AppCursor(CursorId::Leave));
    编辑框课程->setCursor(AppCursor(CursorId::Edit));
    按钮更改->setCursor(AppCursor(CursorId::Edit));
    // Opened before any row can be saved and closed in the destructor. BuildRows has to run before
    // FillRows, since FillRows finds the boxes through their tags.
    OpenCharacterDatabase();
    BuildRows();
    FillRows();
    // Focus starts on the exit button rather than on a row's box.
    按钮退出->setFocus();
}

LessonEditorWindow::~LessonEditorWindow() {
    CloseCharacterDatabase();
}

// Row n lies at 74 + (n − 1) × (30 + 5): row 2 at 109, row 10 at 389. kNumerals is indexed by n −
// 2, so it names rows 2 to 10.
void LessonEditorWindow::BuildRows() {
    static const char* const kNumerals[] = {"二", "三", "四", "五", "六", "七", "八", "九", "十"};
    for (int n = 2; n <= kLessonCount; ++n) {
        const int top = 编辑框课程->y() + (n - 1) * (编辑框课程->height() + kRowGap);

        auto* button = new QPushButton(按钮更改->text(), this);
        // Every copy shares the template's object name; the tags alone tell the rows apart.
        button->setObjectName(按钮更改->objectName());
        button->setGeometry(按钮更改->x(), top, 按钮更改->width(), 按钮更改->height());
        button->setFont(按钮更改->font());
        button->setAutoDefault(false);
        button->setDefault(false);
        DiscardKeys(button);
        SetTag(button, n);

        auto* label = new QLabel(this);
        label->setObjectName(标签1->objectName());
        label->setGeometry(标签1->x(), top, 标签1->width(), 标签1->height());
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(标签1->alignment());
        label->setFont(标签1->font());
        label->setText(QStringLiteral("第") + QString::fromUtf8(kNumerals[n - 2]) +
                       QStringLiteral("课"));

        auto* edit = new LessonEditBox(this);
        edit->setObjectName(编辑框课程->objectName());
        edit->setGeometry(编辑框课程->x(), top, 编辑框课程->width(), 编辑框课程->height());
        edit->setFont(编辑框课程->font());
        edit->setPalette(编辑框课程->palette());
        SetTag(edit, n + kEditTagOffset);

        ConnectRow(edit, button);
        for (QWidget* control : {static_cast<QWidget*>(button), static_cast<QWidget*>(label),
                                 static_cast<QWidget*>(edit)}) {
            control->show();
        }
        edit->setCursor(AppCursor(CursorId::Edit));
        button->setCursor(AppCursor(CursorId::Edit));
    }
}

void LessonEditorWindow::FillRows() {
    for (int n = 1; n <= kLessonCount; ++n) {
        const std::string& builtIn = BuiltInLesson(n);
        // A lesson stored by SaveLessonRow begins with its 20 bytes of characters before "*^*", so
        // its first kLessonBytes bytes are what the row shows. An empty stored text falls back to
        // the built-in lesson.
        std::string shown = StoredLesson(LessonTitle(n), builtIn).substr(0, kLessonBytes);
        if (shown.empty()) {
            shown = builtIn.substr(0, kLessonBytes);
        }
        if (LessonEditBox* edit = RowEdit(n)) {
            edit->setText(ToQ(shown));
        }
    }
}

void LessonEditorWindow::ConnectRow(LessonEditBox* edit, QPushButton* button) {
    // Every row shares these handlers; each finds its row through the tags.
    connect(edit, &LessonEditBox::doubleClicked, this, [this, edit] { OpenRow(edit); });
    connect(edit, &LessonEditBox::enterPressed, this, [this, edit] { OnEnter(edit); });
    connect(button, &QPushButton::clicked, this, [this, button] { OnRowButton(button); });
}

// n is the row number; the box is looked up among the window's children by tag.
LessonEditBox* LessonEditorWindow::RowEdit(int n) {
    return FindByTag<LessonEditBox>(this, n + kEditTagOffset);
}

// Outside 1..kLessonCount this gives null, so a box whose tag yields no row number changes no
// caption.
QPushButton* LessonEditorWindow::RowButton(int n) {
    return n >= 1 && n <= kLessonCount ? FindByTag<QPushButton>(this, n) : nullptr;
}

void LessonEditorWindow::OpenRow(LessonEditBox* edit) {
    // OpenForTyping also clears the box; the caption switch makes the next button click save.
    edit->OpenForTyping();
    if (QPushButton* button = RowButton(TagOf(edit) - kEditTagOffset)) {
        button->setText(kSaveCaption);
    }
}

void LessonEditorWindow::OnEnter(LessonEditBox* edit) {
    // Without this return, a refused second save would set the save caption while the first save
    // is still running.
    if (m_saving) {
        return;
    }
    // Held in a QPointer because the save runs events and modal messages, during which the button
    // may be deleted.
    QPointer<QPushButton> button = RowButton(TagOf(edit) - kEditTagOffset);
    const bool saved = SaveLessonRow(TagOf(edit));
    if (button) {
        button->setText(saved ? kOpenCaption : kSaveCaption);
    }
}

void LessonEditorWindow::OnRowButton(QPushButton* button) {
    // A button's tag is its row number, so this finds the box of the same row.
    LessonEditBox* edit = RowEdit(TagOf(button));
    if (edit == nullptr) {
        return;
    }
    if (button->text() == kSaveCaption) {
        OnEnter(edit);
    } else {
        OpenRow(edit);
        // Focus moves to the box so that typing reaches it at once.
        edit->setFocus();
    }
}

bool LessonEditorWindow::SaveLessonRow(int editTag) {
    const int n = editTag - kEditTagOffset;
    // For editTag 104, n is 4. The QPointer becomes null if the box is deleted while events run
    // below.
    QPointer<LessonEditBox> edit = n >= 1 && n <= kLessonCount ? RowEdit(n) : nullptr;
    if (edit == nullptr || m_saving) {
        return false;
    }
    // Enter pressed again while the first save waits for its message starts no second save.
    struct Saving {
        bool& flag;
        explicit Saving(bool& f) : flag(f) { flag = true; }
        ~Saving() { flag = false; }
    } saving(m_saving);
    // Pending events run here, and they may delete the box: hence the second check just below.
    QApplication::processEvents();
    WaitCursor wait;
    if (edit == nullptr) {
        return false;
    }

    const std::string& title = LessonTitle(n);
    // The text is turned into GBK bytes with its spaces removed, so each double-byte character
    // counts 2.
    const std::string characters = WithoutSpaces(FromQ(edit->text()));

    // Shows the reason, then selects the text so that it can be typed over; the box is checked
    // again because the modal message runs events.
    auto refuse = [&](const QString& text) {
        ShowMessage(this, QMessageBox::Warning, QStringLiteral("注意"), text);
        if (edit) {
            edit->selectAll();
            edit->setFocus();
        }
        return false;
    };

    // For instance "一 二 三" leaves 6 bytes, fewer than 20: the box gets the text without its spaces
    // and the row is refused.
    if (characters.size() < static_cast<std::size_t>(kLessonBytes)) {
        // The wait cursor is taken back before any message, so the message box shows the normal
        // one.
        wait.Restore();
        edit->setText(ToQ(characters));
        return refuse(QStringLiteral("您输入的文字不够十个　　"));
    }
    // More than ten characters' worth cannot be typed, only left by a damaged stored lesson:
    // such a row is no lesson either.
    bool legal = characters.size() == static_cast<std::size_t>(kLessonBytes);
    // The stored form is the ten characters, "*^*", then each character's pinyin followed by
    // "&*&".
    std::string lesson = characters + "*^*";
    for (int i = 0; legal && i < kLessonCount; ++i) {
        std::string pinyin;
        // For i = 3 this takes bytes 6 and 7, the fourth character. A failed lookup ends the loop
        // and refuses the row.
        legal = LookUpPinyin(characters.substr(2 * i, 2), pinyin);
        lesson += pinyin + "&*&";
    }
    if (!legal) {
        wait.Restore();
        // Without the character database no character can be found: that is not the typing.
        switch (CharacterDatabaseStatus()) {
        case CharacterDatabaseState::Missing:
            return refuse(QStringLiteral("找不到汉字库“汉字库.db”，查不出拼音，这一课没有保存。"
                                         "请重新安装本程序。　　"));
        case CharacterDatabaseState::Unreadable:
            return refuse(QStringLiteral("汉字库“汉字库.db”读不出来，查不出拼音，这一课没有保存。"
                                         "请看看文件的权限，或者重新安装本程序。　　"));
        case CharacterDatabaseState::Open:
            break;
        }
        return refuse(QStringLiteral("您输入的文字含有不合法字符　　"));
    }

    // WithoutSpaces runs once more over the whole lesson, the pinyin included.
    const bool stored = StoreLesson(title, WithoutSpaces(lesson));
    wait.Restore();
    if (!stored) {
        // The row stays open with its text, to be saved again once the file can be written.
        ShowMessage(this, QMessageBox::Warning, QStringLiteral("保存失败"),
                    QStringLiteral("【") + ToQ(title) + QStringLiteral("】没有保存：") +
                        SaveFailureReason() + QStringLiteral("　　"));
        return false;
    }
    // Only this path returns true, which gives the row button the open caption again.
    ShowMessage(this, QMessageBox::Information, QStringLiteral("保存成功"),
                QStringLiteral("保存【") + ToQ(title) + QStringLiteral("】成功！　　"));
    return true;
}

void LessonEditorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.isNull()) {
        painter.fillRect(rect(), QColor(250, 246, 230));
        painter.setPen(QColor(190, 170, 130));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        painter.drawPixmap(rect(), m_background);
    }
}

void EditLessons(QWidget* owner) {
    // The window lives on the stack: exec runs it modally, and the destructor closes the character
    // database once it returns.
    LessonEditorWindow window(owner);
    window.exec();
}

} // namespace kivola
