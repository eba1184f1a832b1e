// NoticeWindow against a notice server on 127.0.0.1 that the test starts.

#include "ui/notices/NoticeWindow.h"
#include "app/Gbk.h"
#include "support/NoticeSite.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace kivola;
using kivola::test::NoticeSite;

namespace {

// Encodes a filled square as PNG bytes in memory, for the test server to hand out as a picture.
std::string Png(const QColor& colour, int size = 40, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, size, format);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Pixels of the view's rendering close to colour.
int CountPixels(QWidget* view, const QColor& colour) {
    // grab() renders the widget as it is painted; channels within 8 of the colour still count,
    // which allows for small shifts in rendering.
    const QImage shot = view->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8 &&
                std::abs(c.blue() - colour.blue()) < 8) {
                ++count;
            }
        }
    }
    return count;
}

// A timer of 20 ms, as the board's clock: how often it fired and how late it came at worst.
class TickWatch {
public:
    TickWatch() {
        m_timer.setInterval(kInterval);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            // Lateness is the gap since the last tick less 20: ticks at 40 and 95 ms give 55 − 20
            // = 35 ms; m_worst starts at 0 and only grows, so early ticks never make it negative.
            m_worst = std::max(m_worst, now - m_last - kInterval);
            m_last = now;
            ++m_ticks;
        });
        // The clock starts before the timer, so the first tick's gap is measured from close to its
        // start.
        m_clock.start();
        m_timer.start();
    }
    int Ticks() const { return m_ticks; }
    qint64 WorstLateness() const { return m_worst; }

private:
    static constexpr int kInterval = 20;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
    int m_ticks = 0;
};

// The process's peak memory (VmHWM) in MiB.
long PeakMemoryMiB() {
    // With the file unreadable, or with no VmHWM line, the result is -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            // The line reads like "VmHWM:   123456 kB": after the label, the first word is
            // kilobytes, and 123456 / 1024 gives 120 MiB.
            return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
        }
    }
    return -1;
}

// Tables nested depth deep, one cell to a level, with a single x at the bottom; Nested(2) wraps x
// in two tables.
std::string Nested(int depth) {
    std::string page = "<html><body><p>nested</p>";
    for (int i = 0; i < depth; ++i) {
        page += "<table><tr><td>";
    }
    page += "x";
    for (int i = 0; i < depth; ++i) {
        page += "</td></tr></table>";
    }
    return page + "</body></html>";
}

// Two cells a level: as many tables and cells as a page may have.
std::string Wide(int depth) {
    // Wide(d) holds 2^d − 1 tables and 2^(d+1) − 2 cells: Wide(4) has 15 tables, 30 cells and 16
    // leaves.
    if (depth == 0) {
        return "格";
    }
    const std::string cell = "<td>" + Wide(depth - 1) + "</td>";
    return "<table border=1><tr>" + cell + cell + "</tr></table>";
}

} // namespace

class NoticeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void madeHiddenWithItsControls();
    void theTimerShowsIt();
    void pageShown_data();
    void pageShown();
    void pageMissing_data();
    void pageMissing();
    void imagesOnlyFromTheNoticeHost();
    void linksOpenInTheBrowser();
    void closedByItsFrame();
    void goneBeforeThePageArrives();
    void viewFillsTheWindow();
    void hostilePagesLeaveTheClockTicking_data();
    void hostilePagesLeaveTheClockTicking();
    void picturesWithinTheirMemory_data();
    void picturesWithinTheirMemory();

private:
    NoticeWindow* Open(const std::string& pageUrl) {
        // m_window is a QPointer, so cleanup can tell whether the window went with its owner.
        m_window = new NoticeWindow(m_owner.get(), pageUrl);
        return m_window;
    }

    std::unique_ptr<QWidget> m_owner;
    QPointer<NoticeWindow> m_window;
    std::vector<QUrl> m_opened;
};

void NoticeWindowTest::init() {
    // A new owner for each test; windows are opened as its children.
    m_owner = std::make_unique<QWidget>();
    m_opened.clear();
    // Links are recorded instead of opened, so tests see which URLs would have gone to the
    // browser.
    NoticeWindow::LinkOpener() = [this](const QUrl& url) { m_opened.push_back(url); };
}

void NoticeWindowTest::cleanup() {
    // Deleting the owner must take its window with it; a window that outlived it would leave
    // m_window set.
    m_owner.reset();
    QVERIFY(m_window.isNull());
}

