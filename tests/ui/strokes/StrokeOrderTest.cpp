// A click on a character on the real board draws it stroke by stroke: the cell's pixels are
// compared with the character's outlines painted one by one. The drawing follows a clock the
// test holds, so no test waits through real seconds.
#include "support/ShownWindow.h"

#include "app/Gbk.h"
#include "app/Preferences.h"
#include "lessons/LessonText.h"
#include "library/BookLibrary.h"
#include "strokes/StrokeFile.h"
#include "support/TestDir.h"
#include "ui/strokes/StrokeAnimator.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

using namespace kivola;
using namespace kivola::test;

namespace {

QImage Shot(QWidget* cell) {
    return cell->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels of a and b more than a faint edge apart.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height() + 1;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                96) {
                ++differing;
            }
        }
    }
    return differing;
}

// The centre of image's ink: each pixel weighs as much as it lies from board towards ink.
QPointF InkCentre(const QImage& image, const QColor& ink, const QColor& board) {
    const double dr = ink.red() - board.red();
    const double dg = ink.green() - board.green();
    const double db = ink.blue() - board.blue();
    const double span = dr * dr + dg * dg + db * db;
    double sum = 0, x = 0, y = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const QColor c(image.pixel(column, row));
            const double w =
                std::clamp(((c.red() - board.red()) * dr + (c.green() - board.green()) * dg +
                            (c.blue() - board.blue()) * db) /
                               span,
                           0.0, 1.0);
            sum += w;
            x += w * column;
            y += w * row;
        }
    }
    return sum > 0 ? QPointF(x / sum, y / sum) : QPointF(-1000, -1000);
}

// Pixels of image closer to ink than to board.
int Inked(const QImage& image, const QColor& ink, const QColor& board) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            auto distance = [&c](const QColor& d) {
                return std::abs(c.red() - d.red()) + std::abs(c.green() - d.green()) +
                       std::abs(c.blue() - d.blue());
            };
            if (distance(ink) < distance(board)) {
                ++inked;
            }
        }
    }
    return inked;
}

} // namespace

class StrokeOrderTest : public QObject {
    Q_OBJECT

private:
    World m_world;
    std::unique_ptr<MainWindow> m_window;
    std::int64_t m_now = 1000;
    std::vector<StrokeShape> m_yong;
    std::unique_ptr<strokes::StrokeFile> m_file;

    // The shown board, its program directory with the stroke file the build made (or none).
    Controls Board(bool withStrokeFile = true) {
        if (withStrokeFile) {
            const QString built = qEnvironmentVariable("KIVOLA_BIN_DIR") + QStringLiteral("/") +
                                  QString::fromUtf8(strokes::StrokeFile::FileName());
            const QString here = m_world.dir->path() + QStringLiteral("/") +
                                 QString::fromUtf8(strokes::StrokeFile::FileName());
            if (!QFile::link(built, here)) {
                qWarning("cannot link the stroke file");
            }
        }
        m_window = MakeShownWindow(m_world);
        Controls c(*m_window);
        c.黑板->Strokes().SetClock([this] { return m_now; });
        return c;
    }

    StrokeAnimator& Strokes() { return Controls(*m_window).黑板->Strokes(); }

    // Moves the clock to ms after the click and lets a frame pass.
    void At(std::int64_t clicked, std::int64_t ms) {
        m_now = clicked + ms;
        Strokes().Tick();
    }

    // The cell's background with the outlines of strokes (indices into 永's) filled.
    QImage Painted(ClickLabel* cell, const std::vector<int>& strokes) {
        QImage image(cell->size(), QImage::Format_RGB32);
        image.fill(cell->palette().color(QPalette::Window));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(StrokePlacementOnGlyph(*cell, m_yong));
        // The whole character faintly, under the strokes drawn so far.
        QColor faint = cell->palette().color(QPalette::WindowText);
        faint.setAlphaF(kOutlineOpacity);
        QPainterPath whole;
        for (const StrokeShape& stroke : m_yong) {
            whole.addPath(stroke.outline);
        }
        whole.setFillRule(Qt::WindingFill);
        painter.fillPath(whole, faint);
        for (int s : strokes) {
            painter.fillPath(m_yong[static_cast<std::size_t>(s)].outline,
                             cell->palette().color(QPalette::WindowText));
        }
        return image;
    }

private slots:
    void initTestCase() {
        const auto file =
            strokes::StrokeFile::Open(qEnvironmentVariable("KIVOLA_BIN_DIR").toStdString() + "/" +
                                      strokes::StrokeFile::FileName());
        QVERIFY(file != nullptr);
        std::vector<strokes::Stroke> yong;
        QVERIFY(file->Find(U'永', &yong));
        QCOMPARE(yong.size(), std::size_t(5));
        m_yong = MakeStrokeShapes(yong);
        m_file = strokes::StrokeFile::Open(qEnvironmentVariable("KIVOLA_BIN_DIR").toStdString() +
                                           "/" + strokes::StrokeFile::FileName());
    }

