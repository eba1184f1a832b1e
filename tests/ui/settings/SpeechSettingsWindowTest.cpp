// SpeechSettingsWindow: the controls and their looks, the opening steps, the sliders and the
// voice list driving a real speech engine (its output captured), the try-out box's
// character rule, the keys discarded, saving, and stopping the speech when the window goes.
#include "ui/settings/SpeechSettingsWindow.h"

#include "app/Gbk.h"
#include "app/GbkQt.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/Preferences.h"
#include "assets/Assets.h"
#include "speech/AudioOutput.h"
#include "speech/SpeechEngine.h"
#include "speech/StandardVoice.h"
#include "support/AudioCapture.h"
#include "support/SettingsWindowSupport.h"
#include "support/UiTestSupport.h"
#include "ui/settings/PictureSlider.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

using namespace kivola;
using namespace kivola::test;

namespace {

// A Qt Test suite that opens SpeechSettingsWindow over a real SpeechEngine whose output goes into
// a Capture, then checks the window's controls, what it reads from and writes to the settings
// file, and what the engine is heard to say. Every test gets a fresh SettingsFolder and engine
// from init, and cleanup tears them down in reverse order. Controls are found by their object
// names through small lookup helpers. Sound is judged by comparing captured Pcm with Similar, Peak
// and sizes. The capture's Discards count shows how many times speech was stopped.
const QString kDesignText = QStringLiteral("　　请您在这里输入一段文字，以测试设置的效果。");
// A short sample for the audio comparisons, so that a reading finishes well within the ten-second
// waits.
const QString kSample = QStringLiteral("学习汉字");

} // namespace

// Each private slot is one test or its _data table; Qt Test calls init before each test and
// cleanup after it.
class SpeechSettingsWindowTest : public QObject {
    Q_OBJECT

private:
    // A fresh settings folder for each test. FilePath() is the settings file the window writes,
    // and tests check whether it exists to know if anything was saved.
    std::unique_ptr<SettingsFolder> m_folder;
    std::unique_ptr<SpeechEngine> m_engine;
    // Shared with the CaptureOutput the engine owns, so the test can still read Last() and
    // Discards() after handing the output to the engine.
    std::shared_ptr<Capture> m_capture;
    // Destroyed first in cleanup, because the window holds a raw pointer to the engine.
    std::unique_ptr<SpeechSettingsWindow> m_window;

    // Create is called before any test uses the engine. The captured output replaces a real audio
    // device, so readings can be compared sample by sample.
    void MakeEngine() {
        m_capture = std::make_shared<Capture>();
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<CaptureOutput>(m_capture));
        m_engine->Create();
    }

    // Any earlier window is destroyed by the assignment. A window that never gets exposed only
    // warns, so the test's own checks report the failure. The engine may be null, as in
    // withoutAnEngine.
    SpeechSettingsWindow& Open(SpeechEngine* engine) {
        m_window = std::make_unique<SpeechSettingsWindow>(nullptr, engine);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get())) {
            qWarning("the speech window is not shown");
        }
        return *m_window;
    }
    SpeechSettingsWindow& Open() { return Open(m_engine.get()); }

    // Searches the window's whole child tree by object name and returns null when no child of that
    // name and type exists. The names are the Chinese names of the window's controls, hence
    // fromUtf8.
    template <typename T> T* Find(const char* name) const {
        return m_window->findChild<T*>(QString::fromUtf8(name));
    }
    PictureSlider* VolumeSlider() const { return Find<PictureSlider>("滑块条音量"); }
    PictureSlider* RateSlider() const { return Find<PictureSlider>("滑块条语速"); }
    QLabel* VolumeLabel() const { return Find<QLabel>("音量标签"); }
    QLabel* RateLabel() const { return Find<QLabel>("语速标签"); }
    QLabel* VoiceLabel() const { return Find<QLabel>("语音库标签"); }
    QListWidget* VoiceList() const { return Find<QListWidget>("列表框1"); }
    TryOutBox* Box() const { return Find<TryOutBox>("超级编辑框1"); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }

    // What the engine says for text after a Stop, with its settings as they are.
    Pcm Reading(const QString& text) {
        // Stopping first keeps a reading left over from an earlier step out of the capture.
        m_engine->Stop();
        m_engine->Speak(FromQ(text));
        // On timeout an empty Pcm comes back, so the comparison fails instead of the test hanging.
        if (!m_engine->WaitUntilIdle(10000)) {
            return {};
        }
        return m_capture->Last();
    }

    // Presses 按钮试听 with text in the box and returns what was heard.
    Pcm TryOut(const QString& text) {
        // Needs a non-null engine. The box's text is replaced first, so only the given text is
        // spoken.
        Box()->setPlainText(text);
        QTest::mouseClick(Button("按钮试听"), Qt::LeftButton);
        if (!m_engine->WaitUntilIdle(10000)) {
            return {};
        }
        return m_capture->Last();
    }

    // What the opener does once the window has closed: the stored values go to the engine.
    void ApplyStoredValues() {
        // Reads the stored settings through ReadingVolume, ReadingRate and VoiceName. With no file
        // these give volume 100, rate -2 and the default voice, as the tests below rely on.
        m_engine->SetVolume(ReadingVolume());
        m_engine->SetRate(ReadingRate());
        m_engine->SelectVoice(VoiceName());
    }

    QString FilePath() const { return m_folder->FilePath(); }
    QString Stored(const char* key) const {
        // Reads the file in GBK through G and converts back. "<missing>" is returned for an absent
        // key, so a missing key cannot pass for a stored value.
        return ToQ(IniRead(SettingsPath, G("语音设置"), G(key), G("<missing>")));
    }

    // The press of a mouse at the given fraction of a slider's width (0 left end, 1 right end).
    static void ClickAt(PictureSlider* slider, double fraction) {
        // The clamp keeps the click inside the widget. For example, fraction 1.0 on a width of 310
        // gives x = 310, which clamps to 309, while 0.37 gives 114.
        const int x =
            std::clamp(static_cast<int>(fraction * slider->width()), 0, slider->width() - 1);
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
    }

    // An item of the list and a shorter beginning of its text that no earlier item begins
    // with: found from the installed voices. -1 when there is none.
    int ItemWithUniqueBeginning(QString& beginning) const {
        // Walks from the last row back and tries prefixes from one character up to one short of
        // the whole text. A prefix counts only if no earlier row begins with it under
        // VoiceBeginsWith, because the window selects the first matching row. For example, with
        // rows "AB" and "AC", row 1's only candidate "A" matches row 0, so row 0 with "A" is
        // returned.
        QListWidget* list = VoiceList();
        for (int row = list->count() - 1; row >= 0; --row) {
            const QString text = list->item(row)->text();
            for (qsizetype length = 1; length < text.size(); ++length) {
                const QString prefix = text.left(length);
                bool earlier = false;
                for (int other = 0; other < row && !earlier; ++other) {
                    earlier = VoiceBeginsWith(list->item(other)->text(), prefix);
                }
                if (!earlier) {
                    beginning = prefix;
                    return row;
                }
            }
        }
        return -1;
    }

    // The row shown first in the list.
    int TopRow() const { return VoiceList()->indexAt(QPoint(2, 2)).row(); }

