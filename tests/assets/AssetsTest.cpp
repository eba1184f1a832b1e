/*
 * Checks the program's built-in pictures, cursors, icon and sounds against what its windows expect
 * of them. A catalogue of every picture name, with its layout size, drives a per-picture size and
 * content check and a comparison with AssetNames, while a list of near-miss names must each give a
 * null pixmap. Other slots compare pictures with one another or with the canvas: button states
 * must differ, normal buttons must be cut from the scene beneath them, and transparency must lie
 * where the layout needs it. The sound slot reads each WAV file's 44-byte header field by field
 * and then scans the samples.
 */
#include "assets/Assets.h"
#include "assets/Pictures.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

using namespace kivola;

// Qt Test runs each private slot as a test; a slot ending in _data supplies rows to the slot of
// the same name, which reads them with QFETCH.
class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    void pictureHasItsDesignSize_data();
    void pictureHasItsDesignSize();
    void catalogueCoversEveryName();
    void unknownNamesGiveNothing_data();
    void unknownNamesGiveNothing();
    void buttonStatesDiffer_data();
    void buttonStatesDiffer();
    void normalButtonsContinueTheCanvas();
    void aboutShapeIsWhiteOutsideOnly();
    void ballsAndPlaquesAreClearOutside();
    void smallPiecesAreClearWhereTheyShould_data();
    void smallPiecesAreClearWhereTheyShould();
    void sliderGrooveRepeatsAcross();
    void tipIconsFillTheirCells();
    void colourCaptionsLieAbovePickers_data();
    void colourCaptionsLieAbovePickers();
    void nameBoxPlaceIsTheSlate();
    void nameOkContinuesTheBackground();
    void cursorHasItsHotSpot_data();
    void cursorHasItsHotSpot();
    void iconHasBothSizes();
    void splashIsThePaintedPicture();
    void soundHasItsFormat_data();
    void soundHasItsFormat();
};

namespace {

// A picture name paired with the size its window lays it out at.
struct Sized {
    QString name;
    QSize size;
};

// Every picture the program asks for, with the size its window lays it out at.
QList<Sized> Catalogue() {
    // Twenty single pictures come first. The loops below add the state variants, for 109 names in
    // all.
    QList<Sized> list = {{"splash", {400, 300}},
                         {"tile", {30, 30}},
                         {"canvas", {800, 600}},
                         {"panel_function", {112, 600}},
                         {"panel_lesson", {112, 600}},
                         {"about_background", {270, 310}},
                         {"about_shape", {270, 310}},
                         {"exit_background", {400, 300}},
                         {"pinyin_hover_shown", {128, 56}},
                         {"pinyin_hover_hidden", {128, 56}},
                         {"colour_background", {300, 226}},
                         {"font_background", {539, 369}},
                         {"speech_background", {359, 500}},
                         {"slider_groove", {8, 13}},
                         {"name_background", {411, 200}},
                         {"editor_background", {359, 500}},
                         {"tip_icons", {128, 384}},
                         {"loudspeaker", {84, 84}},
                         {"try_again", {320, 150}},
                         {"review_none", {320, 220}}};
    // Balls, lessons, the seven large buttons and the slider handle each come in all four states.
    // Minimise, the about button and name_ok have no disabled state, and the exit buttons have
    // only normal and hover.
    const QStringList states = {"normal", "hover", "pressed", "disabled"};
    for (const QString& s : states)
        list.append({"ball_" + s, {60, 60}});
    for (int k = 1; k <= 10; ++k)
        for (const QString& s : states)
            list.append({QStringLiteral("lesson_%1_%2").arg(k).arg(s), {90, 40}});
    const QList<Sized> buttons = {
        {"help", {136, 96}},     {"about", {136, 96}}, {"test", {80, 112}},   {"pinyin", {128, 56}},
        {"relearn", {136, 104}}, {"leave", {96, 112}}, {"review", {104, 104}}};
    for (const Sized& b : buttons)
        for (const QString& s : states)
            list.append({b.name + "_" + s, b.size});
    for (const char* s : {"normal", "hover", "pressed"}) {
        list.append({QStringLiteral("minimise_") + QLatin1String(s), {16, 16}});
        list.append({QStringLiteral("about_button_") + QLatin1String(s), {105, 144}});
    }
    for (const char* s : {"exit_yes_normal", "exit_yes_hover", "exit_no_normal", "exit_no_hover"})
        list.append({QLatin1String(s), {60, 60}});
    for (const QString& s : states)
        list.append({"slider_handle_" + s, {13, 13}});
    for (const char* s : {"normal", "hover", "pressed"})
        list.append({QStringLiteral("name_ok_") + QLatin1String(s), {184, 46}});
    return list;
}

// Pixels of img inside r whose colour is within tolerance of colour (alpha ignored).
int CountNear(const QImage& img, const QRect& r, const QColor& colour, int tolerance) {
    int n = 0;
    // QRect's right() and bottom() are inclusive (left + width - 1), so the loops visit exactly
    // width*height pixels. For example, QRect(130, 82, 150, 35) visits 5250 pixels.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// Any alpha above zero counts, so partly clear edge pixels count as opaque.
int CountOpaque(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qAlpha(img.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

// Alpha is ignored, so a fully clear white pixel still counts as white.
bool IsWhite(QRgb c) {
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}

// WAV header fields are little-endian, so the bytes at offset at are read in that order whatever
// the host's order is.
quint32 U32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(b.constData() + at));
}
quint16 U16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(b.constData() + at));
}

} // namespace

