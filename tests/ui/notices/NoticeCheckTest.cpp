// The notice check against a notice server on 127.0.0.1 that the test starts.

#include "ui/notices/NoticeCheck.h"
#include "app/Gbk.h"
#include "notices/Http.h"
#include "support/NoticeSite.h"
#include "ui/notices/NoticeWindow.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kivola;
using kivola::test::NoticeSite;

namespace {

// The main window's part, played by a plain widget with a plain-text label.
class TestTarget final : public NoticeTarget {
public:
    TestTarget() : owner(std::make_unique<QWidget>()), line(new QLabel(owner.get())) {
        line->setTextFormat(Qt::PlainText);
        line->setText(QStringLiteral("kivola.example"));
    }
    void SetNoticeCaption(const QString& caption) override {
        // Counting lets tests require that one check sets the caption exactly once, and that a
        // refused nested check sets it not at all.
        ++captions;
        line->setText(caption);
    }
    QWidget* NoticeOwner() override { return owner.get(); }
    void HideSplash() override { ++splashHides; }
    // waits counts every turn of the wait loop; duringWait runs before the base class processes
    // events, so a test can re-enter CheckNotice while the first request is still out.
    void ProcessEvents() override {
        ++waits;
        if (duringWait) {
            duringWait();
        }
        NoticeTarget::ProcessEvents();
    }

    // owner is declared before line, so it is built first and can parent the label; deleting owner
    // through the unique_ptr also deletes the label.
    std::unique_ptr<QWidget> owner;
    QLabel* line;
    int captions = 0;
    int splashHides = 0;
    int waits = 0;
    std::function<void()> duringWait;
};

QByteArray Gbk(const char* utf8) {
    return QByteArray::fromStdString(gbk::FromUtf8(utf8));
}

} // namespace

class NoticeCheckTest : public QObject {
    Q_OBJECT
private slots:
    void captionAndWindow_data();
    void captionAndWindow();
    void theRequestIsTheUrlAlone();
    void markupInTheNoticeIsShownAsItStands();
    void labelTargetShowsPlainText();
    void labelTargetFitsTheLine_data();
    void labelTargetFitsTheLine();
    void noAnswerEmptiesTheLine();
    void eventsRunAndNothingStartsAnotherRequest();
    void ownerGoneMeanwhileOpensNoWindow();
    void oneWindowAtATime();
};

// The rows show the rules: the caption is the answer less its first four bytes, cut at a zero
// byte, whatever the status; a window opens when tcck appears anywhere before that cut, in any
// case, and not otherwise.
void NoticeCheckTest::captionAndWindow_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("notice");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("window");

    QTest::newRow("marker then line") << 200 << QByteArray("tcck") + Gbk("新课程上线了")
                                      << QStringLiteral("新课程上线了") << true;
    QTest::newRow("four other letters then line") << 200 << QByteArray("abcd") + Gbk("新课程上线了")
                                                  << QStringLiteral("新课程上线了") << false;
    QTest::newRow("marker in capitals") << 200 << QByteArray("TCCKhello") << "hello" << true;
    QTest::newRow("marker in mixed case") << 200 << QByteArray("tCcKhello") << "hello" << true;
    QTest::newRow("marker in the line")
        << 200 << QByteArray("abcdsee tcck here") << "see tcck here" << true;
    QTest::newRow("marker alone") << 200 << QByteArray("tcck") << "" << true;
    QTest::newRow("four other bytes") << 200 << QByteArray("abcd") << "" << false;
    QTest::newRow("three bytes") << 200 << QByteArray("abc") << "" << false;
    QTest::newRow("empty answer") << 200 << QByteArray() << "" << false;
    // The explicit length 13 keeps the bytes after the zero; "line" with no window shows that both
    // the caption and the marker search stop there.
    QTest::newRow("cut at a zero byte")
        << 200 << QByteArray("abcdline\0tcck", 13) << "line" << false;
    // A 404 body is still shown: "<h1>" is the four bytes dropped, leaving "Not Found</h1>".
    QTest::newRow("error page") << 404 << QByteArray("<h1>Not Found</h1>") << "Not Found</h1>"
                                << false;
    QTest::newRow("error page holding the marker")
        << 500 << QByteArray("<h1>TCCK broken</h1>") << "TCCK broken</h1>" << true;
}

