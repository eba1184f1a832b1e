#include "ui/settings/UserNameWindow.h"

#include "app/GbkQt.h"
#include "app/Preferences.h"
#include "assets/Assets.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/PictureButton.h"
#include "ui/secondary/ProgramMessage.h"
#include "ui/settings/DialogControls.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kivola {
namespace {

constexpr int kWidth = 411;
constexpr int kHeight = 200;
const QColor kFace(236, 236, 236);
const QColor kNameText(0, 255, 255);
const QColor kNameBack(78, 100, 87);
const QChar kFullWidthSpace(0x3000);

// Keys that type no character: they move the caret, select or delete as usual.
bool IsEditingKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return key >= Qt::Key_F1 && key <= Qt::Key_F35;
    }
}

// The OK button's face when its pictures are missing.
QPixmap FallbackFace(const QColor& fill) {
    QPixmap face(184, 46);
    face.fill(kFace);
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(150), 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(2, 2, 180, 42), 12, 12);
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(face.rect(), Qt::AlignCenter, QStringLiteral("确　定"));
    return face;
}

QPixmap PictureOr(const QString& name, const QColor& fallback) {
    const QPixmap picture = AssetPixmap(name);
    return picture.isNull() ? FallbackFace(fallback) : picture;
}

} // namespace

NameBox::NameBox(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAcceptDrops(false);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, kNameText);
    colours.setColor(QPalette::Base, kNameBack);
    setPalette(colours);
    ShowSelection(false);
}

QString NameBox::Admit(const QString& typed) const {
    const int used = static_cast<int>(FromQ(text()).size() - FromQ(selectedText()).size());
    int room = kMaxTypedBytes - used;
    QString admitted;
    for (const char32_t codePoint : typed.toUcs4()) {
        if (codePoint < 128) {
            continue; // Latin letters, digits, ASCII punctuation, space, control characters
        }
        const QString character = QString::fromUcs4(&codePoint, 1);
        const std::string bytes = FromQ(character);
        if (bytes == "?") {
            continue; // GBK cannot write it: it would be stored as "?"
        }
        if (static_cast<int>(bytes.size()) > room) {
            break;
        }
        room -= static_cast<int>(bytes.size());
        admitted += character;
    }
    return admitted;
}

bool NameBox::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key comes to keyPressEvent; the window has no shortcuts to give it to.
        event->accept();
        return true;
    case QEvent::KeyPress:
        // Tab too: it types nothing and moves no focus.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    default:
        return QLineEdit::event(event);
    }
}

void NameBox::keyPressEvent(QKeyEvent* event) {
    event->accept();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (key == Qt::Key_F4 && (modifiers & Qt::AltModifier)) {
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Pasted text obeys the rule of typed text.
        insert(Admit(QApplication::clipboard()->text()));
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit Enter();
        return;
    }
    if (key == Qt::Key_Backspace || IsEditingKey(key)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
        return; // a control character
    }
    const QString admitted = Admit(event->text());
    if (!admitted.isEmpty()) {
        insert(admitted);
    }
}

void NameBox::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent admitted(event->preeditString(), event->attributes());
    admitted.setCommitString(Admit(event->commitString()), event->replacementStart(),
                             event->replacementLength());
    QLineEdit::inputMethodEvent(&admitted);
    event->accept();
}

void NameBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void NameBox::mouseReleaseEvent(QMouseEvent* event) {
    // The right button shows no menu; the middle one pastes nothing past the rule.
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NameBox::focusInEvent(QFocusEvent* event) {
    ShowSelection(true);
    QLineEdit::focusInEvent(event);
}

void NameBox::focusOutEvent(QFocusEvent* event) {
    ShowSelection(false);
    QLineEdit::focusOutEvent(event);
}

void NameBox::ShowSelection(bool shown) {
    QPalette colours = palette();
    const QPalette standard = QApplication::palette(this);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight,
                         shown ? standard.color(QPalette::Active, QPalette::Highlight) : kNameBack);
        colours.setColor(group, QPalette::HighlightedText,
                         shown ? standard.color(QPalette::Active, QPalette::HighlightedText)
                               : kNameText);
    }
    setPalette(colours);
}

UserNameWindow::UserNameWindow(QWidget* parent) : GuardedDialog(parent, kWidth, kHeight) {
    setObjectName(QStringLiteral("UserNameWindow"));
    setWindowTitle(QStringLiteral("请您登记"));
    m_background = AssetPixmap(QStringLiteral("name_background"));

    编辑框用户名 = new NameBox(this);
    编辑框用户名->setObjectName(QStringLiteral("编辑框用户名"));
    编辑框用户名->setGeometry(130, 82, 150, 35);
    QFont font(QStringLiteral("楷体_GB2312"));
    font.setPixelSize(29);
    编辑框用户名->setFont(font);

    按钮确定用户名 = new PictureButton(this);
    按钮确定用户名->setObjectName(QStringLiteral("按钮确定用户名"));
    按钮确定用户名->setGeometry(112, 132, 184, 46);
    按钮确定用户名->SetPictures(PictureOr(QStringLiteral("name_ok_normal"), QColor(70, 150, 70)),
                                PictureOr(QStringLiteral("name_ok_hover"), QColor(90, 180, 90)),
                                PictureOr(QStringLiteral("name_ok_pressed"), QColor(50, 110, 50)));
    DiscardKeys(按钮确定用户名);

    connect(编辑框用户名, &NameBox::Enter, this, &UserNameWindow::OnAccept);
    connect(按钮确定用户名, &PictureButton::clicked, this, &UserNameWindow::OnAccept);

    // Opening: cursors, the stored name selected whole, the focus in the box, so that typing
    // at once replaces the name.
    setCursor(AppCursor(CursorId::Arrow));
    编辑框用户名->setCursor(AppCursor(CursorId::Edit));
    按钮确定用户名->setCursor(AppCursor(CursorId::Hand));
    m_storedName = ChildName();
    编辑框用户名->setText(ToQ(m_storedName));
    编辑框用户名->selectAll();
    编辑框用户名->setFocus();
}

void UserNameWindow::OnAccept() {
    QString name = 编辑框用户名->text();
    name.remove(QLatin1Char(' '));
    name.remove(kFullWidthSpace);
    编辑框用户名->setText(name);
    if (name.isEmpty()) {
        编辑框用户名->deselect();
        编辑框用户名->end(false);
        编辑框用户名->setFocus();
        return;
    }
    // A name accepted as it was shown goes back byte for byte, even where it is not valid GBK.
    if (!SetChildName(name == ToQ(m_storedName) ? m_storedName : FromQ(name))) {
        // No way out but this one: the parent is told, and the title keeps the stored name.
        ReportSaveFailure(this);
    }
    CloseNow(QDialog::Accepted);
}

void UserNameWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_background.isNull()) {
        painter.fillRect(rect(), kFace);
        painter.drawPixmap(rect(), m_background);
        return;
    }
    // Without the art, the window's title says what it asks for.
    PaintTitledFace(painter, *this, kFace, 20);
}

void ShowUserNameWindow(QWidget* owner) {
    UserNameWindow window(owner);
    window.exec();
}

} // namespace kivola