private slots:
    void init() {
        // A new folder and engine for each test, so no stored value, voice or capture carries
        // over.
        m_folder = std::make_unique<SettingsFolder>();
        MakeEngine();
    }

    void cleanup() {
        // Window before engine before folder: the window uses the engine, and the folder holds the
        // file the other two may touch.
        m_window.reset();
        m_engine.reset();
        m_folder.reset();
    }

    // ---- The window and its controls -------------------------------------------------------

    void windowIsFramelessCentredAndTitled() {
        SpeechSettingsWindow& w = Open();
        QCOMPARE(w.size(), QSize(359, 500));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.windowTitle(), QStringLiteral("语音设置"));
        // The window's centre must match the primary screen's centre exactly.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(w.geometry().center(), screen.center());
        QVERIFY(HasCursor(&w, CursorId::Arrow));
        // A non-null grab shows that the window paints.
        QVERIFY(!w.grab().isNull());
    }

    // One row per control: its object name, geometry, text, text colour and whether it is a
    // heading.
    void controlsLookAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");  // null: not checked
        QTest::addColumn<QColor>("colour"); // invalid: not checked
        QTest::addColumn<bool>("heading");

        // The designed colours: headings blue, value labels green, and the slider end and middle
        // marks in three colours.
        const QColor blue(0, 0, 255), green(0, 128, 0), low(88, 48, 224), red(255, 0, 0),
            magenta(255, 0, 255);
        auto row = [](const char* name, QRect place, QString text, QColor colour, bool heading) {
            QTest::newRow(name) << QString::fromUtf8(name) << place << text << colour << heading;
        };
        row("标签7", {21, 53, 80, 31}, QStringLiteral("音量设置"), blue, true);
        row("滑块条音量", {23, 87, 310, 15}, QString(), QColor(), false);
        row("音量标签", {120, 66, 30, 16}, QStringLiteral("100"), green, false);
        row("标签6", {20, 103, 16, 16}, QStringLiteral("低"), low, false);
        row("标签4", {175, 103, 16, 16}, QStringLiteral("中"), red, false);
        row("标签5", {324, 103, 16, 16}, QStringLiteral("高"), magenta, false);
        row("标签8", {21, 120, 80, 31}, QStringLiteral("语速设置"), blue, true);
        row("滑块条语速", {23, 151, 310, 15}, QString(), QColor(), false);
        row("语速标签", {120, 131, 30, 16}, QStringLiteral("-2"), green, false);
        row("标签1", {20, 166, 16, 16}, QStringLiteral("慢"), low, false);
        row("标签3", {175, 166, 16, 16}, QStringLiteral("中"), red, false);
        row("标签2", {324, 166, 16, 16}, QStringLiteral("快"), magenta, false);
        row("标签9", {21, 180, 107, 28}, QStringLiteral("语音库设置"), blue, true);
        // The voice label starts with the platform's standard Chinese voice, because the settings
        // file does not exist yet.
        row("语音库标签", {23, 208, 310, 16}, QString::fromUtf8(kStandardChineseVoice), red, false);
        row("列表框1", {23, 225, 310, 136}, QString(), QColor(), false);
        row("标签10", {21, 361, 80, 24}, QStringLiteral("朗读测试"), blue, true);
        row("超级编辑框1", {23, 390, 225, 85}, kDesignText, QColor(), false);
        row("按钮试听", {255, 390, 80, 20}, QStringLiteral("效果试听"), QColor(), false);
        row("按钮保存", {255, 422, 80, 20}, QStringLiteral("保存设置"), QColor(), false);
        row("按钮取消", {255, 455, 80, 20}, QStringLiteral("退出"), QColor(), false);
    }
    void controlsLookAsDesigned() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(bool, heading);
        Open();
        // A QWidget lookup, so one check covers labels, sliders, the list, the box and the
        // buttons.
        auto* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), place);
        QVERIFY(control->isVisible());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(label->autoFillBackground());
            // Every label fills its background with the grey RGB 236, 236, 236.
            QCOMPARE(label->palette().color(QPalette::Window), QColor(236, 236, 236));
            QCOMPARE(label->palette().color(QPalette::WindowText), colour);
            // Headings use 楷体_GB2312 at 19 pixels, and every other label keeps the application
            // font.
            if (heading) {
                QCOMPARE(label->font().family(), QStringLiteral("楷体_GB2312"));
                QCOMPARE(label->font().pixelSize(), 19);
            } else {
                QCOMPARE(label->font(), QApplication::font());
            }
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            // A default or auto-default button in a dialog is pressed by Return, which
            // keysAreDiscarded relies on not happening.
            QVERIFY(!button->autoDefault() && !button->isDefault());
        } else if (auto* box = qobject_cast<QTextEdit*>(control)) {
            QCOMPARE(box->toPlainText(), text);
            // Rich text is refused, so pasted formatting cannot reach the box.
            QVERIFY(!box->acceptRichText());
        }
    }

    void controlsHaveTheirCursors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cursor");
        // Cursor ids are stored as int so they fit a test column, and cast back in the test.
        QTest::newRow("volume slider") << QStringLiteral("滑块条音量") << int(CursorId::Hand);
        QTest::newRow("rate slider") << QStringLiteral("滑块条语速") << int(CursorId::Hand);
        QTest::newRow("voice list") << QStringLiteral("列表框1") << int(CursorId::Hand);
        QTest::newRow("try-out box") << QStringLiteral("超级编辑框1") << int(CursorId::Edit);
        QTest::newRow("try out") << QStringLiteral("按钮试听") << int(CursorId::Button);
        QTest::newRow("save") << QStringLiteral("按钮保存") << int(CursorId::Button);
        QTest::newRow("leave") << QStringLiteral("按钮取消") << int(CursorId::Leave);
        QTest::newRow("a heading keeps the window's")
            << QStringLiteral("标签7") << int(CursorId::Arrow);
    }
    void controlsHaveTheirCursors() {
        QFETCH(QString, name);
        QFETCH(int, cursor);
        Open();
        auto* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        // The control itself must carry the cursor.
        QVERIFY(HasCursor(control, static_cast<CursorId>(cursor)));
        // Inside a scroll area the mouse is over its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
            // For the list and the box, the viewport is checked as well.
            QVERIFY(HasCursor(area->viewport(), static_cast<CursorId>(cursor)));
        }
    }

    // With or without the art, the sliders draw their handle where the position says.
    void sliderHandleFollowsThePosition() {
        Open();
        PictureSlider* slider = VolumeSlider();
        // The handle width is taken once, at whatever the opening position is, and must not change
        // as the value moves.
        const int handle = slider->HandleRect().width();
        slider->setValue(0);
        QCOMPARE(slider->HandleRect().left(), 0);
        // Assumes the volume slider's range ends at 100, so this is its right end and the handle's
        // right edge meets the last pixel.
        slider->setValue(100);
        QCOMPARE(slider->HandleRect().right(), slider->width() - 1);
        slider->setValue(50);
        // At the middle, the handle's centre may be off by one pixel from rounding.
        QVERIFY(std::abs(slider->HandleRect().center().x() - slider->width() / 2) <= 1);
        QCOMPARE(slider->HandleRect().width(), handle);
        QVERIFY(!slider->grab().isNull());
    }

    // ---- Opening ---------------------------------------------------------------------------

    void opensWithoutASettingsFile() {
        Open();
        QCOMPARE(VolumeSlider()->value(), VolumeSlider()->maximum());
        QCOMPARE(VolumeLabel()->text(), QStringLiteral("100"));
        // The rate label shows the position minus 10, so position 8 is shown as -2.
        QCOMPARE(RateSlider()->value(), 8); // two steps left of the middle
        QCOMPARE(RateLabel()->text(), QStringLiteral("-2"));
        // This platform's standard Chinese voice stands where the file has no voice.
        QCOMPARE(VoiceLabel()->text(), QString::fromUtf8(kStandardChineseVoice));
        QCOMPARE(Box()->toPlainText(), kDesignText);
        // The design text begins with two ideographic spaces, the usual paragraph indent.
        QVERIFY(Box()->toPlainText().startsWith(QStringLiteral("　　")));
        QVERIFY(!QFile::exists(FilePath())); // opening writes nothing
    }

    // The expected positions keep volume within 0 to 100 and rate within -10 to 10, shifted by 10.
    // For example, "5" gives 15 and "-20" gives 0. A fraction keeps its whole part ("42.9" gives
    // 42, "-2.9" gives 8, that is -2). Text that is not a number reads as 0 ("快" gives rate 0,
    // position 10).
    void storedValuesPlaceTheSliders_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("volumePosition");
        QTest::addColumn<int>("ratePosition");
        QTest::newRow("inside the ranges") << "37"
                                           << "5" << 37 << 15;
        QTest::newRow("both ends") << "0"
                                   << "-10" << 0 << 0;
        QTest::newRow("top ends") << "100"
                                  << "10" << 100 << 20;
        QTest::newRow("beyond the ends") << "150"
                                         << "-20" << 100 << 0;
        QTest::newRow("negative volume, huge rate") << "-5"
                                                    << "99999999999" << 0 << 20;
        QTest::newRow("largest rate number") << "2147483647"
                                             << "2147483647" << 100 << 20;
        QTest::newRow("fractions and text") << "42.9"
                                            << "-2.9" << 42 << 8;
        QTest::newRow("not numbers") << "abc" << QStringLiteral("快") << 0 << 10;
    }
    void storedValuesPlaceTheSliders() {
        QFETCH(QString, volume);
        QFETCH(QString, rate);
        QFETCH(int, volumePosition);
        QFETCH(int, ratePosition);
        // The file is written before the window opens, so the window reads it while opening.
        WriteSettingsFile(
            m_folder->Path(),
            QStringLiteral("[语音设置]\n朗读音量=%1\n朗读语速=%2\n").arg(volume, rate));
        Open();
        QCOMPARE(VolumeSlider()->value(), volumePosition);
        QCOMPARE(VolumeLabel()->text(), QString::number(volumePosition));
        QCOMPARE(RateSlider()->value(), ratePosition);
        // The label shows the position minus 10.
        QCOMPARE(RateLabel()->text(), QString::number(ratePosition - 10));
    }

    // The opening hands the sliders' values to the engine, not the voice.
    void openingGivesTheSlidersToTheEngine() {
        ApplyStoredValues(); // no file: volume 100, rate -2
        const Pcm before = Reading(kSample);
        // The engine is moved far from the stored values, to rate 10 and volume 10, so a window
        // that did not hand its sliders over would be heard fast and quiet.
        m_engine->SetRate(10);
        m_engine->SetVolume(10);
        Open();
        // The try-out must sound like the stored reading: the opening put the sliders' volume and
        // rate back into the engine.
        const Pcm heard = TryOut(kSample);
        QVERIFY2(Similar(heard, before), Describe(heard, before).c_str());
    }

    void storedVoiceNotInstalled() {
        // The stored name contains markup on purpose. The labels use plain text, so the markup
        // must be shown as written.
        WriteSettingsFile(m_folder->Path(),
                          QStringLiteral("[语音设置]\n现行语音库=<b>No such voice</b>\n"));
        Open();
        QCOMPARE(VoiceLabel()->text(), QStringLiteral("<b>No such voice</b>"));
        QVERIFY(VoiceList()->count() > 0);
        // No item matches, so nothing is current or selected and the list stays scrolled to the
        // top.
        QCOMPARE(VoiceList()->currentRow(), -1);
        QVERIFY(VoiceList()->selectedItems().isEmpty());
        QCOMPARE(VoiceList()->verticalScrollBar()->value(), 0);
        // Saving without choosing a voice writes the unmatched stored name back as it was.
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        QCOMPARE(Stored("现行语音库"), QStringLiteral("<b>No such voice</b>"));
    }

    // The list holds the engine's voices in its order; the first one that begins with the
    // stored name is selected and shown first, and the engine keeps its own voice.
    void storedBeginningSelectsTheLongerItem_data() {
        // The second row tests that matching ignores the case of Latin letters.
        QTest::addColumn<bool>("otherCase");
        QTest::newRow("as listed") << false;
        QTest::newRow("Latin letters in the other case") << true;
    }
    void storedBeginningSelectsTheLongerItem() {
        QFETCH(bool, otherCase);
        ApplyStoredValues(); // the engine's own voice, at the rate the window gives it
        const Pcm before = Reading(kSample);
        Open();
        std::vector<QString> listed;
        // The list must show exactly the engine's voices, in the engine's order.
        for (const std::string& voice : m_engine->ListVoices()) {
            listed.push_back(ToQ(voice));
        }
        QCOMPARE(static_cast<std::size_t>(VoiceList()->count()), listed.size());
        for (int row = 0; row < VoiceList()->count(); ++row) {
            QCOMPARE(VoiceList()->item(row)->text(), listed[static_cast<std::size_t>(row)]);
        }
        QString beginning;
        // Finds a row and a prefix that would select that row alone. The test is skipped when no
        // such pair exists.
        const int row = ItemWithUniqueBeginning(beginning);
        if (row < 0) {
            QSKIP("no installed voice name has a beginning of its own");
        }
        if (otherCase) {
            const QString swapped =
                beginning.toUpper() != beginning ? beginning.toUpper() : beginning.toLower();
            if (swapped == beginning) {
                QSKIP("the voice name has no Latin letters");
            }
            beginning = swapped;
        }
        // The first window goes before the new name is stored, and the next Open reads the new
        // name while opening.
        m_window.reset();
        QVERIFY(SetVoiceName(FromQ(beginning)));

        Open();
        QCOMPARE(VoiceLabel()->text(), beginning);
        QCOMPARE(VoiceList()->currentRow(), row);
        // The selected row is scrolled to the top, unless the list cannot scroll that far. The
        // comparison assumes the scroll bar counts in rows.
        QCOMPARE(TopRow(), std::min(row, VoiceList()->verticalScrollBar()->maximum()));
        const Pcm heard = TryOut(kSample);
        // Selecting a row on opening does not change the engine's voice, so the try-out still
        // sounds like the reading before the window opened.
        QVERIFY2(Similar(heard, before), Describe(heard, before).c_str());
        // Saved without choosing another voice: the stored name goes back unchanged.
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        QCOMPARE(Stored("现行语音库"), beginning);
    }

    void withoutAnEngine() {
        // With a null engine the list is empty, yet the sliders, the labels and saving still work.
        Open(nullptr);
        QCOMPARE(VoiceList()->count(), 0);
        QCOMPARE(VolumeLabel()->text(), QStringLiteral("100"));
        ClickAt(RateSlider(), 0.0);
        QCOMPARE(RateLabel()->text(), QStringLiteral("-10"));
        // A try-out with no engine does nothing. The final check finds no discard.
        QTest::mouseClick(Button("按钮试听"), Qt::LeftButton);
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        // Saving also closes the window.
        QVERIFY(!m_window->isVisible());
        QCOMPARE(Stored("朗读音量"), QStringLiteral("100"));
        QCOMPARE(Stored("朗读语速"), QStringLiteral("-10"));
        // With no engine and no stored voice, the default voice name is saved.
        QCOMPARE(Stored("现行语音库"), QString::fromUtf8(kStandardChineseVoice));
        QCOMPARE(m_capture->Discards(), 0);
    }

    // ---- Sliders and the try-out -----------------------------------------------------------

    void slidersDriveTheEngineAtOnce_data() {
        // Each row gives the slider, where to click, the label expected, and how the reading must
        // change.
        QTest::addColumn<bool>("rate");
        QTest::addColumn<double>("where");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("effect");
        QTest::newRow("rate at its left end") << true << 0.0 << "-10"
                                              << "slower";
        QTest::newRow("rate at its right end") << true << 1.0 << "10"
                                               << "faster";
        // The middle of the rate slider is "faster" because the window opens at rate -2 and 0 is
        // quicker.
        QTest::newRow("rate in the middle") << true << 0.5 << "0"
                                            << "faster";
        QTest::newRow("volume at its left end") << false << 0.0 << "0"
                                                << "silent";
        QTest::newRow("volume in the middle") << false << 0.5 << "50"
                                              << "quieter";
    }
    void slidersDriveTheEngineAtOnce() {
        QFETCH(bool, rate);
        QFETCH(double, where);
        QFETCH(QString, shown);
        QFETCH(QString, effect);
        Open();
        // A first try-out at the opening values gives the reference reading.
        const Pcm before = TryOut(kSample);
        QVERIFY(!before.empty());
        ClickAt(rate ? RateSlider() : VolumeSlider(), where);
        QCOMPARE((rate ? RateLabel() : VolumeLabel())->text(), shown);
        const Pcm after = TryOut(kSample);
        const QString what = QString::fromStdString(Describe(after, before));
        if (effect == QLatin1String("slower")) {
            // "slower" means more than 6/5 of the reference's samples; for a 10000-sample
            // reference that is more than 12000.
            QVERIFY2(after.size() > before.size() * 6 / 5, qPrintable(what));
        } else if (effect == QLatin1String("faster")) {
            QVERIFY2(after.size() < before.size(), qPrintable(what));
        } else if (effect == QLatin1String("silent")) {
            // At volume 0 every captured sample must be zero.
            QVERIFY2(Peak(after) == 0, qPrintable(what));
        } else {
            // "quieter" means a peak below three quarters of the reference's peak.
            QVERIFY2(Peak(after) < Peak(before) * 3 / 4, qPrintable(what));
        }
        // The sliders change the engine at once but write nothing to the file.
        QVERIFY(!QFile::exists(FilePath())); // nothing is stored before saving
    }

    void draggingFollowsTheMouse() {
        Open();
        PictureSlider* slider = RateSlider();
        const int y = slider->height() / 2;
        // The press alone sets the value, so the label reads 10 before any move.
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 1, y));
        QCOMPARE(RateLabel()->text(), QStringLiteral("10"));
        // Built by hand so that the move reports the left button as held, as a drag does.
        QMouseEvent move(QEvent::MouseMove, QPointF(0, y), slider->mapToGlobal(QPointF(0, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QCOMPARE(RateLabel()->text(), QStringLiteral("-10"));
        // The release point also sets the value, so releasing at the middle gives 0 and ends the
        // drag.
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, y));
        QCOMPARE(RateLabel()->text(), QStringLiteral("0"));
        QVERIFY(!slider->isSliderDown());
    }

    // A cancelled preview: the stored rate comes back once the opener has applied the file.
    void cancelLeavesTheStoredRate() {
        // The stored rate -2 is applied to the engine to get the reference reading, as the opener
        // would.
        QVERIFY(SetReadingRate(-2));
        ApplyStoredValues();
        const Pcm stored = Reading(kSample);
        Open();
        ClickAt(RateSlider(), 0.0);
        QCOMPARE(RateLabel()->text(), QStringLiteral("-10"));
        const Pcm slow = TryOut(kSample);
        QVERIFY2(slow.size() > stored.size() * 6 / 5, Describe(slow, stored).c_str());
        // Leaving writes nothing, so the stored rate stays -2 even though the engine was
        // previewing -10.
        QTest::mouseClick(Button("按钮取消"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(Stored("朗读语速"), QStringLiteral("-2"));
        // Applying the stored values again, as the opener does after the window closes, brings
        // back the stored reading.
        ApplyStoredValues();
        const Pcm again = Reading(kSample);
        QVERIFY2(Similar(again, stored), Describe(again, stored).c_str());
    }

    void tryOutSpeaksTheWholeTextAndRestarts() {
        Open();
        const QString text = QStringLiteral("学习汉字\n天天向上");
        // Reading the whole two-line text directly gives the reference, so the newline must not
        // cut the try-out short.
        const Pcm alone = Reading(text);
        const int discards = m_capture->Discards();
        const Pcm heard = TryOut(text);
        QVERIFY2(Similar(heard, alone), Describe(heard, alone).c_str());
        // Each press of 按钮试听 stops what was playing, so the capture counts one more discard.
        QCOMPARE(m_capture->Discards(), discards + 1);
        // Pressed twice quickly: the second stops the first and starts from the beginning.
        QTest::mouseClick(Button("按钮试听"), Qt::LeftButton);
        QTest::mouseClick(Button("按钮试听"), Qt::LeftButton);
        QVERIFY(m_engine->WaitUntilIdle(10000));
        // One discard for the first try-out and two for the double press, three in all. Only the
        // last reading runs to its end and matches the reference.
        QCOMPARE(m_capture->Discards(), discards + 3);
        QVERIFY2(Similar(m_capture->Last(), alone), Describe(m_capture->Last(), alone).c_str());
    }

    // ---- The voice list and saving ---------------------------------------------------------

    void chosenVoiceIsSavedAndSelectedAgain() {
        Open();
        QListWidget* list = VoiceList();
        if (list->count() < 2) {
            QSKIP("fewer than two voices installed");
        }
        // The middle row, so the choice differs from both ends of the list.
        const int row = list->count() / 2;
        QListWidgetItem* item = list->item(row);
        const QString text = item->text();
        // Scrolled into view first, so the click lands on the item rather than outside the
        // viewport.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(item).center());
        QCOMPARE(list->currentRow(), row);
        QCOMPARE(VoiceLabel()->text(), text);
        // The engine speaks with the chosen voice at once.
        std::vector<std::string> voices = m_engine->ListVoices();
        const Pcm heard = TryOut(kSample);
        // Selecting the row's voice directly gives the reference for what the window's click
        // should already have chosen.
        m_engine->SelectVoice(voices[static_cast<std::size_t>(row)]);
        const Pcm chosen = Reading(kSample);
        QVERIFY2(Similar(heard, chosen), Describe(heard, chosen).c_str());

        // Whatever the 0.37 click gives is read back from the label. The rate's left end is -10.
        ClickAt(VolumeSlider(), 0.37);
        ClickAt(RateSlider(), 0.0);
        const QString volume = VolumeLabel()->text();
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        // Compared in raw GBK: the stored voice must be byte for byte the engine's name.
        QCOMPARE(IniRead(SettingsPath, G("语音设置"), G("现行语音库")),
                 voices[static_cast<std::size_t>(row)]); // exactly the item's text, in GBK
        QCOMPARE(Stored("朗读音量"), volume);
        QCOMPARE(Stored("朗读语速"), QStringLiteral("-10"));
        QFile file(FilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is checked: CRLF line ends, and the keys in the order volume, rate,
        // voice. The volume label holds ASCII digits, so toLatin1 gives its bytes.
        QCOMPARE(file.readAll(),
                 QByteArray::fromStdString(G("[语音设置]\r\n朗读音量=")) + volume.toLatin1() +
                     G("\r\n朗读语速=-10\r\n现行语音库=").c_str() +
                     QByteArray::fromStdString(voices[static_cast<std::size_t>(row)]) + "\r\n");
        file.close();

        // Reopening must restore the selection, the scroll position and both slider labels from
        // the saved file.
        m_window.reset();
        Open();
        QCOMPARE(VoiceList()->currentRow(), row);
        QCOMPARE(TopRow(), std::min(row, VoiceList()->verticalScrollBar()->maximum()));
        QCOMPARE(VolumeLabel()->text(), volume);
        QCOMPARE(RateLabel()->text(), QStringLiteral("-10"));
    }

    // A value the file holds under another section or key stays as it was.
    void savingKeepsTheRestOfTheFile() {
        // The file holds another section, and a volume but no rate or voice.
        WriteSettingsFile(m_folder->Path(),
                          QStringLiteral("[用户信息]\n用户姓名=小明\n[语音设置]\n朗读音量=80\n"));
        Open();
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        QFile file(FilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The other section and the stored 80 stay. The missing rate and voice are written with
        // the window's opening values, -2 and the standard voice.
        QCOMPARE(file.readAll(),
                 QByteArray::fromStdString(G("[用户信息]\r\n用户姓名=小明\r\n[语音设置]\r\n"
                                             "朗读音量=80\r\n朗读语速=-2\r\n现行语音库=")) +
                     QByteArray::fromStdString(G(kStandardChineseVoice)) + "\r\n");
    }

    // ---- The try-out box's character rule ----------------------------------------------------

    void tryOutBoxCharacterRule_data() {
        // Each row gives the text before, how the input is sent, the input, a key, and the text
        // expected.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("how"); // keys, key, ime
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        const QString s = QStringLiteral("学");
        QTest::newRow("Latin letters") << s << "keys"
                                       << "abcXYZ" << 0 << s;
        QTest::newRow("digits") << s << "keys"
                                << "0123456789" << 0 << s;
        QTest::newRow("space and punctuation") << s << "keys"
                                               << " ,.!?;'" << 0 << s;
        QTest::newRow("Return") << s << "key"
                                << "" << int(Qt::Key_Return) << s;
        QTest::newRow("keypad Enter") << s << "key"
                                      << "" << int(Qt::Key_Enter) << s;
        QTest::newRow("Tab") << s << "key"
                             << "" << int(Qt::Key_Tab) << s;
        // Backspace is not blocked: it removes the last character.
        QTest::newRow("Backspace") << QStringLiteral("学习") << "key"
                                   << "" << int(Qt::Key_Backspace) << s;
        QTest::newRow("Chinese key presses") << s << "text"
                                             << "习汉字" << 0 << QStringLiteral("学习汉字");
        QTest::newRow("full-width punctuation") << s << "text"
                                                << "，。" << 0 << QStringLiteral("学，。");
        // One key event carrying Latin and Chinese text keeps only the Chinese part.
        QTest::newRow("a key giving Latin and Chinese") << s << "text"
                                                        << "a习" << 0 << QStringLiteral("学习");
        QTest::newRow("input method commit") << s << "ime"
                                             << "习汉字" << 0 << QStringLiteral("学习汉字");
        // An input method commit is filtered the same way: "ab习 1" leaves only 习.
        QTest::newRow("input method commit with Latin") << s << "ime"
                                                        << "ab习 1" << 0 << QStringLiteral("学习");
    }
    void tryOutBoxCharacterRule() {
        QFETCH(QString, before);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(int, key);
        QFETCH(QString, after);
        Open();
        TryOutBox* box = Box();
        box->setPlainText(before);
        box->setFocus();
        // The cursor goes to the end, so input is added after the existing text.
        box->moveCursor(QTextCursor::End);
        if (how == QLatin1String("keys")) {
            QTest::keyClicks(box, input);
        } else if (how == QLatin1String("key")) {
            QTest::keyClick(box, static_cast<Qt::Key>(key));
        } else if (how == QLatin1String("text")) {
            for (QChar c : input) {
                // Key_unknown with the character as text, as a key press arrives when the keyboard
                // produces a Chinese character with no key code of its own.
                QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
        } else {
            // Preedit first, as an input method shows what is being composed, then the commit.
            QInputMethodEvent compose(QStringLiteral("xi"), {});
            QApplication::sendEvent(box, &compose);
            // A commit with no preedit string also ends the composition started above.
            QInputMethodEvent commit;
            commit.setCommitString(input);
            QApplication::sendEvent(box, &commit);
        }
        QCOMPARE(box->toPlainText(), after);
        // No input, Return included, may close the window.
        QVERIFY(m_window->isVisible());
    }

    // Editing keys and shortcuts work as usual in the try-out box.
    void tryOutBoxEditsAsUsual() {
        Open();
        TryOutBox* box = Box();
        box->setPlainText(QStringLiteral("学习汉字"));
        box->setFocus();
        box->moveCursor(QTextCursor::Start);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->toPlainText(), QStringLiteral("习汉字"));
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->toPlainText(), QStringLiteral("汉字"));
        // Select all, cut, then paste uses the clipboard, so the cut text must come back whole.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QString());
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("汉字"));
    }

    // ---- Keys and closing ------------------------------------------------------------------

    void keysAreDiscarded_data() {
        // Every key is tried on the window and on each control except the box, where most keys
        // edit text. The box gets only Alt+F4.
        QTest::addColumn<QString>("name"); // empty: the window itself
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        struct Target {
            const char* row;
            QString name;
        };
        // Arrow, page, end and space keys would move the sliders or the list, and Return, Enter or
        // Space would press a button, if any of them were handled.
        const Target targets[] = {{"window", QString()},
                                  {"volume slider", QStringLiteral("滑块条音量")},
                                  {"rate slider", QStringLiteral("滑块条语速")},
                                  {"voice list", QStringLiteral("列表框1")},
                                  {"try out", QStringLiteral("按钮试听")},
                                  {"save", QStringLiteral("按钮保存")},
                                  {"leave", QStringLiteral("按钮取消")}};
        const std::pair<const char*, std::pair<int, int>> keys[] = {
            {"Escape", {Qt::Key_Escape, Qt::NoModifier}},
            {"Return", {Qt::Key_Return, Qt::NoModifier}},
            {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
            {"Space", {Qt::Key_Space, Qt::NoModifier}},
            {"Alt+F4", {Qt::Key_F4, Qt::AltModifier}},
            {"Left", {Qt::Key_Left, Qt::NoModifier}},
            {"Right", {Qt::Key_Right, Qt::NoModifier}},
            {"Down", {Qt::Key_Down, Qt::NoModifier}},
            {"PageUp", {Qt::Key_PageUp, Qt::NoModifier}},
            {"End", {Qt::Key_End, Qt::NoModifier}},
            {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
            {"letter", {Qt::Key_A, Qt::NoModifier}}};
        for (const Target& target : targets) {
            for (const auto& [keyName, key] : keys) {
                QTest::addRow("%s, %s", target.row, keyName)
                    << target.name << key.first << key.second;
            }
        }
        QTest::newRow("try-out box, Alt+F4")
            << QStringLiteral("超级编辑框1") << int(Qt::Key_F4) << int(Qt::AltModifier);
    }
    void keysAreDiscarded() {
        QFETCH(QString, name);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Open();
        QWidget* target = name.isEmpty() ? m_window.get() : m_window->findChild<QWidget*>(name);
        QVERIFY(target != nullptr);
        // Row 1 is made current when the list has two items, so Up or Down would have somewhere to
        // move. With one item row 0 is used, and with an empty list -1.
        VoiceList()->setCurrentRow(std::min(1, VoiceList()->count() - 1));
        const int volume = VolumeSlider()->value();
        const int rate = RateSlider()->value();
        const int voiceRow = VoiceList()->currentRow();
        const QString text = Box()->toPlainText();
        // The baseline is taken so that a try-out started by Space or Return on 按钮试听 would show as
        // one more discard.
        const int discards = m_capture->Discards();
        target->setFocus();
        QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        // Escape and Alt+F4 must not close the window.
        QVERIFY(m_window->isVisible());
        QCOMPARE(VolumeSlider()->value(), volume);
        QCOMPARE(RateSlider()->value(), rate);
        QCOMPARE(VoiceList()->currentRow(), voiceRow);
        QCOMPARE(Box()->toPlainText(), text);
        QCOMPARE(m_capture->Discards(), discards); // no try-out began
        QVERIFY(!QFile::exists(FilePath()));       // nothing was saved
    }

    void closeRequestsAreRefused() {
        Open();
        // close() returns false when the close is refused, and reject() does not hide the window
        // either. Only its buttons close it.
        QVERIFY(!m_window->close());
        m_window->reject();
        QVERIFY(m_window->isVisible());
    }

    // Through the entry point: it returns once the window has closed, either way, and the
    // window's going stops the reading in progress.
    void entryPointReturnsAndStopsTheReading_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("saved");
        QTest::newRow("leave") << QStringLiteral("按钮取消") << false;
        QTest::newRow("save") << QStringLiteral("按钮保存") << true;
    }
    void entryPointReturnsAndStopsTheReading() {
        QFETCH(QString, button);
        QFETCH(bool, saved);
        // Six copies of the text, so the reading is still running when the window is closed.
        const QString longText = kDesignText.repeated(6);
        const Pcm whole = Reading(longText);
        QVERIFY(!whole.empty());
        int discardsAtClose = -1;
        bool sawWindow = false;
        // ShowSpeechSettingsWindow blocks in the window's modal loop, so the steps run from a
        // zero-time timer inside that loop and find the window as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<SpeechSettingsWindow*>(QApplication::activeModalWidget());
            sawWindow = window != nullptr;
            if (window == nullptr) {
                return;
            }
            window->findChild<TryOutBox*>(QStringLiteral("超级编辑框1"))->setPlainText(longText);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮试听")),
                              Qt::LeftButton);
            // Taken after the try-out has started, so any further discard must come from the
            // closing.
            discardsAtClose = m_capture->Discards();
            QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        // Returns only once the window has closed, whichever button closed it.
        ShowSpeechSettingsWindow(nullptr, m_engine.get());
        QVERIFY(sawWindow);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(m_engine->WaitUntilIdle(10000));
        // Exactly one more discard: the window's going stopped the running reading.
        QCOMPARE(m_capture->Discards(), discardsAtClose + 1);
        const Pcm afterClose = m_capture->Last();
        // A cut-off reading is under half the length of the full one.
        QVERIFY2(afterClose.size() < whole.size() / 2, Describe(afterClose, whole).c_str());
        // The file exists only when the window was saved.
        QCOMPARE(QFile::exists(FilePath()), saved);
    }

    // ---- The voice name rule ---------------------------------------------------------------

    void voiceBeginsWith_data() {
        // Per the rows, a caption matches when it is a beginning of the voice name, with ASCII
        // letters compared case-insensitively. Ä and full-width letters keep their case. An empty
        // caption matches any name. '[' and '{' differ only in the bit that separates cases, yet
        // are not letters and do not match.
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("begins");
        QTest::newRow("same") << "中文普通话"
                              << "中文普通话" << true;
        QTest::newRow("beginning") << "中文普通话"
                                   << "中文" << true;
        QTest::newRow("longer caption") << "中文"
                                        << "中文普通话" << false;
        QTest::newRow("Latin case") << "Chinese (Mandarin)"
                                    << "cHINESE" << true;
        QTest::newRow("mixed") << "中文Voice女声"
                               << "中文vOICE" << true;
        QTest::newRow("other letters keep case") << "Äb"
                                                 << "äb" << false;
        QTest::newRow("full-width letters keep case") << "Ａb"
                                                      << "ａb" << false;
        QTest::newRow("empty caption") << "中文"
                                       << "" << true;
        QTest::newRow("different") << "中文粤语"
                                   << "中文普" << false;
        QTest::newRow("bracket is not a letter") << "[x"
                                                 << "{x" << false;
    }
    void voiceBeginsWith() {
        QFETCH(QString, voice);
        QFETCH(QString, caption);
        QFETCH(bool, begins);
        QCOMPARE(VoiceBeginsWith(voice, caption), begins);
    }
};

// QTEST_MAIN creates the QApplication and runs every test slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(SpeechSettingsWindowTest)
#include "SpeechSettingsWindowTest.moc"