void NoticeWindowTest::madeHiddenWithItsControls() {
    NoticeSite site;
    site.Set("/tz.htm", {200, "<p>page</p>"});
    NoticeWindow* window = Open(site.Server().pageUrl);
    QVERIFY(!window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), m_owner.get());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window->windowTitle(), QStringLiteral("通知："));
    QCOMPARE(window->size(), QSize(337, 240));
    // In the middle of the screen, not over the board's buttons in its corner.
    const QRect screen = window->screen()->geometry();
    QCOMPARE(window->geometry().center(), screen.center());
    // Looked up by object name: each control's objectName matches its member's name.
    QCOMPARE(window->findChild<NoticeView*>(QStringLiteral("超文本浏览框1")),
             window->超文本浏览框1);
    QCOMPARE(window->超文本浏览框1->geometry(), window->rect());
    QCOMPARE(window->findChild<QTimer*>(QStringLiteral("时钟_通知")), window->时钟_通知);
    QCOMPARE(window->时钟_通知->interval(), 3000);
    QVERIFY(window->时钟_通知->isActive());
}

void NoticeWindowTest::theTimerShowsIt() {
    NoticeSite site;
    // No page is set here; the timer shows the window all the same.
    NoticeWindow* window = Open(site.Server().pageUrl);
    window->时钟_通知->setInterval(1);
    QTRY_VERIFY(window->isVisible());
    window->OnNoticeTimer(); // later ticks change nothing
    QVERIFY(window->isVisible());
}

void NoticeWindowTest::pageShown_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("expected");

    // The rows are a declared UTF-8 page, a declared gb2312 page, GBK bytes with no declaration,
    // and a script whose output must not appear.
    QTest::newRow("utf-8 declared")
        << QByteArray("<html><head><meta charset=\"utf-8\"></head><body>今天休息</body></html>")
        << QStringLiteral("今天休息");
    QTest::newRow("gb2312 declared")
        << QByteArray::fromStdString(gbk::FromUtf8(
               "<html><head><meta http-equiv=\"Content-Type\" "
               "content=\"text/html; charset=gb2312\"></head><body>新课程</body></html>"))
        << QStringLiteral("新课程");
    QTest::newRow("gbk undeclared") << QByteArray::fromStdString(gbk::FromUtf8("<p>认字游戏</p>"))
                                    << QStringLiteral("认字游戏");
    QTest::newRow("script runs not")
        << QByteArray("<p>hello</p><script>document.write('injected')</script>")
        << QStringLiteral("hello");
}

void NoticeWindowTest::pageShown() {
    QFETCH(QByteArray, page);
    QFETCH(QString, expected);
    NoticeSite site;
    site.Set("/tz.htm", {200, page.toStdString()});
    NoticeWindow* window = Open(site.Server().pageUrl);
    // The spy is made after the constructor, so the page must settle later, from the event loop; a
    // signal sent during construction would be missed and the test would fail.
    QSignalSpy settled(window, &NoticeWindow::pageSettled);
    QTRY_COMPARE(settled.count(), 1);
    QCOMPARE(window->State(), NoticeWindow::PageState::Shown);
    const QString text = window->超文本浏览框1->toPlainText();
    QVERIFY2(text.contains(expected), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("injected")));
    QVERIFY(!window->isVisible()); // the page does not bring the window up early
}

void NoticeWindowTest::pageMissing_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("serverUp");

    // Each row leaves the window with no page: an error status, an empty 200 body, or no server at
    // all.
    QTest::newRow("not found") << 404 << QByteArray("<h1>404 Not Found</h1>") << true;
    QTest::newRow("server error") << 500 << QByteArray("<h1>Internal Error</h1>") << true;
    QTest::newRow("empty page") << 200 << QByteArray() << true;
    QTest::newRow("no server") << 0 << QByteArray() << false;
}

void NoticeWindowTest::pageMissing() {
    QFETCH(int, status);
    QFETCH(QByteArray, page);
    QFETCH(bool, serverUp);
    // Held in a unique_ptr so the no-server row can drop the site after taking its URL.
    auto site = std::make_unique<NoticeSite>();
    site->Set("/tz.htm", {status, page.toStdString()});
    const std::string pageUrl = site->Server().pageUrl;
    if (!serverUp) {
        site.reset();
    }
    NoticeWindow* window = Open(pageUrl);
    QSignalSpy settled(window, &NoticeWindow::pageSettled);
    QTRY_COMPARE(settled.count(), 1);
    QCOMPARE(window->State(), NoticeWindow::PageState::Missing);
    QCOMPARE(window->超文本浏览框1->toPlainText(), QStringLiteral("暂时没有新的通知。"));
    // A missing page still lets the timer show the window.
    window->时钟_通知->setInterval(1);
    QTRY_VERIFY(window->isVisible());
}

