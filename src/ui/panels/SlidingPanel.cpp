/*
 * Builds the board both sliding panels share and routes its motion to subclasses. The constructor
 * sizes and paints it, connects the show and hide timers to the OnShowTick and OnHideTick handlers
 * each subclass supplies, and leaves the panel hidden. SlideOut and SlideIn only hand one of those
 * timers a 100 ms period, so the movement itself happens in those tick handlers.
 */
#include "ui/panels/SlidingPanel.h"

#include "assets/Assets.h"
#include "ui/main/KeyFilter.h"
#include "ui/main/PictureButton.h"
#include "ui/main/Services.h"
#include "ui/main/Tags.h"
#include "ui/main/Timers.h"

#include <QTimer>

namespace kivola {

SlidingPanel::SlidingPanel(QWidget* parent, PanelHost& host, const Services& services,
                           const QString& name, const QString& picture, const QString& showTimer,
                           const QString& hideTimer)
    : Canvas(parent), m_host(host), m_services(services) {
    setObjectName(name);
    resize(112, 600);
    SetBackgroundColour(QColor(176, 120, 64));
    SetPicture(AssetPixmap(picture));
    DiscardKeys(this);

    m_showTimer = new QTimer(this);
    m_showTimer->setObjectName(showTimer);
    connect(m_showTimer, &QTimer::timeout, this, &SlidingPanel::OnShowTick);
    m_hideTimer = new QTimer(this);
    m_hideTimer->setObjectName(hideTimer);
    connect(m_hideTimer, &QTimer::timeout, this, &SlidingPanel::OnHideTick);

    // Starts hidden; nothing here shows it again, so the subclasses' tick handlers decide when it
    // appears.
    hide();
    setCursor(AppCursor(CursorId::Arrow));
}

PictureButton* SlidingPanel::Button(int tag) const {
    // The lookup needs a non-const root widget, hence the cast in a const method.
    return FindByTag<PictureButton>(const_cast<SlidingPanel*>(this), tag);
}

void SlidingPanel::SlideOut() {
    SetTimerPeriod(m_showTimer, 100);
}

void SlidingPanel::SlideIn() {
    SetTimerPeriod(m_hideTimer, 100);
}

void SlidingPanel::PlayClick(const char* sound) const {
    // Stopping first means a new click cuts off the previous sound instead of overlapping it; a
    // null sound only silences.
    m_services.StopSound();
    if (sound != nullptr) {
        m_services.PlaySound(QString::fromLatin1(sound));
    }
}

} // namespace kivola
