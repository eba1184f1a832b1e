#pragma once
// The notice check at the end of start-up: the notice text sets the notice line and may
// open a NoticeWindow. The main window takes part through NoticeTarget.

#include "notices/Notice.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QLabel;
class QWidget;

namespace kivola {

class NoticeWindow;

// What the notice check needs of the window that runs it.
class NoticeTarget {
public:
    virtual ~NoticeTarget() = default;
    // Sets the notice line's caption, shown as plain text.
    virtual void SetNoticeCaption(const QString& caption) = 0;
    // The owner of a NoticeWindow; null when there is none (then no window opens).
    virtual QWidget* NoticeOwner() = 0;
    // Hides the splash window if it still exists.
    virtual void HideSplash() = 0;
    // Runs pending events while the notice text is fetched (by default the application's
    // event processing, so timers tick and windows repaint).
    virtual void ProcessEvents();
};

// A target made of the notice line, the owner window and a way to hide the splash. The
// label and the owner are watched: one that is gone meanwhile is left alone. A caption wider
// than the label is shown from its start, ending in an ellipsis.
class LabelNoticeTarget final : public NoticeTarget {
public:
    LabelNoticeTarget(QLabel* noticeLine, QWidget* owner, std::function<void()> hideSplash);
    void SetNoticeCaption(const QString& caption) override;
    QWidget* NoticeOwner() override;
    void HideSplash() override;

private:
    QPointer<QLabel> m_line;
    QPointer<QWidget> m_owner;
    std::function<void()> m_hideSplash;
};

// Fetches the notice text of server (one request, waiting with events running), sets the
// notice line to everything after its first four bytes (emptied when nothing came), opens
// a NoticeWindow when the text holds "tcck" in any case, and hides the splash. Returns the
// window opened, or null. A call made while one is waiting (from an event handler) does
// nothing, and no second NoticeWindow opens while one exists.
NoticeWindow* CheckNotice(NoticeTarget& target, const NoticeServer& server = DefaultNoticeServer());

// The maker's home page (KIVOLA_HOME_PAGE), opened by a click on the notice line.
QUrl NoticeHomePage();

// What the notice line shows until the notice has come: the home page's host.
QString NoticeLineDesignText();

} // namespace kivola