void AssetsTest::pictureHasItsDesignSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const Sized& s : Catalogue())
        QTest::newRow(qPrintable(s.name)) << s.name << s.size;
}

// Each catalogue row must load, have exactly its layout size and, apart from about_shape, hold at
// least 8 distinct colours.
void AssetsTest::pictureHasItsDesignSize() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QPixmap pm = AssetPixmap(name);
    QVERIFY(!pm.isNull());
    QCOMPARE(pm.size(), size);
    // A picture that came out as one flat colour was not drawn at all. (The about shape is
    // black and white by design.)
    if (name == QLatin1String("about_shape"))
        return;
    const QImage img = pm.toImage();
    QSet<QRgb> colours;
    // Small pieces are looked at pixel by pixel.
    const int step = std::min(img.width(), img.height()) < 32 ? 1 : 3;
    for (int y = 0; y < img.height() && colours.size() < 8; y += step)
        for (int x = 0; x < img.width() && colours.size() < 8; x += step)
            colours.insert(img.pixel(x, y));
    QVERIFY2(colours.size() >= 8, qPrintable(name));
}

// Both lists are sorted, so their order does not matter. A name listed twice, or missing, still
// shows as a difference.
void AssetsTest::catalogueCoversEveryName() {
    QStringList expected;
    for (const Sized& s : Catalogue())
        expected << s.name;
    QStringList listed = AssetNames();
    expected.sort();
    listed.sort();
    QCOMPARE(listed, expected);
}

void AssetsTest::unknownNamesGiveNothing_data() {
    QTest::addColumn<QString>("name");
    // The near misses cover wrong case, lesson numbers outside 1 to 10, zero padding, states a
    // piece lacks, empty parts, a trailing space and a path component. The empty name cannot be a
    // row title, so its row is called "empty".
    for (const char* n : {"",
                          "Splash",
                          "lesson_0_normal",
                          "lesson_11_normal",
                          "lesson_01_normal",
                          "lesson_3_glow",
                          "minimise_disabled",
                          "ball_",
                          "help_",
                          "_normal",
                          "exit_yes_pressed",
                          "about_button_disabled",
                          "pinyin_hover_other",
                          "canvas ",
                          "../canvas",
                          "slider_handle_",
                          "slider_handle_glow",
                          "name_ok_disabled",
                          "tip_icon",
                          "colour",
                          "font_background_normal"})
        QTest::newRow(n[0] ? n : "empty") << QString::fromUtf8(n);
}

