#include "ui/notices/NoticeWindow.h"

#include "app/GbkQt.h"
#include "ui/notices/PageBounds.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

namespace kivola {

namespace {

constexpr int kNoticeInterval = 3000;
// The window's size from the outside, frame included; the view fills what the frame leaves.
constexpr QSize kOuterSize(337, 240);

int EffectivePort(const QUrl& url) {
    return url.port(80);
}

// The page's text: by its own charset declaration or as UTF-8 when it is valid UTF-8,
// else as GBK, the notice server's own encoding.
QString DecodePage(const std::string& bytes) {
    const QByteArray data = QByteArray::fromStdString(bytes);
    QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
    if (decoder.isValid()) {
        const QString text = decoder.decode(data);
        if (!decoder.hasError()) {
            return text;
        }
    }
    return ToQ(bytes);
}

// Nothing, in a form the document takes as an answer: a null answer would make it try
// local files of the same name itself.
QVariant Nothing() {
    return QVariant(QByteArray(""));
}

} // namespace

// ---------------------------------------------------------------------------------------
// NoticeView

NoticeView::NoticeView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
}

void NoticeView::ShowPage(const QUrl& base, const QString& html) {
    m_base = base;
    document()->setBaseUrl(base);
    setHtml(html);
}

bool NoticeView::MayLoad(const QUrl& url) const {
    return url.isValid() && url.scheme() == QLatin1String("http") && m_base.isValid() &&
           url.host().compare(m_base.host(), Qt::CaseInsensitive) == 0 &&
           EffectivePort(url) == EffectivePort(m_base) && url.userInfo().isEmpty();
}

QVariant NoticeView::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource) {
        return Nothing();
    }
    QUrl url = m_base.resolved(name);
    url.setFragment(QString());
    if (!MayLoad(url)) {
        return Nothing();
    }
    auto it = m_names.find(url);
    if (it == m_names.end()) {
        if (m_started >= kMaxImages) {
            return Nothing();
        }
        ++m_started;
        ++m_pending;
        it = m_names.insert(url, {});
        // Decoded where it was fetched, within the page's bounds, so that no picture holds
        // up the window's thread or takes more memory than allowed.
        auto decoded = std::make_shared<QImage>();
        std::shared_ptr<PictureBudget> budget = m_budget;
        m_fetches.Start(
            url.toString(QUrl::FullyEncoded).toStdString(),
            [this, url, decoded](const Download& result) { OnImage(url, result, *decoded); },
            [decoded, budget](const Download& result) {
                if (result.status >= 200 && result.status < 300) {
                    *decoded = DecodeBoundedPicture(result.body, *budget);
                }
            });
    }
    if (!it->contains(name)) {
        it->append(name);
    }
    return Nothing(); // until the image arrives; it is then added to the document
}

void NoticeView::OnImage(const QUrl& url, const Download&, QImage& image) {
    --m_pending;
    if (!image.isNull()) {
        // The view draws pixmaps; the picture was decoded in the screen's format, so this
        // takes it over rather than converting it.
        const QPixmap pixmap = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        for (const QUrl& name : m_names.value(url)) {
            document()->addResource(QTextDocument::ImageResource, name, pixmap);
        }
        // Lays the page out again with the picture's real size.
        document()->markContentsDirty(0, document()->characterCount());
        viewport()->update();
    }
    emit imageSettled(url);
}

// ---------------------------------------------------------------------------------------
// NoticeWindow

NoticeWindow::NoticeWindow(QWidget* owner, const std::string& pageUrl)
    : QWidget(owner, Qt::Window),
      m_pageUrl(QUrl(QString::fromStdString(pageUrl), QUrl::StrictMode)) {
    setObjectName(QStringLiteral("NoticeWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    setWindowTitle(QStringLiteral("通知："));
    resize(kOuterSize);
    // In the middle of the screen, over the blackboard, rather than over the board's buttons
    // in a corner.
    if (QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // The strips beside the view take its colour.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    setAutoFillBackground(true);

    超文本浏览框1 = new NoticeView(this);
    超文本浏览框1->setObjectName(QStringLiteral("超文本浏览框1"));
    超文本浏览框1->setGeometry(rect());
    connect(超文本浏览框1, &QTextBrowser::anchorClicked, this, &NoticeWindow::OnLinkClicked);

    时钟_通知 = new QTimer(this);
    时钟_通知->setObjectName(QStringLiteral("时钟_通知"));
    时钟_通知->setInterval(kNoticeInterval);
    connect(时钟_通知, &QTimer::timeout, this, &NoticeWindow::OnNoticeTimer);
    时钟_通知->start();

    // The page is decoded and measured where it was fetched; the view gets it only within
    // its bounds.
    auto page = std::make_shared<PreparedPage>();
    m_fetches.Start(
        pageUrl, [this, page](const Download& result) { OnPage(result, *page); },
        [page](const Download& result) {
            if (result.status >= 200 && result.status < 300 && !result.body.empty()) {
                page->html = DecodePage(result.body);
                page->refusal = PageRefusal(page->html);
            }
        });
}

void NoticeWindow::FitToOuterSize() {
    const QWindow* window = windowHandle();
    const QMargins frame = window != nullptr ? window->frameMargins() : QMargins();
    const QSize client(kOuterSize.width() - frame.left() - frame.right(),
                       kOuterSize.height() - frame.top() - frame.bottom());
    if (client.isValid() && size() != client) {
        resize(client);
    }
}

void NoticeWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (超文本浏览框1 != nullptr) {
        超文本浏览框1->setGeometry(rect());
    }
}

bool NoticeWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The frame's size is known once the window is on the screen, and may come later from
    // the window manager, with a move of the client area.
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) {
        FitToOuterSize();
    }
    return handled;
}

void NoticeWindow::OnNoticeTimer() {
    setVisible(true);
}

std::function<void(const QUrl&)>& NoticeWindow::LinkOpener() {
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    return opener;
}

QString NoticeWindow::NoPageText() {
    return QStringLiteral("暂时没有新的通知。");
}

void NoticeWindow::OnPage(const Download& result, const PreparedPage& page) {
    m_refusal = page.refusal;
    if (result.status >= 200 && result.status < 300 && !result.body.empty() &&
        page.refusal.isEmpty()) {
        m_state = PageState::Shown;
        超文本浏览框1->ShowPage(m_pageUrl, page.html);
    } else {
        m_state = PageState::Missing;
        超文本浏览框1->setPlainText(NoPageText());
    }
    emit pageSettled();
}

void NoticeWindow::OnLinkClicked(const QUrl& link) {
    const QUrl url = m_pageUrl.resolved(link);
    const QString scheme = url.scheme();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty() && LinkOpener()) {
        LinkOpener()(url);
    }
}

} // namespace kivola
