/*
 * Builds the panel on the board's left: six picture buttons with captions beneath them, tagged
 * 1..6. The show tick moves the panel right 10 pixels at a time until its x reaches 0, then
 * disables the blackboard. The hide tick moves it left until it is docked just beyond the canvas's
 * left edge, then enables the blackboard. A click's tag picks the action: 1..5 go to the host's
 * RunFunction, while 6 asks the services' lock and then confirms the exit.
 */
#include "ui/panels/FunctionPanel.h"

#include "assets/Assets.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/LabelStyle.h"
#include "ui/main/PictureButton.h"
#include "ui/main/Services.h"
#include "ui/main/Tags.h"
#include "ui/main/Timers.h"
#include "ui/panels/PanelHost.h"
#include "ui/secondary/ExitConfirmWindow.h"

#include <QLabel>
#include <QTimer>

namespace kivola {
namespace {

// kCaptions[k - 1] labels the button tagged k, so this order decides which caption sits under
// which button.
const char* const kCaptions[] = {"更改用户名", "语音设置", "字体设置",
                                 "颜色设置",   "课程设置", "退出"};

} // namespace

FunctionPanel::FunctionPanel(QWidget* parent, PanelHost& host, const Services& services)
    : SlidingPanel(parent, host, services, QStringLiteral("FunctionPanel"),
                   QStringLiteral("panel_function"), QStringLiteral("时钟显示功能面板"),
                   QStringLiteral("时钟隐藏功能面板")) {
    // The template button and caption (tag 1), then their copies below them.
    const QRect button(26, 20, 60, 60);
    const QRect caption(16, 80, 80, 25);
    // The step is 60 + 25 + 10 = 95 pixels, so button k sits at y 20 + (k - 1) * 95; button 6 is
    // at 495 and its caption at 555.
    const int step = button.height() + caption.height() + 10;
    for (int k = 1; k <= 6; ++k) {
        const int offset = (k - 1) * step;
        PictureButton* ball =
            MakePictureButton(this, QStringLiteral("功能按钮"), button.translated(0, offset),
                              QStringLiteral("ball_"));
        SetTag(ball, k);
        DiscardKeys(ball);
        // Only the exit button gets the Leave cursor.
        ball->setCursor(AppCursor(k == 6 ? CursorId::Leave : CursorId::Button));
        connect(ball, &PictureButton::clicked, this, &FunctionPanel::OnFunctionButtonClicked);

        auto* label = new QLabel(QString::fromUtf8(kCaptions[k - 1]), this);
        label->setObjectName(QStringLiteral("功能标题标签"));
        label->setGeometry(caption.translated(0, offset));
        label->setFont(PixelFont(kSongFace, 14));
        label->setAlignment(Qt::AlignCenter);
        SetLabelColours(label, QColor(128, 0, 0));
        SetTag(label, k);
    }
    // Starts out docked, with its right edge on the canvas's left edge.
    Dock();
}

QLabel* FunctionPanel::Caption(int tag) const {
    // Every caption shares one object name, so the tag is what tells them apart; the first label
    // with a matching tag is returned.
    const auto labels = findChildren<QLabel*>(QStringLiteral("功能标题标签"));
    for (QLabel* label : labels) {
        if (TagOf(label) == tag) {
            return label;
        }
    }
    return nullptr;
}

void FunctionPanel::SetSettingsButtonsDisabled(bool disabled) {
    // Tag 6, the exit button, is deliberately outside this range.
    for (int tag = 1; tag <= 5; ++tag) {
        if (PictureButton* button = Button(tag)) {
            button->setEnabled(!disabled);
        }
    }
}

void FunctionPanel::Dock() {
    const QRect canvas = m_host.CanvasRect();
    move(canvas.left() - width(), canvas.top());
}

void FunctionPanel::OnShowTick() {
    const int top = m_host.CanvasRect().y();
    // The test comes before the move, so the tick that finds x at or past 0 only stops the timer
    // and disables the blackboard.
    if (x() >= 0) {
        SetTimerPeriod(m_showTimer, 0);
        m_host.SetBlackboardEnabled(false);
        return;
    }
    move(x() + 10, top);
}

void FunctionPanel::OnHideTick() {
    // Stops the show timer first, so a hide that starts mid-slide is not fought by the show.
    SetTimerPeriod(m_showTimer, 0);
    const QRect canvas = m_host.CanvasRect();
    // Done once the panel is at or left of the docked position that Dock sets.
    if (x() <= canvas.left() - width()) {
        SetTimerPeriod(m_hideTimer, 0);
        m_host.SetBlackboardEnabled(true);
        return;
    }
    move(x() - 10, canvas.top());
}

void FunctionPanel::OnFunctionButtonClicked() {
    const int tag = TagOf(sender());
    // A sender whose tag is outside 1..6 is ignored.
    if (tag < 1 || tag > 6) {
        return;
    }
    // Button 6 passes a null sound instead of the function click.
    PlayClick(tag != 6 ? kSoundFunctionClick : nullptr);
    if (tag == 6) {
        // The parent's lock asks its question before the exit confirmation.
        if (m_services.LockOpens()) {
            // When LockOpens returns false, the click does nothing more.
            ConfirmExit(m_services.endProcess);
        }
        return;
    }
    m_host.RunFunction(tag);
}

} // namespace kivola
