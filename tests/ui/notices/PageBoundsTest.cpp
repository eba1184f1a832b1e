// What a notice page and its pictures may cost before the view gets them.

#include "ui/notices/PageBounds.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <functional>

using namespace kivola;

namespace {

// Builds depth copies of open, then inner, then depth copies of close, so depth 2 gives open open
// inner close close with every tag balanced.
QString Nested(const QString& open, const QString& close, int depth, const QString& inner) {
    return open.repeated(depth) + inner + close.repeated(depth);
}

// Wraps "x" in depth one-cell tables nested inside each other; Tables(4) holds four tables, four
// rows and four cells, one inside the next.
QString Tables(int depth) {
    return Nested(QStringLiteral("<table><tr><td>"), QStringLiteral("</td></tr></table>"), depth,
                  QStringLiteral("x"));
}

// Encodes a red image of the given pixel size as PNG bytes in memory, so the decoder sees real
// image data; a Mono format keeps the file small while the pixel count stays large.
std::string Png(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

class PageBoundsTest : public QObject {
    Q_OBJECT
private slots:
    void pages_data();
    void pages();
    void onePictureBounded_data();
    void onePictureBounded();
    void allPicturesShareTheBudget();
};

// Each row pairs a page with whether PageRefusal must refuse it; the rows sit on either side of
// each bound. Nesting passes at 4 and is refused at 5, also when the tags never close or are in
// capitals, while 50 tables side by side pass, so only depth counts here.
void PageBoundsTest::pages_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("refused");

    const QString row = QStringLiteral("<tr><td>a</td><td>b</td></tr>");
    QTest::newRow("a plain notice")
        << QStringLiteral(
               "<html><head><title>通知</title></head><body><h3>通知</h3><p>周末来学第十课。</p>"
               "<img src=\"pic.png\"></body></html>")
        << false;
    QTest::newRow("tables 4 deep") << Tables(4) << false;
    QTest::newRow("tables 5 deep") << Tables(5) << true;
    QTest::newRow("tables 100 deep") << Tables(100) << true;
    QTest::newRow("tables never closed")
        << QStringLiteral("<table><tr><td>").repeated(5) + QStringLiteral("x") << true;
    QTest::newRow("tables in capitals") << Tables(5).toUpper() << true;
    QTest::newRow("tables one after another")
        << (QStringLiteral("<table>") + row + QStringLiteral("</table>")).repeated(50) << false;
    // Tables inside an HTML comment do not count as nesting, even 20 deep.
    QTest::newRow("tables in a comment")
        << QStringLiteral("<!--") + Tables(20) + QStringLiteral("--><p>x</p>") << false;
    // 64 rows of two cells give 128 cells and pass; 129 rows give 258 cells and are refused.
    QTest::newRow("a table of 128 cells")
        << QStringLiteral("<table>") + row.repeated(64) + QStringLiteral("</table>") << false;
    QTest::newRow("a table of 258 cells")
        << QStringLiteral("<table>") + row.repeated(129) + QStringLiteral("</table>") << true;
    // A huge colspan is refused; 200 passes even with the attribute in capitals and its value
    // unquoted.
    QTest::newRow("a cell spanning 100000 columns")
        << QStringLiteral("<table><tr><td colspan=\"100000\">x</td></tr></table>") << true;
    QTest::newRow("a cell spanning 200 columns")
        << QStringLiteral("<table><tr><td COLSPAN=200>x</td></tr></table>") << false;
    // Each table level doubles what its cells cost: 2 + 4x2 + 8x4 + 16x8 = 170.
    QTest::newRow("two cells a level, 4 deep") << [] {
        // The lambda captures its own std::function by reference so it can recurse; wide(4) nests
        // four tables whose rows each hold two copies of the level below.
        std::function<QString(int)> wide = [&wide](int depth) -> QString {
            if (depth == 0) {
                return QStringLiteral("x");
            }
            const QString cell = QStringLiteral("<td>") + wide(depth - 1) + QStringLiteral("</td>");
            return QStringLiteral("<table><tr>") + cell + cell + QStringLiteral("</tr></table>");
        };
        return wide(4);
    }() << false;
    // Each "<b>x</b>" is one element: 2000 pass, 2001 are refused.
    QTest::newRow("2000 elements") << QStringLiteral("<b>x</b>").repeated(2000) << false;
    QTest::newRow("2001 elements") << QStringLiteral("<b>x</b>").repeated(2001) << true;
    // 64 * 1024 = 65536 characters pass; 65537 are refused.
    QTest::newRow("64 KiB of text") << QString(64 * 1024, QLatin1Char('x')) << false;
    QTest::newRow("more than 64 KiB of text") << QString(64 * 1024 + 1, QLatin1Char('x')) << true;
    // A '<' that opens no tag is text, not markup, and must not be refused.
    QTest::newRow("a lone angle bracket") << QStringLiteral("1 < 2 <") << false;
}

void PageBoundsTest::pages() {
    QFETCH(QString, html);
    QFETCH(bool, refused);
    // PageRefusal returns an empty string to accept and a reason to refuse; the check passes when
    // emptiness and refused differ, and on failure prints the reason or "accepted".
    const QString why = PageRefusal(html);
    QVERIFY2(why.isEmpty() != refused,
             qPrintable(why.isEmpty() ? QStringLiteral("accepted") : why));
}

void PageBoundsTest::onePictureBounded_data() {
    QTest::addColumn<QByteArray>("bytes");
    // An empty QSize marks a row whose bytes must decode to a null image.
    QTest::addColumn<QSize>("decoded"); // empty: refused

    QTest::newRow("small") << QByteArray::fromStdString(Png(40, 30)) << QSize(40, 30);
    // Under a default budget 2048x2048 decodes, while one more row at 2048x2049 is refused.
    QTest::newRow("at the bound") << QByteArray::fromStdString(Png(2048, 2048))
                                  << QSize(2048, 2048);
    QTest::newRow("one row more") << QByteArray::fromStdString(Png(2048, 2049)) << QSize();
    // 5500x5500 is 30,250,000 pixels in a small Mono file, so the refusal must come from the pixel
    // count, not the file size.
    QTest::newRow("5500x5500") << QByteArray::fromStdString(Png(5500, 5500, QImage::Format_Mono))
                               << QSize();
    // Bytes that are not an image, and a PNG cut to its first 60 bytes, both give a null image.
    QTest::newRow("no picture") << QByteArray("<html>") << QSize();
    QTest::newRow("cut short") << QByteArray::fromStdString(Png(40, 30)).left(60) << QSize();
}

void PageBoundsTest::onePictureBounded() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, decoded);
    PictureBudget budget;
    const QImage image = DecodeBoundedPicture(bytes.toStdString(), budget);
    QCOMPARE(image.isNull(), decoded.isEmpty());
    if (!image.isNull()) {
        QCOMPARE(image.size(), decoded);
    }
    // Only what was decoded counts against the page.
    QCOMPARE(budget.usedBytes.load(), image.isNull() ? 0 : std::int64_t(image.sizeInBytes()));
}