void AssetsTest::unknownNamesGiveNothing() {
    QFETCH(QString, name);
    QVERIFY(AssetPixmap(name).isNull());
}

// Each row names two pictures that must not be pixel-for-pixel equal.
void AssetsTest::buttonStatesDiffer_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("help hover") << "help_normal"
                                << "help_hover";
    QTest::newRow("help pressed") << "help_normal"
                                  << "help_pressed";
    QTest::newRow("help disabled") << "help_normal"
                                   << "help_disabled";
    QTest::newRow("review hover") << "review_normal"
                                  << "review_hover";
    QTest::newRow("pinyin shown/hidden") << "pinyin_hover_shown"
                                         << "pinyin_hover_hidden";
    QTest::newRow("pinyin hover/shown") << "pinyin_hover"
                                        << "pinyin_hover_shown";
    QTest::newRow("minimise hover") << "minimise_normal"
                                    << "minimise_hover";
    QTest::newRow("ball hover") << "ball_normal"
                                << "ball_hover";
    QTest::newRow("ball pressed") << "ball_normal"
                                  << "ball_pressed";
    QTest::newRow("ball disabled") << "ball_normal"
                                   << "ball_disabled";
    QTest::newRow("lesson titles") << "lesson_1_normal"
                                   << "lesson_2_normal";
    QTest::newRow("lesson hover") << "lesson_4_normal"
                                  << "lesson_4_hover";
    QTest::newRow("lesson disabled") << "lesson_4_normal"
                                     << "lesson_4_disabled";
    QTest::newRow("about outfit") << "about_button_normal"
                                  << "about_button_hover";
    QTest::newRow("about outfit 2") << "about_button_hover"
                                    << "about_button_pressed";
    QTest::newRow("yes hover") << "exit_yes_normal"
                               << "exit_yes_hover";
    QTest::newRow("yes/no") << "exit_yes_normal"
                            << "exit_no_normal";
    QTest::newRow("slider hover") << "slider_handle_normal"
                                  << "slider_handle_hover";
    QTest::newRow("slider pressed") << "slider_handle_normal"
                                    << "slider_handle_pressed";
    QTest::newRow("slider disabled") << "slider_handle_normal"
                                     << "slider_handle_disabled";
    QTest::newRow("name ok hover") << "name_ok_normal"
                                   << "name_ok_hover";
    QTest::newRow("name ok pressed") << "name_ok_normal"
                                     << "name_ok_pressed";
}

void AssetsTest::buttonStatesDiffer() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    // QImage's != compares the pixels, so two pictures drawn identically under different names
    // fail.
    QVERIFY(AssetPixmap(a).toImage() != AssetPixmap(b).toImage());
}

void AssetsTest::normalButtonsContinueTheCanvas() {
    // Each large button's normal picture is the canvas under it, so the scene has no seams.
    const QImage canvas = AssetPixmap("canvas").toImage().convertToFormat(QImage::Format_RGB32);
    // Each rectangle is x, y, width and height on the 800x600 canvas, with each button's size
    // taken from the catalogue. For example, test at (720, 488) spans 80x112 and ends exactly at
    // the canvas corner (800, 600).
    const QList<QPair<QString, QRect>> places = {
        {"help", {0, 0, 136, 96}},         {"about", {664, 0, 136, 96}},
        {"test", {720, 488, 80, 112}},     {"pinyin", {446, 536, 128, 56}},
        {"relearn", {200, 496, 136, 104}}, {"leave", {0, 488, 96, 112}}};
    for (const auto& [name, rect] : places) {
        // Both sides are converted to RGB32 first, so a difference in alpha channel or format
        // alone does not make equal pixels compare unequal.
        const QImage normal =
            AssetPixmap(name + "_normal").toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(normal == canvas.copy(rect), qPrintable(name));
    }
    // The minimise button sits over the about button's corner: its rim matches the canvas.
    const QImage minimise =
        AssetPixmap("minimise_normal").toImage().convertToFormat(QImage::Format_RGB32);
    // The about button starts at (664, 0), so the minimise button's top-left pixel must match the
    // canvas two rows lower, at (664, 2).
    QCOMPARE(minimise.pixel(0, 0), canvas.pixel(664, 2));
    // Today's review lies on the meadow with its calendar, which the canvas itself lacks: where
    // a parent takes the button away, the plain meadow shows.
    const QImage review =
        AssetPixmap("review_normal").toImage().convertToFormat(QImage::Format_RGB32);
    // The review picture must differ from the canvas beneath it as a whole. Its left-top pixel and
    // its pixel (103, 10) still match the canvas at (340, 496) and (443, 506), because its edges
    // are meadow.
    QVERIFY(review != canvas.copy(340, 496, 104, 104));
    QCOMPARE(review.pixel(0, 0), canvas.pixel(340, 496));
    QCOMPARE(review.pixel(103, 10), canvas.pixel(443, 506));
}

