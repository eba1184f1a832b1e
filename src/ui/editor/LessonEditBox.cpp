#include "ui/editor/LessonEditBox.h"

#include "app/GbkQt.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

namespace kivola {
namespace {

// The last guard of the byte limit, for ways of changing the text that do not pass our own
// insertion (the middle-button paste of X11, for one): a change beyond the limit is undone.
class GbkByteLimit : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return GbkByteCount(input) <= LessonEditBox::kMaxBytes ? Acceptable : Invalid;
    }
};

// Ctrl with a letter types a control character (Ctrl+V is code 22), which the rows drop like
// every other code below 128.
bool IsControlCharacter(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    return (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && event->key() >= Qt::Key_A &&
           event->key() <= Qt::Key_Z;
}

bool HasPrintableCharacter(const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F) {
            return true;
        }
    }
    return false;
}

} // namespace

int GbkByteCount(const QString& text) {
    return static_cast<int>(FromQ(text).size());
}

QString KeepTypableCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar ch : text) {
        if (ch.unicode() > 127) {
            kept.append(ch);
        }
    }
    return kept;
}

QString FitInBytes(const QString& text, int room) {
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        qsizetype length = 1;
        if (text.at(end).isHighSurrogate() && end + 1 < text.size() &&
            text.at(end + 1).isLowSurrogate()) {
            length = 2;
        }
        const int bytes = GbkByteCount(text.mid(end, length));
        if (used + bytes > room) {
            break;
        }
        used += bytes;
        end += length;
    }
    return text.left(end);
}

LessonEditBox::LessonEditBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new GbkByteLimit(this));
    setAcceptDrops(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setReadOnly(true);
}

int LessonEditBox::Room() const {
    QString rest = text();
    if (hasSelectedText()) {
        rest.remove(selectionStart(), selectedText().size());
    }
    return kMaxBytes - GbkByteCount(rest);
}

void LessonEditBox::OpenForTyping() {
    const QCursor kept = cursor();
    setReadOnly(false);
    setCursor(kept);
    clear();
}

void LessonEditBox::InsertLimited(const QString& text) {
    if (isReadOnly()) {
        return;
    }
    const QString fitting = FitInBytes(text, Room());
    if (!fitting.isEmpty()) {
        insert(fitting);
    }
}

void LessonEditBox::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    if (IsControlCharacter(event)) {
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Shift+Insert: pasted text is taken as it is and checked when the row is saved.
        InsertLimited(QGuiApplication::clipboard()->text());
        return;
    }
    if (HasPrintableCharacter(event->text())) {
        InsertLimited(KeepTypableCharacters(event->text()));
        return;
    }
    // Keys that type no character: Backspace, Delete, the arrows, Home, End.
    QLineEdit::keyPressEvent(event);
}

void LessonEditBox::inputMethodEvent(QInputMethodEvent* event) {
    // QLineEdit would take a commit into a read-only box; a shown row takes no text at all.
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString kept = FitInBytes(KeepTypableCharacters(commit), Room());
    if (kept == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void LessonEditBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

void LessonEditBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void LessonEditBox::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

} // namespace kivola