void NoticeCheckTest::captionAndWindow() {
    QFETCH(int, status);
    QFETCH(QByteArray, notice);
    QFETCH(QString, caption);
    QFETCH(bool, window);

    NoticeSite site;
    site.Set("/tz.txt", {status, notice.toStdString()});
    // The page path is served too, so a window that opens has a page to load; rows without a
    // window must never ask for it.
    site.Set("/tz.htm", {200, "<p>page</p>"});
    TestTarget target;
    // QPointer turns null if the window is deleted, so the checks below never read a freed window.
    QPointer<NoticeWindow> opened = CheckNotice(target, site.Server());

    QCOMPARE(target.captions, 1);
    QCOMPARE(target.line->text(), caption);
    QCOMPARE(target.splashHides, 1);
    QCOMPARE(!opened.isNull(), window);
    QCOMPARE(site.Paths().at(0), std::string("/tz.txt"));
    if (!window) {
        QCOMPARE(site.Paths().size(), std::size_t(1));
        QVERIFY(target.owner->findChildren<NoticeWindow*>().isEmpty());
        return;
    }
    // Loaded hidden, a window of its own owned by the main window, not modal.
    QCOMPARE(opened->parentWidget(), target.owner.get());
    QVERIFY(opened->isWindow());
    QVERIFY(!opened->isModal());
    QVERIFY(!opened->isVisible());
    QVERIFY(opened->时钟_通知->isActive());
    QCOMPARE(opened->时钟_通知->interval(), 3000);
    // The window's 3000 ms timer is cut to 1 ms so QTRY sees the window show without a
    // three-second wait.
    opened->时钟_通知->setInterval(1);
    QTRY_VERIFY(opened->isVisible());
    QTRY_COMPARE(opened->State(), NoticeWindow::PageState::Shown);
    QVERIFY(opened->超文本浏览框1->toPlainText().contains(QStringLiteral("page")));
}

void NoticeCheckTest::theRequestIsTheUrlAlone() {
    NoticeSite site;
    site.Set("/tz.txt", {200, "abcdline"});
    TestTarget target;
    CheckNotice(target, site.Server());
    const std::vector<std::string> requests = site.Loopback().Requests();
    QCOMPARE(requests.size(), std::size_t(1));
    const std::string& request = requests[0];
    // rfind from position 0 is a prefix test: the request must begin with this request line.
    QVERIFY(request.rfind("GET /tz.txt HTTP/1.1\r\n", 0) == 0);
    QVERIFY(request.find("\r\nReferer: " + site.Url("/tz.txt") + "\r\n") != std::string::npos);
    QVERIFY(request.find("\r\nAccept-Language: zh-cn\r\n") != std::string::npos);
    QVERIFY(request.find("Cookie") == std::string::npos);
    // The size guard keeps substr's start inside the string for a request shorter than four bytes.
    QVERIFY(request.size() >= 4 && request.substr(request.size() - 4) == "\r\n\r\n"); // no body
}

// A notice line that looks like markup shows its characters and loads nothing.
void NoticeCheckTest::markupInTheNoticeIsShownAsItStands() {
    NoticeSite site;
    // The picture points at the test's own server, so a label that rendered the markup would
    // request /x.png there, and Paths below would show it.
    const std::string line = "<img src=\"" + site.Url("/x.png") +
                             "\"><font color=red>红</font><a href=\"http://x.invalid/\">a</a>";
    site.Set("/tz.txt", {200, "abcd" + gbk::FromUtf8(line)});
    TestTarget target;
    target.owner->show();
    QVERIFY(CheckNotice(target, site.Server()) == nullptr);
    QCOMPARE(target.line->text(), QString::fromStdString(line));
    QCOMPARE(target.line->textFormat(), Qt::PlainText);
    QTest::qWait(50); // a painted label would have asked for the picture by now
    QCOMPARE(site.Paths(), std::vector<std::string>{"/tz.txt"});
}

// The ready-made target turns a label of any format into a plain-text one.
void NoticeCheckTest::labelTargetShowsPlainText() {
    NoticeSite site;
    site.Set("/tz.txt", {200, "tcck<b>bold</b>"});
    QWidget owner;
    auto* line = new QLabel(QStringLiteral("kivola.example"), &owner);
    line->setTextFormat(Qt::RichText);
    int hides = 0;
    // The callback stands in for hiding the splash; hides counts its calls.
    LabelNoticeTarget target(line, &owner, [&] { ++hides; });
    QPointer<NoticeWindow> opened = CheckNotice(target, site.Server());
    QCOMPARE(line->textFormat(), Qt::PlainText);
    // The four bytes dropped are the marker; the tags stay as text.
    QCOMPARE(line->text(), QStringLiteral("<b>bold</b>"));
    QCOMPARE(hides, 1);
    QVERIFY(opened);
    QCOMPARE(opened->parentWidget(), &owner);
}

// The notice line is 448 pixels wide: a line that fits shows whole; a wider one shows its
// start and ends in an ellipsis.
void NoticeCheckTest::labelTargetFitsTheLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("whole");

    QTest::newRow("short") << QStringLiteral("新课程上线了") << true;
    // Nine times six characters plus one gives 55 characters.
    QTest::newRow("55 characters")
        << QStringLiteral("小朋友们好，").repeated(9) + QStringLiteral("学") << false;
    QTest::newRow("300 letters") << QString(300, QLatin1Char('w')) << false;
}