void AssetsTest::aboutShapeIsWhiteOutsideOnly() {
    const QImage shape = AssetPixmap("about_shape").toImage();
    const QImage back = AssetPixmap("about_background").toImage();
    // These are the four corners of the 270x310 picture, and they must be white in both the shape
    // and the background.
    for (const QPoint& corner : {QPoint(0, 0), QPoint(269, 0), QPoint(0, 309), QPoint(269, 309)}) {
        QVERIFY(IsWhite(shape.pixel(corner)));
        QVERIFY(IsWhite(back.pixel(corner)));
    }
    // The scroll's middle, the name's place and the explorer are inside.
    for (const QPoint& inside : {QPoint(135, 150), QPoint(150, 88), QPoint(48, 240)})
        QVERIFY(!IsWhite(shape.pixel(inside)));
    // The scroll must cover more than half of the 83700 pixels, that is more than 41850.
    int insideCount = 0;
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x) {
            const bool outside = IsWhite(shape.pixel(x, y));
            // The background agrees: white exactly where the shape is white.
            if (outside != IsWhite(back.pixel(x, y)))
                QFAIL(qPrintable(
                    QStringLiteral("background and shape differ at %1,%2").arg(x).arg(y)));
            if (!outside) {
                ++insideCount;
                // Inside pixels have red 0, in keeping with the black-and-white shape.
                QCOMPARE(qRed(shape.pixel(x, y)), 0);
            }
        }
    // The scroll fills most of the window.
    QVERIFY(insideCount > 270 * 310 / 2);
    // The explorer button lies over the background's own explorer, inside the shape.
    const QImage button = AssetPixmap("about_button_normal").toImage();
    // The 105x144 button is taken from the background at (2, 165), so it reaches row 308, one row
    // above the bottom edge.
    QCOMPARE(button.convertToFormat(QImage::Format_RGB32),
             back.copy(2, 165, 105, 144).convertToFormat(QImage::Format_RGB32));
}

void AssetsTest::ballsAndPlaquesAreClearOutside() {
    for (const QString& name :
         {QStringLiteral("ball_normal"), QStringLiteral("ball_disabled"),
          QStringLiteral("lesson_1_normal"), QStringLiteral("lesson_10_hover"),
          QStringLiteral("lesson_7_pressed"), QStringLiteral("lesson_5_disabled")}) {
        const QImage img = AssetPixmap(name).toImage();
        QVERIFY2(img.hasAlphaChannel(), qPrintable(name));
        // The top-left and bottom-right corners must be fully clear, and the centre fully opaque.
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(img.pixel(img.width() - 1, img.height() - 1)), 0);
        QCOMPARE(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255);
    }
}

