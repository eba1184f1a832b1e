#pragma once
// LessonEditBox: one row's edit box of the lesson editor. It holds at most 20 GBK bytes (ten
// double-byte characters) and takes only double-byte characters and Backspace as typed text,
// whether they come as key presses or as an input method's commit; Enter is reported, not
// typed. The right button never opens a context menu, and Alt+F4 is thrown away.

#include <QLineEdit>
#include <QString>

namespace kivola {

// The length of text in GBK bytes; a character GBK cannot write counts as one byte.
int GbkByteCount(const QString& text);

// The characters of text that may be typed into a lesson row: those with a code above 127.
// Everything in the ASCII range (letters, digits, spaces, punctuation, control characters)
// is dropped.
QString KeepTypableCharacters(const QString& text);

// The longest start of text, cut between whole characters, that fits in room GBK bytes.
QString FitInBytes(const QString& text, int room);

class LessonEditBox : public QLineEdit {
    Q_OBJECT
public:
    // Ten double-byte characters.
    static constexpr int kMaxBytes = 20;

    explicit LessonEditBox(QWidget* parent = nullptr);

    // Makes the box editable and empty. The mouse cursor given to the box stays (QLineEdit
    // would put its own back when it stops being read-only).
    void OpenForTyping();

    // Inserts text at the cursor (over the selection) as far as the byte limit allows.
    // Nothing happens while the box is read-only.
    void InsertLimited(const QString& text);

signals:
    // Enter or Return was pressed; the character itself is discarded. Read-only boxes
    // report it too.
    void enterPressed();
    // A double-click with the left button.
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // GBK bytes left for new text once the selection has been replaced.
    int Room() const;
};

} // namespace kivola