    void init() {
        m_world.Install();
        m_now = 1000;
    }

    void cleanup() {
        m_window.reset();
        m_world.Remove();
    }

    // 永 from nothing through each stroke in order to all five, then in its font again.
    void clickWritesTheStrokesInOrder() {
        Controls c = Board();
        ClickLabel* cell = c.Cell(4);
        cell->setText(QStringLiteral("永"));
        const QImage font = Shot(cell);
        const QColor ink = cell->palette().color(QPalette::WindowText);
        const QColor board = cell->palette().color(QPalette::Window);
        QVERIFY(Inked(font, ink, board) > 200);

        const std::int64_t clicked = m_now;
        QTest::mouseClick(cell, Qt::LeftButton);
        QVERIFY(Strokes().Playing(cell));
        QVERIFY(Strokes().FrameTimer()->isActive());
        QVERIFY(Strokes().FrameTimer()->interval() <= 16);
        QCOMPARE(cell->text(), QStringLiteral("永"));

        // At the start the cell is empty board.
        QCOMPARE(Differing(Shot(cell), Painted(cell, {})), 0);
        QVERIFY(Differing(Shot(cell), font) > 100);

        const strokes::Pace& pace = Strokes().Pace();
        const std::int64_t each = pace.strokeMs + pace.pauseMs;
        // In the pause after stroke k: strokes 0..k exactly, not the next one instead.
        const std::vector<std::vector<int>> done = {
            {0}, {0, 1}, {0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}};
        const std::vector<std::vector<int>> wrong = {
            {1}, {0, 2}, {0, 1, 3}, {0, 1, 2, 4}, {0, 1, 2, 3}};
        int inkBefore = 0;
        for (int k = 0; k < 5; ++k) {
            // Midway through stroke k: what was there, and part of stroke k inside its outline.
            At(clicked, k * each + pace.strokeMs / 2);
            const QImage midway = Shot(cell);
            const QImage before = Painted(cell, k == 0 ? std::vector<int>{} : done[k - 1]);
            const QImage after = Painted(cell, done[k]);
            const int inkMidway = Inked(midway, ink, board);
            QVERIFY2(inkMidway > Inked(before, ink, board) + 20,
                     qPrintable(QStringLiteral("stroke %1 has not begun").arg(k)));
            QVERIFY2(inkMidway < Inked(after, ink, board) - 20,
                     qPrintable(QStringLiteral("stroke %1 is whole midway").arg(k)));
            // The new ink lies inside stroke k: midway is between before and after.
            QVERIFY(Differing(midway, before) + Differing(midway, after) <=
                    Differing(before, after) + 10);

            At(clicked, k * each + pace.strokeMs + pace.pauseMs / 2);
            const QImage shot = Shot(cell);
            QVERIFY2(Differing(shot, after) < 10,
                     qPrintable(QStringLiteral("after stroke %1: %2 pixels differ")
                                    .arg(k)
                                    .arg(Differing(shot, after))));
            QVERIFY(Differing(shot, Painted(cell, wrong[k])) > 50);
            QVERIFY(Inked(shot, ink, board) > inkBefore);
            inkBefore = Inked(shot, ink, board);
        }

        // All five held a moment, then the font again and no timer left running.
        const std::int64_t length = strokes::TimelineLength(5, pace);
        At(clicked, length - 1);
        QVERIFY(Strokes().Playing(cell));
        QVERIFY(Differing(Shot(cell), Painted(cell, {0, 1, 2, 3, 4})) < 10);
        At(clicked, length);
        QVERIFY(!Strokes().Playing(cell));
        QVERIFY(!Strokes().FrameTimer()->isActive());
        QCOMPARE(Differing(Shot(cell), font), 0);
    }