// The page's pictures together stay within their budget: the first fill it, the rest give
// nothing, and one that failed gives its share back.
void PageBoundsTest::allPicturesShareTheBudget() {
    // Each picture may have up to 2048 * 2048 pixels and all of them together 12,000,000 bytes; a
    // 1000x1000 RGB32 image takes 4,000,000, so exactly three fit and the fourth is refused.
    PictureBudget budget(PictureBounds{2048 * 2048, 3 * 1000 * 1000 * 4});
    const std::string million = Png(1000, 1000);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!DecodeBoundedPicture(million, budget).isNull());
    }
    QVERIFY(DecodeBoundedPicture(million, budget).isNull());
    // The refused fourth picture added nothing: the total stays at 3 x 4,000,000.
    QCOMPARE(budget.usedBytes.load(), std::int64_t(3 * 1000 * 1000 * 4));

    PictureBudget other(PictureBounds{2048 * 2048, 1000 * 1000 * 4});
    // A PNG cut to 200 bytes fails, and usedBytes returning to 0 is what lets a full
    // 4,000,000-byte picture still fit this one-picture budget.
    QVERIFY(DecodeBoundedPicture(Png(1000, 1000).substr(0, 200), other).isNull());
    QCOMPARE(other.usedBytes.load(), std::int64_t(0));
    QVERIFY(!DecodeBoundedPicture(million, other).isNull());
}

QTEST_MAIN(PageBoundsTest)
#include "PageBoundsTest.moc"
