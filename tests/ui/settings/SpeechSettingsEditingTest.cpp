// SpeechSettingsWindow in use: the sliders and the voice list driving a real speech engine
// (its output captured), the try-out, saving, the try-out box's character rule, the keys
// discarded, and stopping the speech when the window goes.
#include "SpeechSettingsFixture.h"

#include "speech/StandardVoice.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

using namespace kivola;
using namespace kivola::test;

// Each test opens the window over the fixture's engine, whose output is captured as PCM. The tests
// then compare lengths, peaks and similarity of those captures rather than exact samples, and read
// the settings file directly for saving.
class SpeechSettingsEditingTest : public SpeechSettingsFixture {
    Q_OBJECT

private slots:
    // ---- Sliders and the try-out -----------------------------------------------------------

    // With espeak-ng's standard voice, and with the recorded voice (the standard voice when
    // its recordings are there).
    void slidersDriveTheEngineAtOnce_data() {
        // where is the click position as a fraction of the slider's width. shown is the expected
        // value label, and effect is how the second try-out must differ from the first.
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("rate");
        QTest::addColumn<double>("where");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("effect");
        const struct {
            const char* name;
            bool rate;
            double where;
            const char* shown;
            const char* effect;
        } rows[] = {{"rate at its left end", true, 0.0, "-10", "slower"},
                    {"rate at its right end", true, 1.0, "10", "faster"},
                    {"rate in the middle", true, 0.5, "0", "faster"},
                    {"volume at its left end", false, 0.0, "0", "silent"},
                    {"volume in the middle", false, 0.5, "50", "quieter"}};
        // Every row runs twice, first with the standard voice and then with the recorded one, and
        // the row names carry a prefix to tell them apart.
        for (const bool recorded : {false, true}) {
            for (const auto& row : rows) {
                QTest::addRow("%s%s", recorded ? "recorded voice, " : "", row.name)
                    << recorded << row.rate << row.where << QString::fromUtf8(row.shown)
                    << QString::fromUtf8(row.effect);
            }
        }
    }
    void slidersDriveTheEngineAtOnce() {
        QFETCH(bool, recorded);
        QFETCH(bool, rate);
        QFETCH(double, where);
        QFETCH(QString, shown);
        QFETCH(QString, effect);
        if (recorded) {
            // The engine is replaced before Open, so the window is built over the recorded voice
            // pack.
            MakeEngine(KIVOLA_VOICE_PACK);
        }
        Open();
        if (recorded) {
            QCOMPARE(VoiceLabel()->text(), QString::fromUtf8(kHumanChineseVoice));
            // Confirms the recorded voice is current and that 学 is read from a recording rather
            // than synthesised.
            QCOMPARE(m_engine->ReadingOf(G("学"), ""), std::string("recording:xue2"));
        }
        // The reference is a try-out at the opened values. The same sample is then tried again
        // after one slider click.
        const Pcm before = TryOut(kSample);
        QVERIFY(!before.empty());
        ClickAt(rate ? RateSlider() : VolumeSlider(), where);
        QCOMPARE((rate ? RateLabel() : VolumeLabel())->text(), shown);
        const Pcm after = TryOut(kSample);
        const QString what = QString::fromStdString(Describe(after, before));
        // Slower needs more than six fifths of the reference length: a 10000-sample reference
        // needs over 12000. The rate middle shows 0, which is above the stored default of -2 seen
        // in savingKeepsTheRestOfTheFile, so it counts as faster.
        if (effect == QLatin1String("slower")) {
            QVERIFY2(after.size() > before.size() * 6 / 5, qPrintable(what));
        } else if (effect == QLatin1String("faster")) {
            QVERIFY2(after.size() < before.size(), qPrintable(what));
        } else if (effect == QLatin1String("silent")) {
            QVERIFY2(Peak(after) == 0, qPrintable(what));
        } else {
            // Quieter means a peak under three quarters of the reference's: a peak of 20000 must
            // drop below 15000.
            QVERIFY2(Peak(after) < Peak(before) * 3 / 4, qPrintable(what));
        }
        // The engine follows the slider at once, but the file is not written.
        QVERIFY(!QFile::exists(FilePath())); // nothing is stored before saving
    }

