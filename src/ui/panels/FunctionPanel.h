#pragma once
// The function panel on the left of the board: six ball buttons with their captions (the
// child's name, speech, font, colours, lessons, leave), sliding out at the board's left edge.
// Buttons 1..5 ask the host to run their function; button 6 is the way out.

#include "ui/panels/SlidingPanel.h"

class QLabel;

namespace kivola {

class FunctionPanel final : public SlidingPanel {
    Q_OBJECT
public:
    // Made by the host's placement as a hidden child of parent; builds its six buttons.
    FunctionPanel(QWidget* parent, PanelHost& host, const Services& services);

    // The caption label under the button with this tag (1..6), or null.
    QLabel* Caption(int tag) const;
    // Disables or enables function buttons 1..5 (never the exit button 6).
    void SetSettingsButtonsDisabled(bool disabled);

    void Dock() override;
    void OnShowTick() override;
    void OnHideTick() override;

private:
    // A click on any function button; its tag says which.
    void OnFunctionButtonClicked();
};

} // namespace kivola
