#include "ui/notices/NoticeWindow.h"

#include "app/GbkQt.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimer>

namespace kivola {

namespace {

constexpr int kNoticeInterval = 3000;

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
        m_fetches.Start(url.toString(QUrl::FullyEncoded).toStdString(),
                        [this, url](const Download& result) { OnImage(url, result); });
    }
    if (!it->contains(name)) {
        it->append(name);
    }
    return Nothing(); // until the image arrives; it is then added to the document
}

void NoticeView::OnImage(const QUrl& url, const Download& result) {
    --m_pending;
    QImage image;
    if (result.status >= 200 && result.status < 300) {
        image.loadFromData(QByteArray::fromStdString(result.body));
    }
    if (!image.isNull()) {
        const QPixmap pixmap = QPixmap::fromImage(image);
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
    resize(337, 240);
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
    超文本浏览框1->setGeometry(0, 0, 329, 208);
    connect(超文本浏览框1, &QTextBrowser::anchorClicked, this, &NoticeWindow::OnLinkClicked);

    时钟_通知 = new QTimer(this);
    时钟_通知->setObjectName(QStringLiteral("时钟_通知"));
    时钟_通知->setInterval(kNoticeInterval);
    connect(时钟_通知, &QTimer::timeout, this, &NoticeWindow::OnNoticeTimer);
    时钟_通知->start();

    m_fetches.Start(pageUrl, [this](const Download& result) { OnPage(result); });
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

void NoticeWindow::OnPage(const Download& result) {
    if (result.status >= 200 && result.status < 300 && !result.body.empty()) {
        m_state = PageState::Shown;
        超文本浏览框1->ShowPage(m_pageUrl, DecodePage(result.body));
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
