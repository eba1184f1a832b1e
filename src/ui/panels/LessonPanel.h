#pragma once
// The lesson panel on the right of the board: ten plaques "第一课" to "第十课", sliding out at
// the board's right edge. The lesson last chosen shows its button disabled.

#include "ui/panels/SlidingPanel.h"

namespace kivola {

class LessonPanel final : public SlidingPanel {
    Q_OBJECT
public:
    // Made by the host's placement as a hidden child of parent; builds its ten buttons.
    LessonPanel(QWidget* parent, PanelHost& host, const Services& services);

    // The tag of the lesson button marked as chosen (disabled), or 0.
    int FindChosenLesson() const;
    // No lesson button is marked as chosen (a lesson that is none of the ten is on the board,
    // or another child's board begins at the greeting).
    void ClearChosenLesson();

    void Dock() override;
    void OnShowTick() override;
    void OnHideTick() override;

private:
    // A click on any lesson button: loads that lesson onto the blackboard.
    void OnLessonButtonClicked();
};

} // namespace kivola