void AssetsTest::smallPiecesAreClearWhereTheyShould_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("clear");
    QTest::addColumn<QPoint>("solid");
    // A handle is a round ball over the groove: clear corners, solid middle.
    for (const char* s : {"normal", "hover", "pressed", "disabled"}) {
        const QString name = QStringLiteral("slider_handle_") + QLatin1String(s);
        // In the 13x13 handle, (0,0) and (12,12) are corners and (6,6) is the centre.
        QTest::newRow(qPrintable(name + " top left")) << name << QPoint(0, 0) << QPoint(6, 6);
        QTest::newRow(qPrintable(name + " bottom right")) << name << QPoint(12, 12) << QPoint(6, 6);
    }
    // The groove is a band across the middle with clear edges above and below.
    QTest::newRow("groove top") << "slider_groove" << QPoint(0, 0) << QPoint(0, 6);
    // The groove is 8x13: rows 0 and 12 are its clear edges, and row 6 is the solid band.
    QTest::newRow("groove bottom") << "slider_groove" << QPoint(7, 12) << QPoint(7, 6);
}

void AssetsTest::smallPiecesAreClearWhereTheyShould() {
    QFETCH(QString, name);
    QFETCH(QPoint, clear);
    QFETCH(QPoint, solid);
    const QImage img = AssetPixmap(name).toImage();
    QVERIFY(img.hasAlphaChannel());
    QCOMPARE(qAlpha(img.pixel(clear)), 0);
    QCOMPARE(qAlpha(img.pixel(solid)), 255);
}