void NoticeCheckTest::labelTargetFitsTheLine() {
    QFETCH(QString, line);
    QFETCH(bool, whole);
    NoticeSite site;
    // The answer ends in CR LF; the whole row expects exactly line, so the line break never
    // reaches the label.
    site.Set("/tz.txt", {200, "abcd" + gbk::FromUtf8(line.toStdString()) + "\r\n"});
    QWidget owner;
    auto* label = new QLabel(&owner);
    label->setGeometry(128, 16, 448, 16);
    label->setAlignment(Qt::AlignCenter);
    LabelNoticeTarget target(label, &owner, {});
    CheckNotice(target, site.Server());
    const QString shown = label->text();
    QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= 448);
    if (whole) {
        QCOMPARE(shown, line);
        return;
    }
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    // More than ten characters means the cut keeps a real start of the line, not little beyond the
    // ellipsis.
    QVERIFY(shown.size() > 10);
    // Without the ellipsis, what is left is a prefix of line, so the text is cut at its end only.
    QVERIFY(line.startsWith(shown.chopped(1)));
}

void NoticeCheckTest::noAnswerEmptiesTheLine() {
    std::string host;
    {
        // The site lives only in this block; its host is kept, but its server is gone by the time
        // of the check.
        NoticeSite gone;
        host = gone.Host();
    }
    TestTarget target;
    // With no server there is no window, yet the caption is still set, to empty, once, and the
    // splash is still hidden once.
    QVERIFY(CheckNotice(target, NoticeServerAt(host)) == nullptr);
    QCOMPARE(target.line->text(), QString());
    QCOMPARE(target.captions, 1);
    QCOMPARE(target.splashHides, 1);
    QVERIFY(target.owner->findChildren<NoticeWindow*>().isEmpty());
}

// While the text is on its way, timers tick; a handler that runs meanwhile starts no
// second request, neither through the check nor through the routine itself.
void NoticeCheckTest::eventsRunAndNothingStartsAnotherRequest() {
    NoticeSite site;
    // The third field delays the answer, so the wait loop turns many times while the 10 ms timer
    // below keeps ticking.
    site.Set("/tz.txt", {200, "abcdlate", 300});
    TestTarget target;
    int ticks = 0;
    QTimer splashClock;
    splashClock.setInterval(10);
    QObject::connect(&splashClock, &QTimer::timeout, [&] { ++ticks; });
    splashClock.start();
    bool nestedTried = false;
    // A non-null value that is never dereferenced: if the nested call did not run, nullptr could
    // not be seen below.
    NoticeWindow* nestedWindow = reinterpret_cast<NoticeWindow*>(1);
    std::string nestedFetch = "unset";
    target.duringWait = [&] {
        // Only the first turn tries; without the flag, every later wait would start another nested
        // check.
        if (!nestedTried) {
            nestedTried = true;
            TestTarget other;
            // A second target keeps the nested check's effects apart from the outer one's;
            // captions 0 shows it did nothing at all.
            nestedWindow = CheckNotice(other, site.Server());
            QCOMPARE(other.captions, 0);
            // FetchUrl called directly also gives an empty string while the outer request is out.
            nestedFetch = FetchUrl(site.Url("/tz.txt"));
        }
    };
    CheckNotice(target, site.Server());
    QCOMPARE(target.line->text(), QStringLiteral("late"));
    QVERIFY(ticks > 0);
    QVERIFY(target.waits > 1);
    QVERIFY(nestedTried);
    QVERIFY(nestedWindow == nullptr);
    QCOMPARE(nestedFetch, std::string());
    QCOMPARE(site.Paths(), std::vector<std::string>{"/tz.txt"});
}

// The main window may go while the text is on its way: nothing is touched and no window
// opens without its owner.
void NoticeCheckTest::ownerGoneMeanwhileOpensNoWindow() {
    NoticeSite site;
    // A delayed answer, so the timer below can delete the owner and its label while the check
    // still waits.
    site.Set("/tz.txt", {200, "tcckline", 200});
    auto* owner = new QWidget;
    auto* line = new QLabel(owner);
    LabelNoticeTarget target(line, owner, {});
    // owner is allocated with new so that this timer can delete it; nothing else frees it.
    QTimer::singleShot(20, owner, [owner] { delete owner; });
    QVERIFY(CheckNotice(target, site.Server()) == nullptr);
    QCOMPARE(site.Paths(), std::vector<std::string>{"/tz.txt"});
}

// A notice window is loaded at most once while one exists.
void NoticeCheckTest::oneWindowAtATime() {
    NoticeSite site;
    site.Set("/tz.txt", {200, "tcckline"});
    TestTarget target;
    QPointer<NoticeWindow> first = CheckNotice(target, site.Server());
    QVERIFY(first);
    // A second check while the first window lives opens none, though it still sets the caption to
    // line.
    QVERIFY(CheckNotice(target, site.Server()) == nullptr);
    QCOMPARE(target.owner->findChildren<NoticeWindow*>().size(), 1);
    QCOMPARE(target.line->text(), QStringLiteral("line"));
    // Deleting the window nulls first; from then on, a check may open a window again.
    delete first.data();
    QVERIFY(CheckNotice(target, site.Server()) != nullptr);
}

QTEST_MAIN(NoticeCheckTest)
#include "NoticeCheckTest.moc"
