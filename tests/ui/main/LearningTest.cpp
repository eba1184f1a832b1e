// Learning: a click on a character reads it aloud, the pinyin switch, help, the about window
// and hiding the program in the tray.
#include "support/AudioCapture.h"
#include "support/ShownWindow.h"

#include "assets/Assets.h"
#include "speech/AudioOutput.h"
#include "speech/SpeechEngine.h"
#include "ui/secondary/AboutWindow.h"

#include <QFile>
#include <QScreen>

#include <algorithm>
#include <mutex>
#include <vector>

using namespace kivola;
using namespace kivola::test;

namespace {

// A null first picture never counts as a match, so two missing assets do not pass as equal.
// Comparing QImages checks the pictures pixel by pixel.
bool SamePicture(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && a.toImage() == b.toImage();
}

} // namespace

class LearningTest : public QObject {
    Q_OBJECT

private:
    World m_world;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SpeechEngine> m_engine;
    // Shared with the CaptureOutput that the engine writes to, so the test can read what the
    // engine produced.
    std::shared_ptr<Capture> m_capture;

    // Each test that uses this calls it before MakeShownWindow, so the world's services hold this
    // engine when the window is built.
    void InstallCapturingEngine() {
        m_capture = std::make_shared<Capture>();
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<CaptureOutput>(m_capture));
        m_engine->Create();
        m_world.services.speech = m_engine.get();
    }

    // What the engine says for a character with its pinyin on its own, after a Stop.
    Pcm Reading(const std::string& text, const std::string& pinyin) {
        // Stopping first keeps a reading that is still running from ending up as the last capture.
        m_engine->Stop();
        m_engine->SpeakCharacter(text, pinyin);
        // If the engine is not idle within 10 seconds, an empty capture is returned, and
        // comparisons against it fail.
        if (!m_engine->WaitUntilIdle(10000)) {
            return {};
        }
        return m_capture->Last();
    }

    // Pinyin cells carry tags 1001 to 1010, one above each character cell 1 to 10. The result is
    // true only when all ten match the requested visibility.
    bool PinyinCellsVisible(bool visible) {
        for (int i = 1; i <= 10; ++i) {
            if (Controls(*m_window).Cell(1000 + i)->isVisible() != visible) {
                return false;
            }
        }
        return true;
    }

