// SpeechSettingsWindow as it opens: the controls and their looks, the values and the voice
// taken from the settings file, and the rule by which a stored voice name finds its item.
#include "SpeechSettingsFixture.h"

#include "speech/StandardVoice.h"
#include "voice/VoicePack.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace kivola;
using namespace kivola::test;

// Each slot runs with the fixture's init before it and cleanup after it, so every test starts with
// an empty settings folder, a fresh engine made without the recorded voice, and no window until it
// calls Open.
class SpeechSettingsOpeningTest : public SpeechSettingsFixture {
    Q_OBJECT

private slots:
    // ---- The window and its controls -------------------------------------------------------

    void windowIsFramelessCentredAndTitled() {
        SpeechSettingsWindow& w = Open();
        // The window has a fixed size, so the whole layout in the table below is checked in these
        // exact pixels.
        QCOMPARE(w.size(), QSize(359, 500));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.windowTitle(), QStringLiteral("语音设置"));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The window is centred by comparing its centre point with the primary screen's, so an odd
        // pixel of difference in size on either side still counts.
        QCOMPARE(w.geometry().center(), screen.center());
        QVERIFY(HasCursor(&w, CursorId::Arrow));
        // A null grab would mean the window could not be painted at all.
        QVERIFY(!w.grab().isNull());
    }

    // One row per control, named by the control's object name, so a failure report names the
    // control that is wrong.
    void controlsLookAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        // Text is compared only for labels, buttons and the edit box; the sliders and the list
        // fall through every branch below, so their null text is never used.
        QTest::addColumn<QString>("text");  // null: not checked
        QTest::addColumn<QColor>("colour"); // invalid: not checked
        QTest::addColumn<bool>("heading");

        const QColor blue(0, 0, 255), green(0, 128, 0), low(88, 48, 224), red(255, 0, 0),
            magenta(255, 0, 255);
        // Each row is added through this lambda so that the row's tag and the name column always
        // hold the same string.
        auto row = [](const char* name, QRect place, QString text, QColor colour, bool heading) {
            QTest::newRow(name) << QString::fromUtf8(name) << place << text << colour << heading;
        };
        row("标签7", {21, 53, 80, 31}, QStringLiteral("音量设置"), blue, true);
        row("滑块条音量", {23, 87, 310, 15}, QString(), QColor(), false);
        // 100 and -2 are the values shown when no settings file exists, as
        // opensWithoutASettingsFile checks.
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
        // With no stored voice the label names this platform's standard Chinese voice.
        row("语音库标签", {23, 208, 310, 16}, QString::fromUtf8(kStandardChineseVoice), red, false);
        row("列表框1", {23, 225, 310, 136}, QString(), QColor(), false);
        row("标签10", {21, 361, 80, 24}, QStringLiteral("朗读测试"), blue, true);
        // The box starts with the design text, which opens with two full-width spaces.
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
        auto* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), place);
        QVERIFY(control->isVisible());
        // Sliders and the list are none of these types, so for them only their place and
        // visibility are checked.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(label->autoFillBackground());
            // Every label fills its own background with the same grey whatever its text colour.
            QCOMPARE(label->palette().color(QPalette::Window), QColor(236, 236, 236));
            QCOMPARE(label->palette().color(QPalette::WindowText), colour);
            if (heading) {
                QCOMPARE(label->font().family(), QStringLiteral("楷体_GB2312"));
                QCOMPARE(label->font().pixelSize(), 19);
            } else {
                // Only headings get their own font; every other label keeps the application font
                // unchanged.
                QCOMPARE(label->font(), QApplication::font());
            }
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            // No button is default or auto-default, so in this dialog the Enter key presses none
            // of them.
            QVERIFY(!button->autoDefault() && !button->isDefault());
        } else if (auto* box = qobject_cast<QTextEdit*>(control)) {
            QCOMPARE(box->toPlainText(), text);
            // The box rejects rich text, so pasted text stays plain.
            QVERIFY(!box->acceptRichText());
        }
    }

    // The cursor is stored as an int and cast back to CursorId in the test.
    void controlsHaveTheirCursors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cursor");
        QTest::newRow("volume slider") << QStringLiteral("滑块条音量") << int(CursorId::Hand);
        QTest::newRow("rate slider") << QStringLiteral("滑块条语速") << int(CursorId::Hand);
        QTest::newRow("voice list") << QStringLiteral("列表框1") << int(CursorId::Hand);
        QTest::newRow("try-out box") << QStringLiteral("超级编辑框1") << int(CursorId::Edit);
        QTest::newRow("try out") << QStringLiteral("按钮试听") << int(CursorId::Button);
        QTest::newRow("save") << QStringLiteral("按钮保存") << int(CursorId::Button);
        QTest::newRow("leave") << QStringLiteral("按钮取消") << int(CursorId::Leave);
        // A heading sets no cursor of its own, so it shows the window's arrow.
        QTest::newRow("a heading keeps the window's")
            << QStringLiteral("标签7") << int(CursorId::Arrow);
    }
    void controlsHaveTheirCursors() {
        QFETCH(QString, name);
        QFETCH(int, cursor);
        Open();
        auto* control = m_window->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QVERIFY(HasCursor(control, static_cast<CursorId>(cursor)));
        // Inside a scroll area the mouse is over its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
            QVERIFY(HasCursor(area->viewport(), static_cast<CursorId>(cursor)));
        }
    }

    // With or without the art, the sliders draw their handle where the position says.
    void sliderHandleFollowsThePosition() {
        Open();
        PictureSlider* slider = VolumeSlider();
        // The handle's width is taken once and compared at the end, so it must not change with the
        // position.
        const int handle = slider->HandleRect().width();
        slider->setValue(0);
        QCOMPARE(slider->HandleRect().left(), 0);
        slider->setValue(100);
        // With a range of 0 to 100, the right edge of the handle reaches the last pixel column at
        // width - 1.
        QCOMPARE(slider->HandleRect().right(), slider->width() - 1);
        slider->setValue(50);
        // At the midpoint the handle's centre may be off by one pixel because the pixel arithmetic
        // rounds.
        QVERIFY(std::abs(slider->HandleRect().center().x() - slider->width() / 2) <= 1);
        QCOMPARE(slider->HandleRect().width(), handle);
        QVERIFY(!slider->grab().isNull());
    }

    // ---- Opening ---------------------------------------------------------------------------

    void opensWithoutASettingsFile() {
        Open();
        QCOMPARE(VolumeSlider()->value(), VolumeSlider()->maximum());
        QCOMPARE(VolumeLabel()->text(), QStringLiteral("100"));
        // The rate slider's position is the rate plus 10, so rate -2 sits at position 8 on a 0 to
        // 20 scale.
        QCOMPARE(RateSlider()->value(), 8); // two steps left of the middle
        QCOMPARE(RateLabel()->text(), QStringLiteral("-2"));
        // This platform's standard Chinese voice stands where the file has no voice.
        QCOMPARE(VoiceLabel()->text(), QString::fromUtf8(kStandardChineseVoice));
        QCOMPARE(Box()->toPlainText(), kDesignText);
        QVERIFY(Box()->toPlainText().startsWith(QStringLiteral("　　")));
        // Merely opening the window must not create the settings file.
        QVERIFY(!QFile::exists(FilePath())); // opening writes nothing
    }

    // With the prepared recordings the recorded voice heads the list and, with no settings
    // file, is the voice chosen; the try-out plays the recordings themselves, and saving
    // stores the voice's name.
    void recordedVoiceLeadsAndIsChosen() {
        // This replaces the engine made in init with one that also has the recorded voice.
        MakeEngine(KIVOLA_VOICE_PACK);
        Open();
        const QString recorded = QString::fromUtf8(kHumanChineseVoice);
        QVERIFY(VoiceList()->count() > 1);
        QCOMPARE(VoiceList()->item(0)->text(), recorded);
        QCOMPARE(VoiceList()->currentRow(), 0);
        // TopRow of 0 means the list is scrolled to its top, so the chosen item can be seen.
        QCOMPARE(TopRow(), 0);
        QCOMPARE(VoiceLabel()->text(), recorded);

        voice::VoicePack pack;
        std::vector<std::int16_t> xue;
        QVERIFY(pack.Open(KIVOLA_VOICE_PACK) && pack.Read("xue2", xue));
        // A click at half of the 310-pixel width lands at x 155, which is position 10, rate 0.
        ClickAt(RateSlider(), 0.5); // rate 0: the recording at its own speed
        const Pcm heard = TryOut(QStringLiteral("学"));
        // The heard audio may be longer than the recording but must begin with exactly its
        // samples.
        QVERIFY2(heard.size() >= xue.size() && std::equal(xue.begin(), xue.end(), heard.begin()),
                 Describe(heard, xue).c_str());

        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        QCOMPARE(Stored("现行语音库"), recorded);
    }

    void storedValuesPlaceTheSliders_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("volumePosition");
        QTest::addColumn<int>("ratePosition");
        // Rate 5 maps to position 15 and volume 37 to position 37.
        QTest::newRow("inside the ranges") << "37"
                                           << "5" << 37 << 15;
        QTest::newRow("both ends") << "0"
                                   << "-10" << 0 << 0;
        QTest::newRow("top ends") << "100"
                                  << "10" << 100 << 20;
        QTest::newRow("beyond the ends") << "150"
                                         << "-20" << 100 << 0;
        // A rate too large for an int still lands at the top end rather than wrapping round.
        QTest::newRow("negative volume, huge rate") << "-5"
                                                    << "99999999999" << 0 << 20;
        // The largest int as a rate still gives position 20, so adding 10 to it does not wrap.
        QTest::newRow("largest rate number") << "2147483647"
                                             << "2147483647" << 100 << 20;
        // Fractions are cut toward zero: 42.9 gives 42, and -2.9 gives rate -2, which is position
        // 8.
        QTest::newRow("fractions and text") << "42.9"
                                            << "-2.9" << 42 << 8;
        // Text that is not a number counts as 0: volume 0, and rate 0 at position 10.
        QTest::newRow("not numbers") << "abc" << QStringLiteral("快") << 0 << 10;
    }
    void storedValuesPlaceTheSliders() {
        QFETCH(QString, volume);
        QFETCH(QString, rate);
        QFETCH(int, volumePosition);
        QFETCH(int, ratePosition);
        // The file must be written before Open, because the window reads it while opening.
        WriteSettingsFile(
            m_folder->Path(),
            QStringLiteral("[语音设置]\n朗读音量=%1\n朗读语速=%2\n").arg(volume, rate));
        Open();
        QCOMPARE(VolumeSlider()->value(), volumePosition);
        QCOMPARE(VolumeLabel()->text(), QString::number(volumePosition));
        QCOMPARE(RateSlider()->value(), ratePosition);
        // The rate label shows the position minus 10.
        QCOMPARE(RateLabel()->text(), QString::number(ratePosition - 10));
    }

    // The opening hands the sliders' values to the engine, not the voice.
    void openingGivesTheSlidersToTheEngine() {
        // Applying the defaults first makes the reference reading use exactly the values the
        // window will later give the engine.
        ApplyStoredValues(); // no file: volume 100, rate -2
        const Pcm before = Reading(kSample);
        m_engine->SetRate(10);
        // These changes must be undone by opening the window; if opening did not pass the sliders
        // to the engine, the try-out would differ from the reference.
        m_engine->SetVolume(10);
        Open();
        const Pcm heard = TryOut(kSample);
        QVERIFY2(Similar(heard, before), Describe(heard, before).c_str());
    }

    void storedVoiceNotInstalled() {
        WriteSettingsFile(m_folder->Path(),
                          QStringLiteral("[语音设置]\n现行语音库=<b>No such voice</b>\n"));
        Open();
        QCOMPARE(VoiceLabel()->text(), QStringLiteral("<b>No such voice</b>"));
        QVERIFY(VoiceList()->count() > 0);
        // No item begins with the stored name, so nothing is current or selected and the list
        // stays scrolled to the top.
        QCOMPARE(VoiceList()->currentRow(), -1);
        QVERIFY(VoiceList()->selectedItems().isEmpty());
        QCOMPARE(VoiceList()->verticalScrollBar()->value(), 0);
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        // Saving keeps the unknown name rather than replacing it with a listed voice.
        QCOMPARE(Stored("现行语音库"), QStringLiteral("<b>No such voice</b>"));
    }

    // The list holds the engine's voices in its order; the first one that begins with the
    // stored name is selected and shown first, and the engine keeps its own voice.
    void storedBeginningSelectsTheLongerItem_data() {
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
        for (const std::string& voice : m_engine->ListVoices()) {
            listed.push_back(ToQ(voice));
        }
        // The list must hold the same voices as the engine, in the same order.
        QCOMPARE(static_cast<std::size_t>(VoiceList()->count()), listed.size());
        for (int row = 0; row < VoiceList()->count(); ++row) {
            QCOMPARE(VoiceList()->item(row)->text(), listed[static_cast<std::size_t>(row)]);
        }
        QString beginning;
        // A beginning that no earlier item shares ensures the first match is this row and not an
        // earlier one.
        const int row = ItemWithUniqueBeginning(beginning);
        if (row < 0) {
            QSKIP("no installed voice name has a beginning of its own");
        }
        if (otherCase) {
            // The beginning is switched to upper case if that changes it, and otherwise to lower
            // case.
            const QString swapped =
                beginning.toUpper() != beginning ? beginning.toUpper() : beginning.toLower();
            // If neither case changes it, the beginning has no cased letters and the case rule
            // cannot be tested.
            if (swapped == beginning) {
                QSKIP("the voice name has no Latin letters");
            }
            beginning = swapped;
        }
        // The window is closed before the name is stored, so the next Open reads the new value
        // from the file.
        m_window.reset();
        QVERIFY(SetVoiceName(FromQ(beginning)));

        Open();
        QCOMPARE(VoiceLabel()->text(), beginning);
        QCOMPARE(VoiceList()->currentRow(), row);
        // Rows near the end cannot scroll to the top; the scroll bar's maximum, counted in rows,
        // caps where the list can go.
        QCOMPARE(TopRow(), std::min(row, VoiceList()->verticalScrollBar()->maximum()));
        const Pcm heard = TryOut(kSample);
        // The try-out still sounds like the reference reading, so matching an item does not switch
        // the engine's voice.
        QVERIFY2(Similar(heard, before), Describe(heard, before).c_str());
        // Saved without choosing another voice: the stored name goes back unchanged.
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        QCOMPARE(Stored("现行语音库"), beginning);
    }

    void withoutAnEngine() {
        // Without an engine the list stays empty, but the sliders, the try-out and saving still
        // work.
        Open(nullptr);
        QCOMPARE(VoiceList()->count(), 0);
        QCOMPARE(VolumeLabel()->text(), QStringLiteral("100"));
        // The left end of the rate slider is position 0, which is rate -10.
        ClickAt(RateSlider(), 0.0);
        QCOMPARE(RateLabel()->text(), QStringLiteral("-10"));
        QTest::mouseClick(Button("按钮试听"), Qt::LeftButton);
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        // Saving closes the window.
        QVERIFY(!m_window->isVisible());
        QCOMPARE(Stored("朗读音量"), QStringLiteral("100"));
        QCOMPARE(Stored("朗读语速"), QStringLiteral("-10"));
        QCOMPARE(Stored("现行语音库"), QString::fromUtf8(kStandardChineseVoice));
        // The capture's discard count must still be zero after the try-out with no engine.
        QCOMPARE(m_capture->Discards(), 0);
    }
    // ---- The voice name rule ---------------------------------------------------------------

    void voiceBeginsWith_data() {
        // A caption matches when it is a beginning of the voice name, where ASCII letters compare
        // without regard to case.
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
        // Only ASCII letters ignore case; Ä and ä, like the full-width pair below, must match
        // exactly.
        QTest::newRow("other letters keep case") << "Äb"
                                                 << "äb" << false;
        QTest::newRow("full-width letters keep case") << "Ａb"
                                                      << "ａb" << false;
        // An empty caption is a beginning of any name.
        QTest::newRow("empty caption") << "中文"
                                       << "" << true;
        QTest::newRow("different") << "中文粤语"
                                   << "中文普" << false;
        // '[' (0x5B) and '{' (0x7B) differ by 0x20 like an ASCII case pair, but they are not
        // letters, so they do not match.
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

// QTEST_MAIN creates the application object that the widgets need and runs every private slot in
// turn.
QTEST_MAIN(SpeechSettingsOpeningTest)
#include "SpeechSettingsOpeningTest.moc"
