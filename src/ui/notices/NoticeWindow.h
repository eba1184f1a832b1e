#pragma once
// NoticeWindow: the notice page from the notice server, in a small framed window that stays
// hidden for the first tick of its timer. The page is fetched off the window's thread; the
// view runs no scripts and loads nothing but the page and its images from the page's host.

#include "notices/Notice.h"
#include "ui/notices/BackgroundFetch.h"
#include "ui/notices/PageBounds.h"

#include <QHash>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace kivola {

// The HTML view of the notice page. Of all resources a page may name, it gives only images
// served over plain http by the page's own host and port, each fetched and decoded in the
// background and bounded like any download, and in its decoded size (PictureBounds: one
// picture and all of them); everything else (style sheets, local files, data URLs, other
// hosts, pictures beyond the bounds) gives nothing.
class NoticeView final : public QTextBrowser {
    Q_OBJECT
public:
    explicit NoticeView(QWidget* parent = nullptr);

    // Shows html as the page found at base (relative names resolve against it).
    void ShowPage(const QUrl& base, const QString& html);

    // Whether the view would fetch url for the page shown.
    bool MayLoad(const QUrl& url) const;

    // Images asked for that are still being fetched.
    int PendingImages() const { return m_pending; }

    QVariant loadResource(int type, const QUrl& name) override;

    // Images a page may fetch at most.
    static constexpr int kMaxImages = 32;

signals:
    // An image fetch has ended (whatever its result).
    void imageSettled(const QUrl& url);

private:
    void OnImage(const QUrl& url, const Download& result, QImage& image);

    QUrl m_base;
    // Each image by its resolved URL: the names the page used for it, and whether its fetch
    // has been started.
    QHash<QUrl, QList<QUrl>> m_names;
    int m_started = 0;
    int m_pending = 0;
    std::shared_ptr<PictureBudget> m_budget = std::make_shared<PictureBudget>();
    BackgroundFetches m_fetches{this};
};

class NoticeWindow final : public QWidget {
    Q_OBJECT
public:
    // Made hidden, a window of its own owned by owner (not modal), 337x240 from the outside
    // with the view filling its client area. Starts fetching pageUrl and the notice timer;
    // the first tick shows the window. A page beyond PageBounds is taken as missing.
    // Closing it destroys it.
    explicit NoticeWindow(QWidget* owner,
                          const std::string& pageUrl = DefaultNoticeServer().pageUrl);

    // One tick of 时钟_通知: makes the window visible.
    void OnNoticeTimer();

    enum class PageState { Loading, Shown, Missing };
    PageState State() const { return m_state; }

    // How a link clicked in the page is opened; tests replace it. By default the desktop's
    // web browser (QDesktopServices). Only http and https links are passed on.
    static std::function<void(const QUrl&)>& LinkOpener();

    // The line shown when the page cannot be loaded.
    static QString NoPageText();

    // Why the page was refused (for the log and the tests); empty when it was not.
    const QString& Refusal() const { return m_refusal; }

    NoticeView* 超文本浏览框1 = nullptr;
    QTimer* 时钟_通知 = nullptr;

signals:
    // The page has been shown, or found missing.
    void pageSettled();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The page as decoded and measured on its download's thread.
    struct PreparedPage {
        QString html;
        QString refusal;
    };
    void OnPage(const Download& result, const PreparedPage& page);
    void OnLinkClicked(const QUrl& link);
    // Makes the frame and the client area together 337x240.
    void FitToOuterSize();

    QUrl m_pageUrl;
    QString m_refusal;
    PageState m_state = PageState::Loading;
    BackgroundFetches m_fetches{this};
};

} // namespace kivola