    // The last frame of a drawing lies on the character's glyph, so nothing jumps when the font
    // comes back: flat characters were drawn up to 15 px too low (一), 6.8 px (二).
    void lastFrameLiesOnTheGlyph() {
        constexpr double kLargestOffset = 1.5;
        Controls c = Board();
        QString characters = QStringLiteral("一二三口工上");
        const BookLibrary library = BookLibrary::Load(LibraryPath(BinDir()));
        QCOMPARE(library.GetState(), BookLibrary::State::Loaded);
        for (const std::string& lesson : library.Books()[0].lessons) {
            for (int i = 1; i <= kLessonCount; ++i) {
                characters += QString::fromStdString(gbk::ToUtf8(LessonCharacter(lesson, i)));
            }
        }
        ClickLabel* cell = c.Cell(3);
        const QColor ink = c.黑板->CharacterColour();
        const QColor board = c.黑板->BlackboardColour();
        double worst = 0;
        QString worstCharacter;
        QString farOff; // the characters drawn off their glyph, with the offset in pixels
        for (const QChar character : characters) {
            cell->setText(character);
            const QPointF glyph = InkCentre(Shot(cell), ink, board);
            const std::int64_t clicked = m_now;
            QTest::mouseClick(cell, Qt::LeftButton);
            QVERIFY2(Strokes().Playing(cell), qPrintable(QString(character)));
            const strokes::Pace pace = Strokes().PaceOf(cell);
            std::vector<strokes::Stroke> strokes;
            QVERIFY(m_file->Find(character.unicode(), &strokes));
            At(clicked, strokes::TimelineLength(static_cast<int>(strokes.size()), pace) - 1);
            QVERIFY(Strokes().Playing(cell));
            const QPointF drawn = InkCentre(Shot(cell), ink, board);
            // The em square alone places the strokes within a few pixels; the rest is the two
            // glyphs' shapes (瓜's hook, drawn wider in the board's face, is the farthest: 3.7).
            const QPointF middle(512, 388);
            const QPointF moved =
                StrokePlacementOnGlyph(*cell, MakeStrokeShapes(strokes)).map(middle) -
                StrokePlacement(*cell).map(middle);
            QVERIFY2(std::abs(moved.x()) <= 4 && std::abs(moved.y()) <= 4,
                     qPrintable(QStringLiteral("%1 moved by (%2, %3) px")
                                    .arg(character)
                                    .arg(moved.x())
                                    .arg(moved.y())));
            Strokes().StopAll();
            const double off =
                std::max(std::abs(drawn.x() - glyph.x()), std::abs(drawn.y() - glyph.y()));
            if (off > kLargestOffset) {
                farOff += QStringLiteral("%1 (%2, %3) ")
                              .arg(character)
                              .arg(drawn.x() - glyph.x(), 0, 'f', 2)
                              .arg(drawn.y() - glyph.y(), 0, 'f', 2);
            }
            if (off > worst) {
                worst = off;
                worstCharacter = character;
            }
        }
        qInfo("%d characters, the farthest %s at %.2f px", static_cast<int>(characters.size()),
              qPrintable(worstCharacter), worst);
        QVERIFY2(farOff.isEmpty(), qPrintable(QStringLiteral("off the glyph: ") + farOff));
    }

    // A second click starts again; clicks on other cells draw those too, each on its own clock.
    void clicksRestartAndOtherCellsDrawToo() {
        Controls c = Board();
        ClickLabel* first = c.Cell(1);
        ClickLabel* second = c.Cell(7);
        first->setText(QStringLiteral("永"));
        second->setText(QStringLiteral("永"));
        const std::int64_t clicked = m_now;
        QTest::mouseClick(first, Qt::LeftButton);
        const strokes::Pace& pace = Strokes().Pace();
        At(clicked, 2 * (pace.strokeMs + pace.pauseMs) - 1);
        QVERIFY(Differing(Shot(first), Painted(first, {0, 1})) < 10);

        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(Strokes().Playing(first));
        QVERIFY(Strokes().Playing(second));
        QCOMPARE(Differing(Shot(second), Painted(second, {})), 0);
        QVERIFY(Differing(Shot(first), Painted(first, {0, 1})) < 10);

        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(Differing(Shot(first), Painted(first, {})), 0);
        At(m_now, pace.strokeMs + 1);
        QVERIFY(Differing(Shot(first), Painted(first, {0})) < 10);
        QVERIFY(Differing(Shot(second), Painted(second, {0})) < 10);
    }

    // The parent's switch is read at each click; off, the cell shows its character at once.
    void switchOffGivesNoDrawing() {
        Controls c = Board();
        ClickLabel* cell = c.Cell(2);
        cell->setText(QStringLiteral("永"));
        const QImage font = Shot(cell);
        QVERIFY(SetShowsStrokeOrder(false));
        QTest::mouseClick(cell, Qt::LeftButton);
        QVERIFY(!Strokes().AnyPlaying());
        QVERIFY(!Strokes().FrameTimer()->isActive());
        QCOMPARE(Differing(Shot(cell), font), 0);

        QVERIFY(SetShowsStrokeOrder(true));
        QTest::mouseClick(cell, Qt::LeftButton);
        QVERIFY(Strokes().Playing(cell));
        // Off again while drawing: the next click ends it.
        QVERIFY(SetShowsStrokeOrder(false));
        QTest::mouseClick(cell, Qt::LeftButton);
        QVERIFY(!Strokes().AnyPlaying());
        QCOMPARE(Differing(Shot(cell), font), 0);
    }