// Only pictures served by the page's own host and port come in; a style sheet, another
// host, another port, a local file and a data URL give nothing.
void NoticeWindowTest::imagesOnlyFromTheNoticeHost() {
    NoticeSite site;
    NoticeSite elsewhere;
    // The directory and the local picture are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString localFile = dir.filePath(QStringLiteral("local.png"));
    {
        QFile file(localFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Png(Qt::blue)));
    }
    const QByteArray greenData = QByteArray::fromStdString(Png(Qt::green)).toBase64();
    // The page asks for a style sheet, red pic.png from its own host, a green picture from another
    // server, green pic2.png under the name localhost on the same port, a blue local file and a
    // green data URL; only red may appear, so no green and no blue pixels show that every other
    // source stayed out.
    const std::string page =
        "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head><body>"
        "<p>pictures</p><img src=\"pic.png\"><img src=\"" +
        elsewhere.Url("/ext.png") +
        "\"><img src=\"http://localhost:" + std::to_string(site.Loopback().Port()) +
        "/pic2.png\"><img src=\"" + QUrl::fromLocalFile(localFile).toString().toStdString() +
        "\"><img src=\"data:image/png;base64," + greenData.toStdString() + "\"></body></html>";
    site.Set("/tz.htm", {200, page});
    site.Set("/pic.png", {200, Png(Qt::red)});
    site.Set("/style.css", {200, "p { color: green }"});
    site.Set("/pic2.png", {200, Png(Qt::green)});
    elsewhere.Set("/ext.png", {200, Png(Qt::green)});

    NoticeWindow* window = Open(site.Server().pageUrl);
    NoticeView* view = window->超文本浏览框1;
    QSignalSpy images(view, &NoticeView::imageSettled);
    // As at start-up: the page comes while the window is hidden, the pictures at the latest
    // once it shows.
    QTRY_COMPARE(window->State(), NoticeWindow::PageState::Shown);
    window->OnNoticeTimer();
    // One settled picture, reported under its URL resolved against the page's URL.
    QTRY_COMPARE(images.count(), 1);
    QCOMPARE(images.at(0).at(0).toUrl(), QUrl(QString::fromStdString(site.Url("/pic.png"))));
    QCOMPARE(view->PendingImages(), 0);

    // The document keeps the picture under the name as written in the page, not under the resolved
    // URL.
    const QVariant picture =
        view->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png")));
    QCOMPARE(picture.value<QPixmap>().size(), QSize(40, 40));
    // 40 × 40 = 1600 red pixels means the whole picture is painted; QTRY waits for the paint.
    QTRY_VERIFY(CountPixels(view->viewport(), Qt::red) >= 40 * 40);
    QCOMPARE(CountPixels(view->viewport(), Qt::green), 0);
    QCOMPARE(CountPixels(view->viewport(), Qt::blue), 0);
    // The requests come in order, the page and then its one picture; style.css and pic2.png were
    // never asked for.
    QCOMPARE(site.Paths(), (std::vector<std::string>{"/tz.htm", "/pic.png"}));
    QVERIFY(elsewhere.Paths().empty());
}

