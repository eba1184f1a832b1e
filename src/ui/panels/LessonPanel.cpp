/*
 * Builds the panel on the board's right: ten lesson buttons tagged 1..10. The chosen lesson is
 * marked by being the one disabled button. A click re-enables every button, disables the one
 * clicked, and asks the host to load that lesson and go back to learning. The show tick moves the
 * panel left 10 pixels at a time until its x is at or below HostWidth() - 112; the hide tick moves
 * it right until it is docked past the canvas's right edge. Each tick first stops the opposite
 * timer and switches the blackboard when its slide ends.
 */
#include "ui/panels/LessonPanel.h"

#include "assets/Assets.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/PictureButton.h"
#include "ui/main/Tags.h"
#include "ui/main/Timers.h"
#include "ui/panels/PanelHost.h"

#include <QTimer>

namespace kivola {

LessonPanel::LessonPanel(QWidget* parent, PanelHost& host, const Services& services)
    : SlidingPanel(parent, host, services, QStringLiteral("LessonPanel"),
                   QStringLiteral("panel_lesson"), QStringLiteral("时钟显示课程面板"),
                   QStringLiteral("时钟隐藏课程面板")) {
    Dock();
    // The template button (tag 1), then its copies below it.
    const QRect plaque(11, 20, 90, 40);
    // Buttons are 40 + 17 = 57 pixels apart, so button k sits at y 20 + (k - 1) * 57; button 10 is
    // at 533.
    for (int k = 1; k <= 10; ++k) {
        PictureButton* button =
            MakePictureButton(this, QStringLiteral("按钮课程"),
                              plaque.translated(0, (k - 1) * (plaque.height() + 17)),
                              QStringLiteral("lesson_%1_").arg(k));
        SetTag(button, k);
        DiscardKeys(button);
        button->setCursor(AppCursor(CursorId::Button));
        connect(button, &PictureButton::clicked, this, &LessonPanel::OnLessonButtonClicked);
    }
}

// The disabled state doubles as the mark of the chosen lesson; the lowest disabled tag is
// returned.
int LessonPanel::FindChosenLesson() const {
    for (int tag = 1; tag <= 10; ++tag) {
        const PictureButton* button = Button(tag);
        if (button != nullptr && !button->isEnabled()) {
            return tag;
        }
    }
    return 0;
}

void LessonPanel::ClearChosenLesson() {
    for (int tag = 1; tag <= 10; ++tag) {
        if (PictureButton* button = Button(tag)) {
            button->setEnabled(true);
        }
    }
}

void LessonPanel::Dock() {
    const QRect canvas = m_host.CanvasRect();
    move(canvas.left() + canvas.width(), canvas.top());
}

void LessonPanel::OnShowTick() {
    // Stops the hide timer so the two slides do not move the panel against each other.
    SetTimerPeriod(m_hideTimer, 0);
    if (x() <= m_host.HostWidth() - 112) {
        m_host.SetBlackboardEnabled(false);
        SetTimerPeriod(m_showTimer, 0);
        return;
    }
    // The test comes before the move, so the tick that reaches the target only stops the timer and
    // disables the blackboard.
    move(x() - 10, m_host.CanvasRect().y());
}

void LessonPanel::OnHideTick() {
    SetTimerPeriod(m_showTimer, 0);
    const QRect canvas = m_host.CanvasRect();
    // Done once the panel's left edge is at or past the canvas's right edge, the position Dock
    // sets.
    if (x() >= canvas.left() + canvas.width()) {
        m_host.SetBlackboardEnabled(true);
        SetTimerPeriod(m_hideTimer, 0);
        return;
    }
    move(x() + 10, canvas.top());
}

void LessonPanel::OnLessonButtonClicked() {
    auto* clicked = qobject_cast<PictureButton*>(sender());
    const int n = TagOf(clicked);
    // A click on the already chosen (disabled) button, or from a sender that is not a
    // PictureButton, does nothing.
    if (clicked == nullptr || !clicked->isEnabled() || n < 1 || n > 10) {
        return;
    }
    PlayClick(kSoundLessonClick);
    // Re-enabling every button first leaves exactly the clicked one disabled, so FindChosenLesson
    // sees a single choice.
    for (int tag = 1; tag <= 10; ++tag) {
        if (PictureButton* button = Button(tag)) {
            button->setEnabled(true);
        }
    }
    clicked->setEnabled(false);
    // The lesson is loaded onto the blackboard before the host returns to learning.
    m_host.LoadLesson(n);
    m_host.ReturnToLearning();
}

} // namespace kivola