    // Without the stroke file, or for a text that is not one character with strokes, the
    // cell keeps its text and the click still reads it.
    void noStrokesKeepTheText_data() {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("text");
        QTest::newRow("no stroke file") << false << QStringLiteral("永");
        QTest::newRow("two characters") << true << QStringLiteral("永远");
        QTest::newRow("a Latin letter") << true << QStringLiteral("A");
        QTest::newRow("empty") << true << QString();
    }
    void noStrokesKeepTheText() {
        QFETCH(bool, withFile);
        QFETCH(QString, text);
        Controls c = Board(withFile);
        ClickLabel* cell = c.Cell(5);
        cell->setText(text);
        const QImage font = Shot(cell);
        QTest::mouseClick(cell, Qt::LeftButton);
        QVERIFY(!Strokes().AnyPlaying());
        QCOMPARE(cell->text(), text);
        QCOMPARE(Differing(Shot(cell), font), 0);
    }

    // A test, the pinyin switch or another lesson ends every drawing; the cells look as they
    // always do then.
    void boardChangesEndEveryDrawing_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("a test starts") << QStringLiteral("test");
        QTest::newRow("a test by ear starts") << QStringLiteral("by ear");
        QTest::newRow("pinyin switched") << QStringLiteral("pinyin");
        QTest::newRow("another lesson") << QStringLiteral("lesson");
    }
    void boardChangesEndEveryDrawing() {
        QFETCH(QString, change);
        Controls c = Board();
        std::vector<QImage> fonts;
        for (int tag : {1, 6, 10}) {
            fonts.push_back(Shot(c.Cell(tag)));
            QTest::mouseClick(c.Cell(tag), Qt::LeftButton);
            QVERIFY(Strokes().Playing(c.Cell(tag)));
        }
        At(m_now, 700);
        QVERIFY(Differing(Shot(c.Cell(1)), fonts[0]) > 20);

        if (change == QStringLiteral("test") || change == QStringLiteral("by ear")) {
            QVERIFY(SetChosenTestKind(change == QStringLiteral("test") ? TestKind::Cards
                                                                       : TestKind::ByEar));
            QTest::mouseClick(c.按钮测试, Qt::LeftButton);
        } else if (change == QStringLiteral("pinyin")) {
            QTest::mouseClick(c.按钮显隐拼音, Qt::LeftButton);
        } else {
            // As the lesson panel's button does.
            const QString before = c.Captions(1).join(QString());
            c.w.LoadLesson(2);
            c.w.ReturnToLearning();
            QVERIFY(c.Captions(1).join(QString()) != before);
        }
        QVERIFY(!Strokes().AnyPlaying());
        QVERIFY(!Strokes().FrameTimer()->isActive());

        if (change == QStringLiteral("test")) {
            for (int i = 1; i <= 10; ++i) {
                QVERIFY(c.Cell(2000 + i)->isVisible());
                QVERIFY(!c.Cell(1000 + i)->isVisible());
            }
            const QImage card = Shot(c.Cell(2001));
            QCOMPARE(card.pixelColor(card.width() / 2, card.height() / 2),
                     c.黑板->CharacterColour());
        } else if (change == QStringLiteral("by ear")) {
            // The characters stay in sight, whole, without their pinyin.
            for (int i = 1; i <= 10; ++i) {
                QVERIFY(!c.Cell(2000 + i)->isVisible());
                QVERIFY(!c.Cell(1000 + i)->isVisible());
            }
            QCOMPARE(Differing(Shot(c.Cell(1)), fonts[0]), 0);
            QCOMPARE(Differing(Shot(c.Cell(10)), fonts[2]), 0);
        } else if (change == QStringLiteral("pinyin")) {
            QCOMPARE(c.Cell(1001)->isVisible(), false);
            QCOMPARE(Differing(Shot(c.Cell(1)), fonts[0]), 0);
            QCOMPARE(Differing(Shot(c.Cell(10)), fonts[2]), 0);
        } else {
            // The new characters, whole, in their font.
            for (int tag : {1, 6, 10}) {
                const QImage shot = Shot(c.Cell(tag));
                QVERIFY(Inked(shot, c.黑板->CharacterColour(), c.黑板->BlackboardColour()) > 50);
            }
        }
    }
};

QTEST_MAIN(StrokeOrderTest)
#include "StrokeOrderTest.moc"
