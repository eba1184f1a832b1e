#pragma once
// UserNameWindow: asks for the child's name. Accepting a name that is not empty (after its
// spaces are removed) is the only way out; every key on the window and the button, and
// Alt+F4 in the name box, is discarded.

#include "ui/secondary/GuardedDialog.h"

#include <QLineEdit>
#include <QPixmap>
#include <QString>

#include <string>

namespace kivola {

class PictureButton;

// The name box: takes typed characters that GBK writes in two bytes (Chinese, from key
// presses or an input method), backspace, and the editing and moving keys; drops Latin
// letters, digits, ASCII punctuation, spaces and control characters; holds at most
// kMaxTypedBytes GBK bytes of typed text. Enter runs Enter(). No context menu, no paste
// by the middle button, no drop; the selection shows only while it has the focus.
class NameBox final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameBox)
public:
    static constexpr int kMaxTypedBytes = 10;

    explicit NameBox(QWidget* parent = nullptr);

    // The part of typed that the box takes now in place of its selection: characters that
    // pass the rule, as many from the start as fit in the byte limit.
    QString Admit(const QString& typed) const;

signals:
    void Enter();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowSelection(bool shown);
};

class UserNameWindow final : public GuardedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserNameWindow)
public:
    // Runs the opening steps: cursors, the stored name (whole) in the box, all of it
    // selected, the box focused.
    explicit UserNameWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnAccept();

    QPixmap m_background;
    // The stored name as the file holds it, written back unchanged when it is accepted as
    // it was shown.
    std::string m_storedName;
    NameBox* 编辑框用户名 = nullptr;
    PictureButton* 按钮确定用户名 = nullptr;
};

// Shows UserNameWindow modal over owner; returns when a name has been accepted. The caller
// then shows the stored name in the title (ApplyChildName).
void ShowUserNameWindow(QWidget* owner);

} // namespace kivola
