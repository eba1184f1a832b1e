/*
 * A Qt Test suite for AboutWindow and its free helpers ShapeRegion and ShowAboutWindow. Before
 * each test, init builds and shows a fresh window and waits until it is exposed, and cleanup
 * destroys it. The tests check four things: that only pure white pixels fall outside a shape, that
 * the applied mask decides where a double-click closes the window, that the picture button accepts
 * the dialog while keys and close requests are ignored, and that ShowAboutWindow runs modal,
 * centred and without a parent. A message handler, installed for the whole run, silences the
 * offscreen platform's mask warnings.
 */
#include "ui/secondary/AboutWindow.h"
#include "ui/main/PictureButton.h"

#include "assets/Assets.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kivola;

namespace {
// A scroll as an ellipse and the character over the button's place, on white.
QImage FixtureShape() {
    // The image is 270 by 310, the window size checked below. The rectangle matches the picture
    // button's geometry, so all four corners stay white: the ellipse spans x 20 to 260, and the
    // rectangle begins at x 2.
    QImage image(270, 310, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRect(20, 10, 240, 250));
    painter.drawRect(QRect(2, 165, 105, 144));
    return image;
}

// Saved by initTestCase and restored by cleanupTestCase; DropMaskWarnings forwards every other
// message through it.
QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform cannot clip a window to its mask and says so each time; the widget's
// own mask is what these tests look at.
void DropMaskWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Matches by substring, so any other warning still reaches the previous handler.
    if (text.contains(QLatin1String("does not support setting window masks"))) {
        return;
    }
    g_previousHandler(type, context, text);
}
} // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(DropMaskWarnings); }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    // The wait for exposure lets the mask and mouse events act on a mapped window.
    void init() {
        m_window = std::make_unique<AboutWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void whiteIsOutsideTheShape() {
        // A pixel counts as outside only when all three channels are 255. A single channel at 254
        // keeps it inside, and a null image yields an empty region.
        QImage image(4, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(255, 255, 255));
        image.setPixel(1, 0, qRgb(254, 255, 255));
        image.setPixel(2, 0, qRgb(255, 255, 254));
        image.setPixel(3, 0, qRgb(0, 0, 0));
        const QRegion region = ShapeRegion(image);
        QVERIFY(!region.contains(QPoint(0, 0)));
        QVERIFY(region.contains(QPoint(1, 0)));
        QVERIFY(region.contains(QPoint(2, 0)));
        QVERIFY(region.contains(QPoint(3, 0)));
        QVERIFY(ShapeRegion(QImage()).isEmpty());
    }

    // Each row gives a point and whether it lies inside the fixture mask. For example, (120, 85)
    // sits 20 left of and 50 above the ellipse centre (140, 135), well within radii 120 and 125.
    // The unshaped row has no mask, so even a corner closes the window.
    void doubleClick_data() {
        QTest::addColumn<bool>("shaped");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("closes");
        QTest::newRow("top-left corner") << true << QPoint(1, 1) << false;
        QTest::newRow("top-right corner") << true << QPoint(268, 2) << false;
        QTest::newRow("bottom-left corner") << true << QPoint(0, 309) << false;
        QTest::newRow("bottom-right corner") << true << QPoint(268, 308) << false;
        QTest::newRow("middle of the scroll") << true << QPoint(135, 130) << true;
        QTest::newRow("on the name label") << true << QPoint(120, 85) << true;
        QTest::newRow("unshaped: corner") << false << QPoint(1, 1) << true;
    }
    void doubleClick() {
        QFETCH(bool, shaped);
        QFETCH(QPoint, point);
        QFETCH(bool, closes);
        // A null image clears the mask.
        m_window->ApplyShape(shaped ? FixtureShape() : QImage());
        if (shaped) {
            // The mask is checked first, so a failure points at the shape rather than at the click
            // handling.
            QCOMPARE(m_window->mask().contains(point), closes);
        } else {
            QVERIFY(m_window->mask().isEmpty());
        }
        QTest::mouseDClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(m_window->isVisible(), !closes);
    }

    void pictureButtonCloses() {
        auto* button = m_window->findChild<PictureButton*>(QStringLiteral("图形按钮关于"));
        QVERIFY(button);
        QCOMPARE(button->geometry(), QRect(2, 165, 105, 144));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        // The button ends the dialog as Accepted, not Rejected.
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
    }

    void namesTheProgramsLicence() {
        auto* licence = m_window->findChild<QLabel*>(QStringLiteral("licenceLabel"));
        QVERIFY(licence);
        QVERIFY(licence->text().contains(QStringLiteral("GPL-3.0 或更高版本")));
        QVERIFY(QRect(0, 0, 270, 310).contains(licence->geometry()));
        QVERIFY(!licence->geometry().intersects(QRect(2, 165, 105, 144)));
    }

    // The shared support code supplies the key and modifier columns as ints.
    void keysAndCloseRequestsChangeNothing_data() { test::AddClosingKeyRows(); }
    void keysAndCloseRequestsChangeNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTest::keyClick(m_window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(m_window->isVisible());
        // What the window manager sends for Alt+F4 or its close button.
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
    }

    void showAboutWindowIsModalCentredAndOwnerless() {
        // Drops the per-test window so that activeModalWidget can only find the one
        // ShowAboutWindow creates.
        m_window.reset();
        bool seen = false;
        // The test relies on ShowAboutWindow blocking in a modal loop, so this zero-delay timer
        // fires while the window is open.
        QTimer::singleShot(0, [&seen] {
            auto* window = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
            // If no window is found, seen stays false and the check after the call fails.
            if (window == nullptr) {
                return;
            }
            seen = true;
            QCOMPARE(window->parentWidget(), nullptr);
            QCOMPARE(window->windowTitle(), QStringLiteral("关于 Kivola V1.0"));
            QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(window->size(), QSize(270, 310));
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            QCOMPARE(window->geometry().center(), screen.center());
            // Escape must leave the window open; clicking the button is what ends the modal loop.
            QTest::keyClick(window, Qt::Key_Escape);
            QVERIFY(window->isVisible());
            QTest::mouseClick(window->findChild<PictureButton*>(QStringLiteral("图形按钮关于")),
                              Qt::LeftButton);
        });
        ShowAboutWindow();
        QVERIFY(seen);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // With the program's own art in place, the outline follows its shape picture.
    void realShapePicture() {
        const QImage shape = AssetPixmap(QStringLiteral("about_shape")).toImage();
        if (shape.isNull()) {
            QSKIP("no shape picture compiled in");
        }
        const QRegion mask = m_window->mask();
        // Samples every seventh pixel in both directions against the window's own mask, which the
        // constructor is expected to have built from this picture.
        for (int y = 0; y < shape.height(); y += 7) {
            for (int x = 0; x < shape.width(); x += 7) {
                // Masking with 0xFFFFFF drops the alpha byte, so only the colour decides
                // whiteness.
                const bool white = (shape.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
                QCOMPARE(mask.contains(QPoint(x, y)), !white);
            }
        }
    }

private:
    std::unique_ptr<AboutWindow> m_window;
};

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