void NoticeWindowTest::linksOpenInTheBrowser() {
    NoticeSite site;
    site.Set("/tz.htm", {200, "<p><a href=\"more.htm\">more</a></p>"
                              "<p><a href=\"javascript:alert(1)\">script</a></p>"
                              "<p><a href=\"file:///etc/passwd\">local</a></p>"});
    NoticeWindow* window = Open(site.Server().pageUrl);
    window->OnNoticeTimer();
    QTRY_COMPARE(window->State(), NoticeWindow::PageState::Shown);
    NoticeView* view = window->超文本浏览框1;

    auto click = [&](const QString& word) {
        // find selects the word; a cursor put two characters inside it lands the click within the
        // link, not on an edge it shares with plain text.
        const QTextCursor found = view->document()->find(word);
        QVERIFY(!found.isNull());
        QTextCursor inside(view->document());
        inside.setPosition(found.selectionStart() + 2);
        const QRect at = view->cursorRect(inside);
        // A QVERIFY failure inside the lambda returns only from the lambda, so a missing word
        // fails the test and skips the click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.center());
    };
    click(QStringLiteral("more"));
    QCOMPARE(m_opened.size(), std::size_t(1));
    // The relative link is resolved against the page's URL before it is handed on.
    QCOMPARE(m_opened[0], QUrl(QString::fromStdString(site.Url("/more.htm"))));
    click(QStringLiteral("script"));
    click(QStringLiteral("local"));
    // javascript: and file: links reach no opener, so there is still one URL.
    QCOMPARE(m_opened.size(), std::size_t(1));
    // The view itself goes nowhere.
    QVERIFY(view->toPlainText().contains(QStringLiteral("more")));
    QCOMPARE(site.Paths(), std::vector<std::string>{"/tz.htm"});
}

void NoticeWindowTest::closedByItsFrame() {
    NoticeSite site;
    NoticeWindow* window = Open(site.Server().pageUrl);
    // OnNoticeTimer shows the window at once, so no wait is needed here.
    window->OnNoticeTimer();
    QVERIFY(window->isVisible());
    QVERIFY(window->close());
    // WA_DeleteOnClose deletes the window later, from the event loop, so the pointer is polled
    // until it turns null.
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(m_owner->findChildren<NoticeWindow*>().isEmpty());
}

// A window that goes while its page is on the way takes nothing with it.
void NoticeWindowTest::goneBeforeThePageArrives() {
    NoticeSite site;
    // The answer is held back so the window can be deleted while the request is out.
    site.Set("/tz.htm", {200, "<p>late</p>", 200});
    NoticeWindow* window = Open(site.Server().pageUrl);
    // Once the server has seen the request, the delete lands mid-flight.
    QTRY_COMPARE(site.Paths().size(), std::size_t(1));
    delete window;
    // Handled reaching 1 means the server has sent the held-back answer to a window that is gone.
    QTRY_COMPARE(site.Loopback().Handled(), 1);
    QTest::qWait(20); // a late delivery would land now
    QVERIFY(m_owner->findChildren<NoticeWindow*>().isEmpty());
}

// 337x240 is the window from the outside; the view leaves no strip of the client area.
void NoticeWindowTest::viewFillsTheWindow() {
    NoticeSite site;
    site.Set("/tz.htm", {200, "<p>page</p>"});
    NoticeWindow* window = Open(site.Server().pageUrl);
    window->OnNoticeTimer();
    // frameGeometry is checked only after the window is exposed, when its frame is known.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->frameGeometry().size(), QSize(337, 240));
    QCOMPARE(window->超文本浏览框1->geometry(), window->rect());
    // The view follows a resize and still fills the client area exactly.
    window->resize(300, 200);
    QCOMPARE(window->超文本浏览框1->geometry(), QRect(0, 0, 300, 200));
}

// However the page is built, the window's thread goes on: a timer keeps firing while the
// page comes and is laid out, and a page beyond what may be laid out shows as missing.
void NoticeWindowTest::hostilePagesLeaveTheClockTicking_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("refused");

    // Refused rows must end Missing with a reason; the last row, at the allowed size, must show.
    QTest::newRow("tables 20 deep") << QByteArray::fromStdString(Nested(20)) << true;
    QTest::newRow("tables 100 deep") << QByteArray::fromStdString(Nested(100)) << true;
    QTest::newRow("a cell 100000 columns wide")
        << QByteArray("<table><tr><td colspan=100000>x</td></tr></table>") << true;
    std::string cells = "<table>";
    // Each row string is 19 bytes, so the loop appends about 215,600 rows before reaching
    // 4,096,000 bytes.
    while (cells.size() < 4000 * 1024) {
        cells += "<tr><td>x</td></tr>";
    }
    QTest::newRow("4 MB of cells") << QByteArray::fromStdString(cells) << true;
    QTest::newRow("as much as a page may hold")
        << QByteArray::fromStdString(gbk::FromUtf8("<p>通知</p>" + Wide(4))) << false;
}