void AssetsTest::sliderGrooveRepeatsAcross() {
    // Every column is the same, so pieces laid side by side show no seam.
    const QImage img = AssetPixmap("slider_groove").toImage();
    // Every pixel is compared with the pixel in column 0 of the same row.
    for (int x = 1; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            QCOMPARE(img.pixel(x, y), img.pixel(0, y));
}

void AssetsTest::tipIconsFillTheirCells() {
    // 43 icons of 32x32, four to a row: each cell holds a picture on a clear ground, and the
    // cells after the last are empty.
    const QImage img = AssetPixmap("tip_icons").toImage();
    QVERIFY(img.hasAlphaChannel());
    // The 48 cells fill the 128x384 picture as 12 rows of 4. Cell i sits at column i%4 and row
    // i/4, so icon 42 sits at (64, 320). Cells 43 to 47 must be empty.
    for (int i = 0; i < 48; ++i) {
        const QRect cell(32 * (i % 4), 32 * (i / 4), 32, 32);
        const int opaque = CountOpaque(img, cell);
        if (i < 43) {
            // A drawn cell holds between 201 and 823 opaque pixels out of 1024, and its top-left
            // pixel is clear.
            QVERIFY2(opaque > 200, qPrintable(QString::number(i)));
            QVERIFY2(opaque < 32 * 32 - 200, qPrintable(QString::number(i)));
            QVERIFY2(qAlpha(img.pixel(cell.topLeft())) == 0, qPrintable(QString::number(i)));
        } else {
            QVERIFY2(opaque == 0, qPrintable(QString::number(i)));
        }
    }
    // No two icons are the same picture.
    QSet<QByteArray> seen;
    for (int i = 0; i < 43; ++i) {
        const QImage cell = img.copy(32 * (i % 4), 32 * (i / 4), 32, 32);
        // copy gives each cell an image of its own, so the bytes compared belong to that one cell.
        const QByteArray bytes(reinterpret_cast<const char*>(cell.constBits()),
                               static_cast<int>(cell.sizeInBytes()));
        QVERIFY2(!seen.contains(bytes), qPrintable(QString::number(i)));
        seen.insert(bytes);
    }
}

void AssetsTest::colourCaptionsLieAbovePickers_data() {
    QTest::addColumn<int>("pickerTop");
    QTest::newRow("blackboard colour") << 40;
    QTest::newRow("text colour") << 90;
    QTest::newRow("pinyin colour") << 140;
}

void AssetsTest::colourCaptionsLieAbovePickers() {
    // The caption's brown letters stand in the 20 pixels above the picker, none under it.
    QFETCH(int, pickerTop);
    const QImage img = AssetPixmap("colour_background").toImage();
    const QColor ink(150, 70, 20);
    // The 100x20 strip above the picker needs more than 40 pixels within 30 of the ink colour. The
    // strip below it, checked with the looser tolerance of 60, must hold none.
    QVERIFY(CountNear(img, QRect(20, pickerTop - 20, 100, 20), ink, 30) > 40);
    QCOMPARE(CountNear(img, QRect(20, pickerTop, 100, 20), ink, 60), 0);
}

void AssetsTest::nameBoxPlaceIsTheSlate() {
    // The name box lies on the slate, which is one exact colour under the whole box.
    const QImage img = AssetPixmap("name_background").toImage();
    const QRect box(130, 82, 150, 35);
    // With a tolerance of 0, all 150*35 = 5250 pixels must be exactly (78, 100, 87).
    QCOMPARE(CountNear(img, box, QColor(78, 100, 87), 0), box.width() * box.height());
}

void AssetsTest::nameOkContinuesTheBackground() {
    // The OK button is cut from the window's face: its corners are the face under it.
    const QImage back =
        AssetPixmap("name_background").toImage().convertToFormat(QImage::Format_RGB32);
    for (const char* s : {"name_ok_normal", "name_ok_hover", "name_ok_pressed"}) {
        const QImage button =
            AssetPixmap(QLatin1String(s)).toImage().convertToFormat(QImage::Format_RGB32);
        // The 184x46 button sits at (112, 132) on the background, so its far corner (183, 45) lies
        // over (295, 177).
        QCOMPARE(button.pixel(0, 0), back.pixel(112, 132));
        QCOMPARE(button.pixel(183, 45), back.pixel(112 + 183, 132 + 45));
    }
}

void AssetsTest::cursorHasItsHotSpot_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QPoint>("hot");
    QTest::newRow("arrow") << int(CursorId::Arrow) << QPoint(5, 3);
    QTest::newRow("character") << int(CursorId::Character) << QPoint(12, 0);
    QTest::newRow("card") << int(CursorId::Card) << QPoint(15, 15);
    QTest::newRow("help") << int(CursorId::Help) << QPoint(11, 6);
    QTest::newRow("leave") << int(CursorId::Leave) << QPoint(15, 15);
    QTest::newRow("about") << int(CursorId::About) << QPoint(12, 4);
    QTest::newRow("button") << int(CursorId::Button) << QPoint(5, 3);
    QTest::newRow("hand") << int(CursorId::Hand) << QPoint(0, 0);
    QTest::newRow("edit") << int(CursorId::Edit) << QPoint(4, 4);
    QTest::newRow("crayon") << int(CursorId::Crayon) << QPoint(1, 6);
}

void AssetsTest::cursorHasItsHotSpot() {
    QFETCH(int, id);
    QFETCH(QPoint, hot);
    const QCursor cursor = AppCursor(static_cast<CursorId>(id));
    // Each cursor must be a bitmap cursor rather than a standard shape.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), hot);
    const QImage img = cursor.pixmap().toImage();
    QCOMPARE(img.size(), QSize(32, 32));
    // The picture reaches the hot spot: something is drawn within two pixels of it.
    int near = 0;
    // Checks the 5x5 square around the hot spot, clipped to the image. For the hand at (0, 0),
    // only the 9 pixels from (0,0) to (2,2) are checked.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint pt = hot + QPoint(dx, dy);
            if (img.rect().contains(pt) && qAlpha(img.pixel(pt)) > 0)
                ++near;
        }
    QVERIFY(near > 0);
    // Transparent corners away from the hot spot: a cursor, not a square.
    QCOMPARE(qAlpha(img.pixel(31, 0)) == 0 || qAlpha(img.pixel(0, 31)) == 0, true);
}

