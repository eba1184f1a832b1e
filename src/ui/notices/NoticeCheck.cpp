/*
 * Runs the start-up notice check: it fetches the server's notice text once while the target keeps
 * events running, then parses it and writes its caption to the notice line. It may open one
 * NoticeWindow under the target's owner, and finally hides the splash. LabelNoticeTarget turns a
 * label, an owner widget and a splash-hiding callback into the NoticeTarget calls that CheckNotice
 * makes, in that order.
 */
#include "ui/notices/NoticeCheck.h"

#include "app/GbkQt.h"
#include "notices/Http.h"
#include "ui/notices/NoticeWindow.h"

#include <QCoreApplication>
#include <QLabel>

namespace kivola {

void NoticeTarget::ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

LabelNoticeTarget::LabelNoticeTarget(QLabel* noticeLine, QWidget* owner,
                                     std::function<void()> hideSplash)
    : m_line(noticeLine), m_owner(owner), m_hideSplash(std::move(hideSplash)) {}

void LabelNoticeTarget::SetNoticeCaption(const QString& caption) {
    if (m_line) {
        // Plain text, so markup in a caption sent by the server is shown as characters.
        m_line->setTextFormat(Qt::PlainText);
        // A line wider than the label keeps its start and ends in an ellipsis; centred, it
        // would lose both ends.
        m_line->setText(m_line->fontMetrics().elidedText(caption, Qt::ElideRight,
                                                         m_line->contentsRect().width()));
    }
}

QWidget* LabelNoticeTarget::NoticeOwner() {
    return m_owner.data();
}

void LabelNoticeTarget::HideSplash() {
    if (m_hideSplash) {
        m_hideSplash();
    }
}

NoticeWindow* CheckNotice(NoticeTarget& target, const NoticeServer& server) {
    // A nested call, made from the events run during the fetch, finds this true and returns null
    // at once; Reset clears it on every way out of the function, unwinding included.
    static bool checking = false;
    // QPointer turns null when the window is destroyed, and the window deletes itself on close, so
    // a new window may open once the last one is closed.
    static QPointer<NoticeWindow> open;
    if (checking) {
        return nullptr;
    }
    checking = true;
    struct Reset {
        ~Reset() { checking = false; }
    } reset;

    const std::string fetched =
        FetchUrl(server.textUrl, {}, {}, {}, {}, 0, [&target] { target.ProcessEvents(); });
    const NoticeText notice = ParseNotice(fetched);
    target.SetNoticeCaption(ToQ(notice.caption));
    NoticeWindow* window = nullptr;
    if (notice.openWindow && !open) {
        if (QWidget* owner = target.NoticeOwner()) {
            window = new NoticeWindow(owner, server.pageUrl);
            open = window;
        }
    }
    // Reached after every fetch, whether or not a window opened.
    target.HideSplash();
    return window;
}

QUrl NoticeHomePage() {
    return QUrl(QString::fromLatin1(notices::kHomePage));
}

QString NoticeLineDesignText() {
    return NoticeHomePage().host();
}

} // namespace kivola