    void draggingFollowsTheMouse() {
        Open();
        PictureSlider* slider = RateSlider();
        // Pressing at the right edge gives 10, and a move to x=0 with the left button held gives
        // -10. Releasing at the middle gives 0 and ends the drag.
        const int y = slider->height() / 2;
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 1, y));
        QCOMPARE(RateLabel()->text(), QStringLiteral("10"));
        // The move event lists Qt::LeftButton among its held buttons, so the slider treats it as a
        // drag rather than a hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(0, y), slider->mapToGlobal(QPointF(0, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        QCOMPARE(RateLabel()->text(), QStringLiteral("-10"));
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() / 2, y));
        QCOMPARE(RateLabel()->text(), QStringLiteral("0"));
        QVERIFY(!slider->isSliderDown());
    }

    // A cancelled preview: the stored rate comes back once the opener has applied the file.
    void cancelLeavesTheStoredRate() {
        // Writes -2 to the file, and ApplyStoredValues sets the engine from it as the opener
        // would. The reading taken then serves as the stored-rate reference.
        QVERIFY(SetReadingRate(-2));
        ApplyStoredValues();
        const Pcm stored = Reading(kSample);
        Open();
        ClickAt(RateSlider(), 0.0);
        QCOMPARE(RateLabel()->text(), QStringLiteral("-10"));
        const Pcm slow = TryOut(kSample);
        QVERIFY2(slow.size() > stored.size() * 6 / 5, Describe(slow, stored).c_str());
        // After cancelling, the file still holds -2. Reapplying it gives speech similar to the
        // reference, so the preview rate did not persist.
        QTest::mouseClick(Button("按钮取消"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(Stored("朗读语速"), QStringLiteral("-2"));
        ApplyStoredValues();
        const Pcm again = Reading(kSample);
        QVERIFY2(Similar(again, stored), Describe(again, stored).c_str());
    }

    void tryOutSpeaksTheWholeTextAndRestarts() {
        Open();
        // The newline checks that the try-out reads both lines as one text, matching a direct
        // reading of the whole.
        const QString text = QStringLiteral("学习汉字\n天天向上");
        const Pcm alone = Reading(text);
        const int discards = m_capture->Discards();
        const Pcm heard = TryOut(text);
        QVERIFY2(Similar(heard, alone), Describe(heard, alone).c_str());
        // One try-out adds one discard. Two quick presses add two, and the last capture still
        // matches the whole text, so the second press restarted from the beginning.
        QCOMPARE(m_capture->Discards(), discards + 1);
        // Pressed twice quickly: the second stops the first and starts from the beginning.
        QTest::mouseClick(Button("按钮试听"), Qt::LeftButton);
        QTest::mouseClick(Button("按钮试听"), Qt::LeftButton);
        QVERIFY(m_engine->WaitUntilIdle(10000));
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
        // The middle row is used, for example row 3 of 7, so that the check reaches past the first
        // item.
        const int row = list->count() / 2;
        QListWidgetItem* item = list->item(row);
        const QString text = item->text();
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(item).center());
        QCOMPARE(list->currentRow(), row);
        QCOMPARE(VoiceLabel()->text(), text);
        // The engine speaks with the chosen voice at once.
        std::vector<std::string> voices = m_engine->ListVoices();
        const Pcm heard = TryOut(kSample);
        m_engine->SelectVoice(voices[static_cast<std::size_t>(row)]);
        const Pcm chosen = Reading(kSample);
        QVERIFY2(Similar(heard, chosen), Describe(heard, chosen).c_str());

        // The volume label is read back rather than computed, so the checks do not depend on how
        // the slider maps positions to values.
        ClickAt(VolumeSlider(), 0.37);
        ClickAt(RateSlider(), 0.0);
        const QString volume = VolumeLabel()->text();
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(IniRead(SettingsPath, G("语音设置"), G("现行语音库")),
                 voices[static_cast<std::size_t>(row)]); // exactly the item's text, in GBK
        QCOMPARE(Stored("朗读音量"), volume);
        QCOMPARE(Stored("朗读语速"), QStringLiteral("-10"));
        QFile file(FilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is checked: one section with CRLF line endings, keys in the order volume,
        // rate, voice, and the voice id as raw bytes.
        QCOMPARE(file.readAll(),
                 QByteArray::fromStdString(G("[语音设置]\r\n朗读音量=")) + volume.toLatin1() +
                     G("\r\n朗读语速=-10\r\n现行语音库=").c_str() +
                     QByteArray::fromStdString(voices[static_cast<std::size_t>(row)]) + "\r\n");
        file.close();

        m_window.reset();
        Open();
        QCOMPARE(VoiceList()->currentRow(), row);
        // On reopening, the chosen row is scrolled to the top. Near the end of the list it stops
        // at the scroll bar's maximum instead: with a maximum of 20, row 25 leaves row 20 on top.
        QCOMPARE(TopRow(), std::min(row, VoiceList()->verticalScrollBar()->maximum()));
        QCOMPARE(VolumeLabel()->text(), volume);
        QCOMPARE(RateLabel()->text(), QStringLiteral("-10"));
    }

    // A value the file holds under another section or key stays as it was.
    void savingKeepsTheRestOfTheFile() {
        // The existing file uses LF endings and holds another section. After saving, every line
        // ends in CRLF, the other section survives, and the stored volume 80 is kept.
        WriteSettingsFile(m_folder->Path(),
                          QStringLiteral("[用户信息]\n用户姓名=小明\n[语音设置]\n朗读音量=80\n"));
        Open();
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        QFile file(FilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray::fromStdString(G("[用户信息]\r\n用户姓名=小明\r\n[语音设置]\r\n"
                                             "朗读音量=80\r\n朗读语速=-2\r\n现行语音库=")) +
                     QByteArray::fromStdString(G(kStandardChineseVoice)) + "\r\n");
    }

    // Values the file does not take are no success: the parent is told why.
    void refusedSaveIsReported() {
        // A refused save is reported once through RefusedSaves, and no file is created.
        test::RefusedSaves refused(m_folder->Path());
        Open();
        QTest::mouseClick(Button("按钮保存"), Qt::LeftButton);
        QCOMPARE(refused.reports, QStringList{test::kFolderNotWritableReport});
        QVERIFY(!m_folder->Exists());
    }

    // ---- The try-out box's character rule ----------------------------------------------------

    void tryOutBoxCharacterRule_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("how"); // keys, key, ime
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        const QString s = QStringLiteral("学");
        // Rows sent as keys carry Latin letters, digits or ASCII punctuation, and none of them is
        // admitted. Return, Enter and Tab insert nothing, while Backspace still deletes the last
        // character.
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
        QTest::newRow("Backspace") << QStringLiteral("学习") << "key"
                                   << "" << int(Qt::Key_Backspace) << s;
        // Text rows send characters with no key code. Chinese characters and full-width
        // punctuation are kept, and the a in a习 is dropped.
        QTest::newRow("Chinese key presses") << s << "text"
                                             << "习汉字" << 0 << QStringLiteral("学习汉字");
        QTest::newRow("full-width punctuation") << s << "text"
                                                << "，。" << 0 << QStringLiteral("学，。");
        QTest::newRow("a key giving Latin and Chinese") << s << "text"
                                                        << "a习" << 0 << QStringLiteral("学习");
        QTest::newRow("input method commit") << s << "ime"
                                             << "习汉字" << 0 << QStringLiteral("学习汉字");
        // From the commit ab习 1, only 习 is kept; the letters, the space and the digit are dropped.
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
        box->moveCursor(QTextCursor::End);
        if (how == QLatin1String("keys")) {
            QTest::keyClicks(box, input);
        } else if (how == QLatin1String("key")) {
            QTest::keyClick(box, static_cast<Qt::Key>(key));
        } else if (how == QLatin1String("text")) {
            // Each character goes as a press and a release with Key_unknown, so the box must judge
            // by the event's text alone.
            for (QChar c : input) {
                QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
        } else {
            // Preedit first, as an input method shows what is being composed, then the commit.
            QInputMethodEvent compose(QStringLiteral("xi"), {});
            QApplication::sendEvent(box, &compose);
            // The commit carries no preedit, so it replaces the composing xi with the committed
            // text.
            QInputMethodEvent commit;
            commit.setCommitString(input);
            QApplication::sendEvent(box, &commit);
        }
        // The window must stay visible as well, so Return and Enter do not close it from the box.
        QCOMPARE(box->toPlainText(), after);
        QVERIFY(m_window->isVisible());
    }

    // Editing keys and shortcuts work as usual in the try-out box.
    void tryOutBoxEditsAsUsual() {
        // Delete at the start removes 学, and Right then Backspace removes 习. Ctrl+A and Ctrl+X
        // empty the box through the clipboard, and Ctrl+V brings 汉字 back.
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
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QString());
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("汉字"));
    }

    // Ctrl+V with nothing on the clipboard ended the program (Qt 6.4's QTextEdit pastes a
    // null source): an empty clipboard, or one that holds no format, pastes nothing.
    void pasteFromAnEmptyClipboardInsertsNothing_data() {
        QTest::addColumn<bool>("emptyMime"); // false: the clipboard cleared
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("cleared, Ctrl+V") << false << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("cleared, Shift+Insert")
            << false << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
        QTest::newRow("no format, Ctrl+V") << true << int(Qt::Key_V) << int(Qt::ControlModifier);
    }
    void pasteFromAnEmptyClipboardInsertsNothing() {
        QFETCH(bool, emptyMime);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Open();
        TryOutBox* box = Box();
        box->setPlainText(QStringLiteral("学习"));
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        if (emptyMime) {
            // The clipboard takes ownership of the new QMimeData. An empty one offers no format at
            // all.
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
        } else {
            QGuiApplication::clipboard()->clear();
        }
        QTest::keyClick(box, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        // The key path and a direct paste() are both tried. The text must be unchanged afterwards,
        // and the window still open.
        box->paste();
        QCOMPARE(box->toPlainText(), QStringLiteral("学习"));
        QVERIFY(m_window->isVisible());
    }

    // ---- Keys and closing ------------------------------------------------------------------

    void keysAreDiscarded_data() {
        QTest::addColumn<QString>("name"); // empty: the window itself
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        struct Target {
            const char* row;
            QString name;
        };
        // Seven targets times twelve keys make 84 rows. The try-out box gets only Alt+F4 below,
        // because its other keys edit text.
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
        // Sets the current row to 1, or 0 with a single voice, or -1 with none. That way a key
        // that moved the selection would show up in the comparison.
        VoiceList()->setCurrentRow(std::min(1, VoiceList()->count() - 1));
        const int volume = VolumeSlider()->value();
        const int rate = RateSlider()->value();
        const int voiceRow = VoiceList()->currentRow();
        const QString text = Box()->toPlainText();
        const int discards = m_capture->Discards();
        target->setFocus();
        QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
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
        // close() returns false, and even reject() leaves the window on screen.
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
        // Six repetitions make the reading long enough to be cut short. whole is the uninterrupted
        // reference.
        const QString longText = kDesignText.repeated(6);
        const Pcm whole = Reading(longText);
        QVERIFY(!whole.empty());
        int discardsAtClose = -1;
        bool sawWindow = false;
        // ShowSpeechSettingsWindow blocks until the window closes, so this runs inside its modal
        // loop. The by-reference captures stay valid because that call returns before this
        // function does.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<SpeechSettingsWindow*>(QApplication::activeModalWidget());
            sawWindow = window != nullptr;
            if (window == nullptr) {
                return;
            }
            window->findChild<TryOutBox*>(QStringLiteral("超级编辑框1"))->setPlainText(longText);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮试听")),
                              Qt::LeftButton);
            // The count is taken just before closing, once the try-out has begun.
            discardsAtClose = m_capture->Discards();
            QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        ShowSpeechSettingsWindow(nullptr, m_engine.get());
        QVERIFY(sawWindow);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(m_engine->WaitUntilIdle(10000));
        // Closing ends the reading in progress exactly once. What was captured is under half of
        // the whole reading, so speech stopped instead of running to the end.
        QCOMPARE(m_capture->Discards(), discardsAtClose + 1);
        const Pcm afterClose = m_capture->Last();
        QVERIFY2(afterClose.size() < whole.size() / 2, Describe(afterClose, whole).c_str());
        // The file exists only when leaving through the save button.
        QCOMPARE(QFile::exists(FilePath()), saved);
    }
};

QTEST_MAIN(SpeechSettingsEditingTest)
#include "SpeechSettingsEditingTest.moc"