// The splash shown at start is the picture the build painted; it must be the one this code
// paints, pixel for pixel, and never a stale or missing file.
void AssetsTest::splashIsThePaintedPicture() {
    // Both pictures are converted to ARGB32 so that == compares pixels in the same format.
    const QImage shown =
        AssetPixmap(QStringLiteral("splash")).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage painted = art::SplashPicture().convertToFormat(QImage::Format_ARGB32);
    // The build's painted copy must be present as a resource, not only produced here by
    // SplashPicture.
    QVERIFY(QFile::exists(QStringLiteral(":/prepainted/splash.argb")));
    QCOMPARE(shown.size(), painted.size());
    QVERIFY(shown == painted);
}

void AssetsTest::iconHasBothSizes() {
    const QIcon icon = AppIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
}

void AssetsTest::soundHasItsFormat_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("dataBytes");
    // dataBytes counts the data chunk alone; the whole file is 44 bytes longer.
    QTest::newRow("function click") << kSoundFunctionClick << 2 << 11127 << 16 << 44532;
    QTest::newRow("lesson click") << kSoundLessonClick << 2 << 11025 << 16 << 23808;
    QTest::newRow("right pick") << kSoundRightPick << 1 << 11013 << 8 << 33558;
    QTest::newRow("wrong pick") << kSoundWrongPick << 1 << 22050 << 8 << 4794;
    QTest::newRow("tip") << kSoundTip << 1 << 22050 << 16 << 6356;
}

void AssetsTest::soundHasItsFormat() {
    QFETCH(QString, path);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, dataBytes);
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray wav = f.readAll();
    // The header is the plain 44-byte form. The RIFF size is the file size minus 8, which is 36 +
    // dataBytes, and the fmt chunk is 16 bytes long.
    QCOMPARE(wav.size(), 44 + dataBytes);
    QCOMPARE(wav.mid(0, 4), QByteArray("RIFF"));
    QCOMPARE(U32(wav, 4), quint32(36 + dataBytes));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(U32(wav, 16), 16u);
    QCOMPARE(U16(wav, 20), quint16(1)); // PCM
    QCOMPARE(int(U16(wav, 22)), channels);
    QCOMPARE(int(U32(wav, 24)), rate);
    // block is the number of bytes per frame. For example, the function click has 2 * 16 / 8 = 4
    // bytes, so its byte rate must be 11127 * 4 = 44508.
    const int block = channels * bits / 8;
    QCOMPARE(int(U32(wav, 28)), rate * block);
    QCOMPARE(int(U16(wav, 32)), block);
    QCOMPARE(int(U16(wav, 34)), bits);
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    QCOMPARE(int(U32(wav, 40)), dataBytes);

    // A sound, not silence, and it starts and ends at rest so it does not click.
    const QByteArray data = wav.mid(44);
    // 8-bit samples are unsigned and centred on 128, while 16-bit samples are signed. Only the
    // first channel of each frame is read, at offset i * block.
    auto sample = [&](int i) {
        // Channel 0 of frame i, scaled to -1..1.
        if (bits == 8)
            return (static_cast<uchar>(data[i * block]) - 128) / 128.0;
        return qFromLittleEndian<qint16>(
                   reinterpret_cast<const uchar*>(data.constData() + i * block)) /
               32768.0;
    };
    // For example, 44532 / 4 gives 11133 frames for the function click, and the 1-byte frames of
    // the right pick give 33558.
    const int frames = dataBytes / block;
    double peak = 0;
    for (int i = 0; i < frames; ++i)
        peak = std::max(peak, std::abs(sample(i)));
    // A peak above 0.2 rules out silence, and a peak below 1.0 keeps the sound under full scale.
    QVERIFY2(peak > 0.2, qPrintable(QString::number(peak)));
    QVERIFY(peak < 1.0);
    // The first and last frames must lie within 0.02 of zero, so playback starts and stops without
    // a jump.
    QVERIFY(std::abs(sample(0)) < 0.02);
    QVERIFY(std::abs(sample(frames - 1)) < 0.02);
}

// QTEST_MAIN supplies main, which runs every private slot. The moc output is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(AssetsTest)
#include "AssetsTest.moc"
