#pragma once
// What the sliding panels may ask of the window they dock to. The main window implements
// it; tests implement it with a small fake.

#include <QRect>

namespace kivola {

class PanelHost {
public:
    virtual ~PanelHost() = default;
    // The base canvas's geometry in the host's coordinates: the panels dock at its edges.
    virtual QRect CanvasRect() const = 0;
    // The host's width (the screen's, once placed): how far right the lesson panel may go.
    virtual int HostWidth() const = 0;
    // The blackboard is disabled while a panel is out, so no click reaches a character.
    virtual void SetBlackboardEnabled(bool enabled) = 0;
    // Makes lesson n (1..10) current and shows its title; ReturnToLearning shows it.
    virtual void LoadLesson(int n) = 0;
    virtual void ReturnToLearning() = 0;
    // The function panel's button with this tag (1..5) was clicked: open its window and,
    // once it has closed, apply what it saved.
    virtual void RunFunction(int tag) = 0;
};

} // namespace kivola