private slots:
    void init() { m_world.Install(); }

    void cleanup() {
        // The window is destroyed before the engine it was built with, and then the world's files
        // are removed.
        m_window.reset();
        m_engine.reset();
        m_world.Remove();
    }

    void characterClickSpeaksTheCaption_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        // A null QString keeps the cell's own text. The empty literal in the last row is not null,
        // so it sets the caption to empty.
        QTest::newRow("first cell, 宝") << 1 << QString();
        QTest::newRow("学") << 4 << QString();
        QTest::newRow("last cell, 心") << 10 << QString();
        // Whatever the cell holds is read, not a text of its own.
        QTest::newRow("a longer caption") << 6 << QStringLiteral("学习汉字天天向上");
        QTest::newRow("an empty caption") << 7 << QStringLiteral("");
    }
    void characterClickSpeaksTheCaption() {
        QFETCH(int, tag);
        QFETCH(QString, caption);
        InstallCapturingEngine();
        m_window = MakeShownWindow(m_world);
        ClickLabel* cell = Controls(*m_window).Cell(tag);
        if (!caption.isNull()) {
            cell->setText(caption);
        }
        // This is the reference reading, spoken straight from the engine with the cell's text and
        // the pinyin above it.
        const Pcm alone =
            Reading(FromQ(cell->text()), FromQ(Controls(*m_window).Cell(1000 + tag)->text()));
        // An empty caption gives no sound at all; any other caption gives some.
        QCOMPARE(alone.empty(), cell->text().isEmpty());
        auto verifyHeard = [&] {
            const Pcm heard = m_capture->Last();
            if (alone.empty()) {
                QVERIFY(heard.empty());
            } else {
                QVERIFY2(Similar(heard, alone), Describe(heard, alone).c_str());
            }
        };

        // One click adds one to the discard count. Two quick clicks add two more, so the count
        // ends at discards + 3, and the last capture still matches the reference.
        const int discards = m_capture->Discards();
        QTest::mouseClick(cell, Qt::LeftButton);
        QVERIFY(m_engine->WaitUntilIdle(10000));
        QCOMPARE(m_capture->Discards(), discards + 1);
        verifyHeard();

        // Twice quickly: the second click cuts the first reading off and starts afresh.
        QTest::mouseClick(cell, Qt::LeftButton);
        QTest::mouseClick(cell, Qt::LeftButton);
        QVERIFY(m_engine->WaitUntilIdle(10000));
        QCOMPARE(m_capture->Discards(), discards + 3);
        verifyHeard();
        // No sound effect was played, only speech.
        QVERIFY(m_world.sounds.isEmpty());
    }

    // A character with two readings is read as the pinyin cell above it shows.
    void characterClickReadsThePinyinShown() {
        InstallCapturingEngine();
        m_window = MakeShownWindow(m_world);
        ClickLabel* cell = Controls(*m_window).Cell(4);
        ClickLabel* pinyin = Controls(*m_window).Cell(1004);
        cell->setText(QStringLiteral("长"));
        std::vector<Pcm> heard;
        for (const QString& shown : {QStringLiteral("chánɡ"), QStringLiteral("zhǎnɡ")}) {
            pinyin->setText(shown);
            const Pcm alone = Reading(G("长"), FromQ(shown));
            QTest::mouseClick(cell, Qt::LeftButton);
            QVERIFY(m_engine->WaitUntilIdle(10000));
            heard.push_back(m_capture->Last());
            QVERIFY2(Similar(heard.back(), alone), Describe(heard.back(), alone).c_str());
        }
        QVERIFY(!Similar(heard[0], heard[1]));
    }

    void characterClickWithoutEngineIsSilent() {
        // No engine is installed, so the click must neither fail nor change the cell.
        m_window = MakeShownWindow(m_world);
        Controls c(*m_window);
        QTest::mouseClick(c.Cell(3), Qt::LeftButton);
        QCOMPARE(c.Cell(3)->text(), QStringLiteral("爱"));
    }

    // Only a won test leaves one red cell; should there be more, one click mends one.
    void characterClickClearsOneRedMark() {
        m_window = MakeShownWindow(m_world);
        MainWindow& w = *m_window;
        Controls c(w);
        const QColor characters = c.黑板->CharacterColour();
        // Cells 3 and 7 are made red. Clicking cell 9, which is not red, turns 3 back first and
        // leaves 7 red. The second click clears 7.
        for (int tag : {3, 7}) {
            QPalette palette = c.Cell(tag)->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            c.Cell(tag)->setPalette(palette);
        }
        QTest::mouseClick(c.Cell(9), Qt::LeftButton);
        QCOMPARE(TextOf(c.Cell(3)), characters);
        QCOMPARE(TextOf(c.Cell(7)), QColor(Qt::red));
        QCOMPARE(TextOf(c.Cell(9)), characters);
        QTest::mouseClick(c.Cell(9), Qt::LeftButton);
        QCOMPARE(TextOf(c.Cell(7)), characters);
    }

    void pinyinSwitch() {
        m_window = MakeShownWindow(m_world);
        MainWindow& w = *m_window;
        Controls c(w);
        const QPixmap shownHover = AssetPixmap(QStringLiteral("pinyin_hover_shown"));
        const QPixmap hiddenHover = AssetPixmap(QStringLiteral("pinyin_hover_hidden"));
        // Until the first switch the button keeps its own hover picture.
        QVERIFY(SamePicture(c.按钮显隐拼音->HoverPicture(),
                            AssetPixmap(QStringLiteral("pinyin_hover"))));
        QVERIFY(PinyinCellsVisible(true));

        QTest::mouseClick(c.按钮显隐拼音, Qt::LeftButton);
        QVERIFY(PinyinCellsVisible(false));
        QVERIFY(!w.PinyinShown());
        QVERIFY(SamePicture(c.按钮显隐拼音->HoverPicture(), hiddenHover));

        QTest::mouseClick(c.按钮显隐拼音, Qt::LeftButton);
        QVERIFY(PinyinCellsVisible(true));
        QVERIFY(w.PinyinShown());
        QVERIFY(SamePicture(c.按钮显隐拼音->HoverPicture(), shownHover));
        QCOMPARE(TextOf(c.Cell(1004)), c.黑板->PinyinColour());
        QCOMPARE(c.Cell(1004)->text(), QStringLiteral("xué"));

        // A test hides the pinyin and sets the hidden hover picture; the reset button brings back
        // both the cells and the shown picture.
        c.test->StartTest();
        QVERIFY(PinyinCellsVisible(false));
        QVERIFY(SamePicture(c.按钮显隐拼音->HoverPicture(), hiddenHover));
        QTest::mouseClick(c.按钮复位, Qt::LeftButton);
        QVERIFY(PinyinCellsVisible(true));
        QVERIFY(SamePicture(c.按钮显隐拼音->HoverPicture(), shownHover));
        // Hidden by the switch, then back to learning: shown again.
        QTest::mouseClick(c.按钮显隐拼音, Qt::LeftButton);
        w.ReturnToLearning();
        QVERIFY(PinyinCellsVisible(true));
        QVERIFY(w.PinyinShown());
    }

    void helpOpensTheHelpFile_data() {
        QTest::addColumn<bool>("present");
        QTest::newRow("Help.chm beside the program") << true;
        QTest::newRow("no help file") << false;
    }
    void helpOpensTheHelpFile() {
        QFETCH(bool, present);
        const QString path = m_world.dir->filePath(QStringLiteral("Help.chm"));
        // The file only needs to exist; the window is expected to hand its path to the opener,
        // recorded in m_world.opened.
        if (present) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("ITSF");
        }
        m_window = MakeShownWindow(m_world);
        QTest::mouseClick(Controls(*m_window).按钮帮助, Qt::LeftButton);
        if (present) {
            QCOMPARE(m_world.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        } else {
            QVERIFY(m_world.opened.isEmpty());
        }
        QVERIFY(m_window->isVisible());
    }

    void aboutButtonShowsTheAboutWindow() {
        m_window = MakeShownWindow(m_world);
        bool seen = false;
        // The check runs inside the modal loop that the click starts. It passes only for an
        // AboutWindow with no parent widget.
        ActInModalLoop(QStringLiteral("图形按钮关于"), [&seen](QWidget* window) {
            seen =
                qobject_cast<AboutWindow*>(window) != nullptr && window->parentWidget() == nullptr;
        });
        QTest::mouseClick(Controls(*m_window).按钮关于, Qt::LeftButton);
        QVERIFY(seen);
        // The about window has closed again and the main window is still shown.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(m_window->isVisible());
    }

    void minimiseToTheTray() {
        m_world.trayAvailable = true;
        m_window = MakeShownWindow(m_world);
        MainWindow& w = *m_window;
        Controls c(w);
        // The screen rect and the dock positions are taken before minimising, to check the restore
        // against.
        const QRect screen = w.ScreenRect();
        const QPoint functionDock = c.functions->pos();
        const QPoint lessonDock = c.lessons->pos();

        QTest::mouseClick(c.按钮最小化, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(w.isMinimized());
        QVERIFY(!c.functions->isVisible());
        QVERIFY(!c.lessons->isVisible());
        QVERIFY(c.tray->Exists());
        QCOMPARE(c.tray->Tip(), QStringLiteral("宝宝快乐识字"));

        // A single click or the context menu neither shows the window nor removes the icon.
        for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::Context}) {
            c.tray->Activate(reason);
            QVERIFY(!w.isVisible());
            QVERIFY(c.tray->Exists());
        }

        // Whatever moved meanwhile, the double-click brings everything back in place.
        c.functions->move(3, 3);
        c.tray->Activate(QSystemTrayIcon::DoubleClick);
        QVERIFY(w.isVisible());
        QVERIFY(!w.isMinimized());
        QVERIFY(!c.tray->Exists());
        QCOMPARE(w.geometry(), screen);
        QVERIFY(c.functions->isVisible());
        QVERIFY(c.lessons->isVisible());
        QCOMPARE(c.functions->pos(), functionDock);
        QCOMPARE(c.lessons->pos(), lessonDock);

        // Once back, a further double-click on an icon that is gone does nothing.
        c.tray->Activate(QSystemTrayIcon::DoubleClick);
        QVERIFY(w.isVisible());
    }

    // With no notification area a hidden window could never be found again: the window is
    // only minimised, and restoring it from the task bar puts everything in place.
    void minimiseWithoutATray() {
        m_window = MakeShownWindow(m_world);
        MainWindow& w = *m_window;
        Controls c(w);
        const QRect screen = w.ScreenRect();
        const QPoint functionDock = c.functions->pos();

        // Without a tray the window is minimised but stays visible, and no icon is made.
        QTest::mouseClick(c.按钮最小化, Qt::LeftButton);
        QVERIFY(w.isMinimized());
        QVERIFY(w.isVisible());
        QVERIFY(!c.tray->Exists());

        // After the panel is moved, clearing the window state restores the window: the geometry
        // fills the screen again and the panel is back at its dock.
        c.functions->move(3, 3);
        w.setWindowState(Qt::WindowNoState);
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
        QCOMPARE(w.geometry(), screen);
        QCOMPARE(c.functions->pos(), functionDock);
    }
};

QTEST_MAIN(LearningTest)
#include "LearningTest.moc"
