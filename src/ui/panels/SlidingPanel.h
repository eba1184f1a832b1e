#pragma once
// What the two sliding panels share: a 112x600 wooden board that docks at one side of the
// host's canvas, slides out and back on its show and hide timers, takes no keys, and finds
// its buttons by tag.

#include "ui/main/Canvas.h"

class QTimer;

namespace kivola {

class PanelHost;
class PictureButton;
struct Services;

class SlidingPanel : public Canvas {
    Q_OBJECT
public:
    // The button with this tag, or null.
    PictureButton* Button(int tag) const;

    // Moves the panel to its docked place beside the host's canvas.
    virtual void Dock() = 0;
    // Starts the show timer, or the hide timer, at 100 ms a tick.
    void SlideOut();
    void SlideIn();
    // One tick of the show timer and of the hide timer.
    virtual void OnShowTick() = 0;
    virtual void OnHideTick() = 0;

protected:
    // A hidden panel on parent named name, with picture as its board and its two timers
    // named showTimer and hideTimer.
    SlidingPanel(QWidget* parent, PanelHost& host, const Services& services, const QString& name,
                 const QString& picture, const QString& showTimer, const QString& hideTimer);

    // Stops the sound that is playing and, unless sound is null, plays sound.
    void PlayClick(const char* sound) const;

    PanelHost& m_host;
    const Services& m_services;
    QTimer* m_showTimer = nullptr;
    QTimer* m_hideTimer = nullptr;
};

} // namespace kivola