void NoticeWindowTest::hostilePagesLeaveTheClockTicking() {
    QFETCH(QByteArray, page);
    QFETCH(bool, refused);
    NoticeSite site;
    site.Set("/tz.htm", {200, page.toStdString()});
    // The watch starts before the window, so its lateness covers the fetch and the layout.
    TickWatch clock;
    NoticeWindow* window = Open(site.Server().pageUrl);
    window->OnNoticeTimer(); // laid out where it is seen
    QSignalSpy settled(window, &NoticeWindow::pageSettled);
    // Up to 20 s for the page to settle; a refused page settles too.
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 20000);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // After settling, the timer must still tick within 200 ms, so the page is not holding the
    // thread.
    const int ticksBefore = clock.Ticks();
    QTest::qWait(200);
    QVERIFY(clock.Ticks() > ticksBefore);
    qInfo("%s: a 20 ms timer came at most %lld ms late", QTest::currentDataTag(),
          clock.WorstLateness());
    if (refused) {
        QCOMPARE(window->State(), NoticeWindow::PageState::Missing);
        QCOMPARE(window->超文本浏览框1->toPlainText(), NoticeWindow::NoPageText());
        // A refused page states why in Refusal.
        QVERIFY(!window->Refusal().isEmpty());
    } else {
        QCOMPARE(window->State(), NoticeWindow::PageState::Shown);
        QVERIFY(window->超文本浏览框1->toPlainText().contains(QStringLiteral("通知")));
    }
}

// Pictures beyond one picture's size are left out, and all of a page's together stay within
// their memory; the rest of the page shows.
void NoticeWindowTest::picturesWithinTheirMemory_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mostShown");

    // At four bytes a pixel, a 5500×5500 picture decodes to 121 MB, past what one picture may
    // take, so none shows.
    QTest::newRow("32 of 5500x5500") << 5500 << 0;
    QTest::newRow("32 of 2000x2000") << 2000 << 4; // 16 MB each, 64 MB in all
}

void NoticeWindowTest::picturesWithinTheirMemory() {
    QFETCH(int, size);
    QFETCH(int, mostShown);
    NoticeSite site;
    // Format_Mono keeps each file small for the server, while the picture is still size × size
    // pixels.
    const std::string picture = Png(Qt::red, size, QImage::Format_Mono);
    std::string page = "<p>pictures</p>";
    // kMaxImages pictures, each under its own path and named relatively in the page.
    for (int i = 0; i < NoticeView::kMaxImages; ++i) {
        const std::string name = "/p" + std::to_string(i) + ".png";
        site.Set(name, {200, picture});
        page += "<img src=\"" + name.substr(1) + "\">";
    }
    site.Set("/tz.htm", {200, page});
    TickWatch clock;
    NoticeWindow* window = Open(site.Server().pageUrl);
    NoticeView* view = window->超文本浏览框1;
    QSignalSpy images(view, &NoticeView::imageSettled);
    window->OnNoticeTimer();
    // Every picture settles, shown or left out, so the count reaches kMaxImages in both rows; the
    // wait is up to 30 s.
    QTRY_COMPARE_WITH_TIMEOUT(images.count(), NoticeView::kMaxImages, 30000);
    QCOMPARE(window->State(), NoticeWindow::PageState::Shown);
    QVERIFY(view->toPlainText().contains(QStringLiteral("pictures")));
    int shown = 0;
    for (int i = 0; i < NoticeView::kMaxImages; ++i) {
        const QUrl name(QStringLiteral("p%1.png").arg(i));
        // A left-out picture has no pixmap in the document, so only shown pictures count.
        shown += !view->document()
                      ->resource(QTextDocument::ImageResource, name)
                      .value<QPixmap>()
                      .isNull();
    }
    QVERIFY2(shown <= mostShown, qPrintable(QString::number(shown)));
    // In the 2000 row at least one picture must show, so the limit cannot be met by showing none.
    QVERIFY(shown > 0 || mostShown == 0);
    // VmHWM is the high-water mark of the whole process, so it also covers every earlier test in
    // this run.
    const long peak = PeakMemoryMiB();
    qInfo("%s: %d shown, peak memory %ld MiB, a 20 ms timer at most %lld ms late",
          QTest::currentDataTag(), shown, peak, clock.WorstLateness());
    // All 32 pictures of the 2000 row decoded at once would be 32 × 16 MB = 512 MB, well above
    // this limit.
    QVERIFY2(peak < 300, qPrintable(QString::number(peak)));
}

QTEST_MAIN(NoticeWindowTest)
#include "NoticeWindowTest.moc"
