/*
 * Shows the exit question and, on yes, runs the exit routine and ends the process. Both picture
 * buttons are connected in the constructor. OnYes first calls RunExitRoutine, then hands code 0 to
 * m_ender if one was given, otherwise to EndProcessNow. paintEvent draws the background picture
 * or, when it is missing, a green fill with the question as text.
 */
#include "ui/secondary/ExitConfirmWindow.h"

#include "app/Shutdown.h"
#include "assets/Assets.h"
#include "ui/main/PictureButton.h"

#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace kivola {

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 300;
} // namespace

void EndProcessNow(int code) {
    // std::_Exit does not promise to flush stdio, so the C streams are flushed first; a null
    // argument flushes every output stream.
    std::fflush(nullptr);
    std::_Exit(code);
}

ExitConfirmWindow::ExitConfirmWindow(ProcessEnder ender, QWidget* parent)
    : GuardedDialog(parent, kWidth, kHeight), m_ender(std::move(ender)) {
    setWindowTitle(QString());
    m_background = AssetPixmap(QStringLiteral("exit_background"));

    按钮1 = MakePictureButton(this, QStringLiteral("按钮1"), QRect(80, 160, 60, 60),
                              QStringLiteral("exit_yes_"), PictureStates::NormalHover);
    connect(按钮1, &PictureButton::clicked, this, &ExitConfirmWindow::OnYes);
    按钮2 = MakePictureButton(this, QStringLiteral("按钮2"), QRect(200, 160, 60, 60),
                              QStringLiteral("exit_no_"), PictureStates::NormalHover);
    connect(按钮2, &PictureButton::clicked, this, &ExitConfirmWindow::OnNo);

    setCursor(AppCursor(CursorId::Arrow));
    按钮1->setCursor(AppCursor(CursorId::Hand));
    按钮2->setCursor(AppCursor(CursorId::Hand));
}

void ExitConfirmWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.isNull()) {
        painter.fillRect(rect(), QColor(214, 240, 200));
        QFont font = painter.font();
        font.setPixelSize(40);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(40, 140, 40));
        painter.drawText(QRect(0, 40, width(), 80), Qt::AlignCenter,
                         QStringLiteral("真的要退出吗？"));
    } else {
        painter.drawPixmap(rect(), m_background);
    }
}

void ExitConfirmWindow::OnYes() {
    RunExitRoutine();
    // An empty m_ender falls through to EndProcessNow.
    if (m_ender) {
        m_ender(0);
        // Only a replaced ender comes back: let the modal call return.
        CloseNow(QDialog::Rejected);
        return;
    }
    EndProcessNow(0);
}

void ExitConfirmWindow::OnNo() {
    CloseNow(QDialog::Rejected);
}

void ConfirmExit(const ProcessEnder& ender) {
    ExitConfirmWindow window(ender);
    window.exec();
}

} // namespace kivola
