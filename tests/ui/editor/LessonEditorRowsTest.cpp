// The lesson editor window's rows: the form as it opens, the lessons shown, what typing,
// input methods and pasting put into a row, the keys and mouse buttons that do nothing, and
// the byte counting behind the twenty-byte limit.
#include "LessonEditorFixture.h"

#include "assets/Assets.h"

#include <QGuiApplication>
#include <QScreen>

using namespace kivola;
using namespace kivola::test;

class LessonEditorRowsTest : public LessonEditorFixture {
    Q_OBJECT

private slots:
    // Checks the fixed 359 by 500 window and ten rows at top 74 + 35 * (n - 1). For example, row
    // 10 sits at y 389 and the exit button lies below it at y 445.
    void opensWithTheFormLaidOutAndTheExitButtonFocused() {
        PutDatabase(QStringLiteral("copy"));
        Open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("修改练习"));
        QCOMPARE(m_window->size(), QSize(359, 500));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred; a frame may move the inside by its border's width.
        QVERIFY((m_window->geometry().center() - screen.center()).manhattanLength() <= 8);
        // Expected label texts, one per row, in row order; the index is n - 1.
        static const char* const kTitles[] = {"第一课", "第二课", "第三课", "第四课", "第五课",
                                              "第六课", "第七课", "第八课", "第九课", "第十课"};
        for (int n = 1; n <= 10; ++n) {
            const int top = 74 + 35 * (n - 1);
            QLabel* label = Label(n);
            QVERIFY2(label, kTitles[n - 1]);
            QCOMPARE(label->text(), QString::fromUtf8(kTitles[n - 1]));
            QCOMPARE(label->geometry(), QRect(22, top, 60, 30));
            LessonEditBox* edit = Edit(n);
            QVERIFY(edit);
            QCOMPARE(edit->objectName(), QStringLiteral("编辑框课程"));
            QCOMPARE(edit->geometry(), QRect(85, top, 210, 30));
            // Every row starts read-only, showing its lesson; only a double-click or the row
            // button opens it for typing.
            QVERIFY(edit->isReadOnly());
            QVERIFY(edit->isVisible());
            QCOMPARE(edit->font().pixelSize(), 19);
            QCOMPARE(edit->font().weight(), QFont::Normal);
            QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
            QPushButton* button = Button(n);
            QVERIFY(button);
            QCOMPARE(button->objectName(), QStringLiteral("按钮更改"));
            QCOMPARE(button->geometry(), QRect(302, top, 35, 30));
            QCOMPARE(button->text(), QStringLiteral("修改"));
        }
        // Exactly ten boxes, so no hidden or extra box can hold text outside the ten rows.
        QCOMPARE(m_window->findChildren<LessonEditBox*>().size(), 10);
        QPushButton* exit = ExitButton();
        QVERIFY(exit);
        QCOMPARE(exit->text(), QStringLiteral("退出修改"));
        QCOMPARE(exit->geometry(), QRect(265, 445, 70, 30));
        // The exit button holds focus when the window opens, so the first Enter press lands there
        // and not in a row.
        QCOMPARE(QApplication::focusWidget(), exit);
    }

    // "settings" is the text of the settings file, where an empty string means no file is written.
    // "row" is the row checked, and "shown" is that row's expected text.
    void rowsShowStoredOrBuiltInLessons_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no settings file: row 1") << QString() << 1 << "一二三四五六七八九十";
        QTest::newRow("no settings file: row 10") << QString() << 10 << "人口手足眼耳鼻舌脑心";
        // A key that is present but empty falls back to row 5's built-in lesson.
        QTest::newRow("empty value for 第五课") << "[学习数据]\n第五课=\n"
                                                << 5 << "学校幼儿园游戏场唱歌";
        // For a stored lesson, the row shows only what comes before "*^*"; the pinyin part is
        // never shown.
        QTest::newRow("stored lesson") << "[学习数据]\n第三课=" + kStale + "\n"
                                       << 3 << "宝宝爱学习爸妈好开心";
        // The markup is shown literally, cut at twenty bytes: "<b>", 学, "</b>", "x" and 一二三四五 come
        // to 3 + 2 + 4 + 1 + 10 = 20 bytes, so 六 would make 22 and is left off.
        QTest::newRow("markup shown as text")
            << "[学习数据]\n第八课=<b>学</b>x一二三四五六*^*a&*&\n"
            << 8 << "<b>学</b>x一二三四五";
        // A stored value with fewer than ten characters is shown as stored, not padded or
        // replaced.
        QTest::newRow("short stored value") << "[学习数据]\n第二课=一二三\n" << 2 << "一二三";
    }
    void rowsShowStoredOrBuiltInLessons() {
        QFETCH(QString, settings);
        QFETCH(int, row);
        QFETCH(QString, shown);
        if (!settings.isEmpty()) {
            test::WriteSettingsFile(m_dir->path(), settings);
        }
        Open();
        QCOMPARE(Edit(row)->text(), shown);
        QCOMPARE(Edit(row)->isReadOnly(), true);
    }

    // "open" means the row is double-clicked and then given "before". "action" picks key, commit
    // or paste, and "text" is the key's event text or what is committed or pasted.
    void typingIntoARow_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action"); // key, commit, paste
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");

        const int none = int(Qt::NoModifier);
        // Single-byte characters typed as keys are dropped, whether they are letters, digits,
        // space, punctuation or tab.
        QTest::newRow("Latin letter") << true << "一"
                                      << "key" << int(Qt::Key_A) << none << "a"
                                      << "一";
        QTest::newRow("capital letter") << true << "一"
                                        << "key" << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A"
                                        << "一";
        QTest::newRow("digit") << true << "一"
                               << "key" << int(Qt::Key_5) << none << "5"
                               << "一";
        QTest::newRow("space") << true << "一"
                               << "key" << int(Qt::Key_Space) << none << " "
                               << "一";
        QTest::newRow("punctuation") << true << "一"
                                     << "key" << int(Qt::Key_Comma) << none << ","
                                     << "一";
        QTest::newRow("tab character") << true << "一"
                                       << "key" << int(Qt::Key_unknown) << none << "\t"
                                       << "一";
        // Double-byte characters, including the full-width space, are taken when typed.
        QTest::newRow("double-byte character") << true << "一"
                                               << "key" << int(Qt::Key_unknown) << none << "二"
                                               << "一二";
        QTest::newRow("full-width space") << true << "一"
                                          << "key" << int(Qt::Key_unknown) << none << "　"
                                          << "一　";
        QTest::newRow("Backspace deletes") << true << "一二"
                                           << "key" << int(Qt::Key_Backspace) << none << "\b"
                                           << "一";
        QTest::newRow("Ctrl+V is a control character and dropped")
            << true << "一"
            << "key" << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16"
            << "一";
        // Ten characters already fill twenty bytes, so 百 would make 22 and is refused.
        QTest::newRow("eleventh character") << true << "一二三四五六七八九十"
                                            << "key" << int(Qt::Key_unknown) << none << "百"
                                            << "一二三四五六七八九十";
        // Latin letters inside a commit are removed and the Chinese characters kept: "ni你好hao"
        // adds only 你好.
        QTest::newRow("commit with pinyin letters") << true << "一"
                                                    << "commit" << 0 << none << "ni你好hao"
                                                    << "一你好";
        // Nine characters use 18 bytes, leaving room 2, so 十 fits and 百 is cut.
        QTest::newRow("commit beyond twenty bytes") << true << "一二三四五六七八九"
                                                    << "commit" << 0 << none << "十百"
                                                    << "一二三四五六七八九十";
        QTest::newRow("Shift+Insert pastes") << true << "一"
                                             << "paste" << 0 << none << "二三"
                                             << "一二三";
        // Unlike typing, pasting keeps the Latin "x". After 18 bytes, x makes 19 and 十 would need
        // 2 more, so 十 is cut.
        QTest::newRow("paste cut at twenty bytes") << true << "一二三四五六七八九"
                                                   << "paste" << 0 << none << "x十"
                                                   << "一二三四五六七八九x";
        // A row that is not opened stays read-only with its built-in lesson for every kind of
        // input.
        QTest::newRow("row not opened takes no key")
            << false << ""
            << "key" << int(Qt::Key_unknown) << none << "二"
            << "一二三四五六七八九十";
        QTest::newRow("row not opened takes no commit") << false << ""
                                                        << "commit" << 0 << none << "二"
                                                        << "一二三四五六七八九十";
        QTest::newRow("row not opened takes no paste") << false << ""
                                                       << "paste" << 0 << none << "二"
                                                       << "一二三四五六七八九十";
    }
    void typingIntoARow() {
        QFETCH(bool, open);
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, after);
        PutDatabase(QStringLiteral("copy"));
        Open();
        LessonEditBox* edit = Edit(1);
        if (open) {
            // The double-click clears the box, so setText then gives the exact starting text the
            // row expects.
            QTest::mouseDClick(edit, Qt::LeftButton);
            edit->setText(before);
        }
        // The clipboard holds 二 before every action, so a key such as Ctrl+V that wrongly pasted
        // would change the text; Paste replaces the clipboard with its own text.
        QGuiApplication::clipboard()->setText(QStringLiteral("二"));
        if (action == QLatin1String("key")) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), text,
                                Qt::KeyboardModifiers(modifiers));
        } else if (action == QLatin1String("commit")) {
            Commit(edit, text);
        } else {
            Paste(edit, text);
        }
        QCOMPARE(edit->text(), after);
        // No message appears for any accepted, cut or dropped input, and the window stays open.
        QVERIFY(m_messages.isEmpty());
        QVERIFY(m_window->isVisible());
    }

    // Each row of the shared list sends one of the keys that might close a window or press a
    // button.
    void keysOnButtonsAndWindowDoNothing_data() { test::AddClosingKeyRows(); }
    void keysOnButtonsAndWindowDoNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        PutDatabase(QStringLiteral("copy"));
        Open();
        // Row 5 open (a press would save it), row 3 shown (a press would open it).
        QTest::mouseDClick(Edit(5), Qt::LeftButton);
        TypeKeys(Edit(5), QStringLiteral("学校幼儿园游戏场唱歌"));
        ExitButton()->setFocus();
        // The exit button is focused, so the first target is the exit button too. Each key goes to
        // five targets in turn: the focus widget, the exit button, row 3's and row 5's buttons,
        // and the window itself.
        const QList<QWidget*> targets = {QApplication::focusWidget(), ExitButton(), Button(3),
                                         Button(5), m_window.get()};
        for (QWidget* target : targets) {
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QVERIFY(m_window->isVisible());
        QVERIFY(m_messages.isEmpty());
        // Row 3 must not have opened: its button still reads 修改, its box is read-only and it shows
        // its built-in lesson.
        QCOMPARE(Button(3)->text(), QStringLiteral("修改"));
        QVERIFY(Edit(3)->isReadOnly());
        QCOMPARE(Edit(3)->text(), QStringLiteral("爷奶爸妈儿女叔伯姑姨"));
        // Row 5 must not have been saved: its button still reads 保存, and since no settings file
        // existed, none may appear.
        QCOMPARE(Button(5)->text(), QStringLiteral("保存"));
        QVERIFY(!QFile::exists(SettingsFile()));
    }

    void editBoxKeysThatMustNotClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
    // Checks that Escape and Alt+F4 in an opened box neither close the window nor change the typed
    // text.
    void editBoxKeysThatMustNotClose() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        PutDatabase(QStringLiteral("copy"));
        Open();
        LessonEditBox* edit = Edit(2);
        QTest::mouseDClick(edit, Qt::LeftButton);
        TypeKeys(edit, QStringLiteral("东南"));
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(m_window->isVisible());
        QCOMPARE(edit->text(), QStringLiteral("东南"));
        // What the window manager sends for Alt+F4.
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
    }

    void rightButtonOpensNoMenu_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("shown row") << false;
        QTest::newRow("open row") << true;
    }
    // Tries a single and a double right click on a row, both when it is only shown and when it is
    // opened.
    void rightButtonOpensNoMenu() {
        QFETCH(bool, open);
        PutDatabase(QStringLiteral("copy"));
        Open();
        LessonEditBox* edit = Edit(4);
        if (open) {
            QTest::mouseDClick(edit, Qt::LeftButton);
            TypeKeys(edit, QStringLiteral("桌椅"));
        }
        const QString text = edit->text();
        QTest::mouseClick(edit, Qt::RightButton);
        QTest::mouseDClick(edit, Qt::RightButton);
        // No context menu or other popup may open, and the row's text, read-only state and button
        // label must stay as they were.
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->isReadOnly(), !open);
        QCOMPARE(Button(4)->text(), open ? QStringLiteral("保存") : QStringLiteral("修改"));
    }

    // A double-click must open row 4 and empty it whether the row is shown, was refused or was
    // just saved.
    void doubleClickOpensARowFromEveryState() {
        PutDatabase(QStringLiteral("copy"));
        Open();
        LessonEditBox* edit = Edit(4);
        QPushButton* button = Button(4);
        // The box must carry the application's edit cursor, with the same shape and hot spot, both
        // before and after opening.
        const QCursor editCursor = AppCursor(CursorId::Edit);
        QCOMPARE(edit->cursor().shape(), editCursor.shape());
        QCOMPARE(edit->cursor().hotSpot(), editCursor.hotSpot());
        auto openAgain = [&] {
            QTest::mouseDClick(edit, Qt::LeftButton);
            QVERIFY(!edit->isReadOnly());
            // The edit cursor stays on an opened box.
            QCOMPARE(edit->cursor().shape(), editCursor.shape());
            QCOMPARE(edit->cursor().hotSpot(), editCursor.hotSpot());
            QCOMPARE(edit->text(), QString());
            QCOMPARE(button->text(), QStringLiteral("保存"));
        };
        openAgain(); // from shown
        // Three characters are too few, so Return brings a refusal message and the row stays open
        // with its button reading 保存.
        TypeKeys(edit, QStringLiteral("桌椅凳"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(button->text(), QStringLiteral("保存"));
        openAgain(); // from refused
        // Ten known characters save the row: the button returns to 修改 and the box stays editable.
        TypeKeys(edit, QStringLiteral("桌椅凳柜门窗电脑玩具"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(button->text(), QStringLiteral("修改"));
        QVERIFY(!edit->isReadOnly()); // a saved row stays editable
        openAgain();                  // from saved
        // Two messages in total: the refusal after three characters and the success after ten.
        QCOMPARE(m_messages.size(), 2);
    }

    // "room" is the byte budget given to FitInBytes, "bytes" the expected GbkByteCount, and
    // "fitting" the longest leading part that fits in room.
    void byteCountsAndFitting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("fitting");
        QTest::newRow("Chinese") << "学习" << 3 << 4 << "学";
        // The pinyin letter ɡ counts as a two-byte character, the same as a Chinese character.
        QTest::newRow("pinyin letter") << "ɡ" << 2 << 2 << "ɡ";
        // For "a学b", a (1 byte) plus 学 (2 bytes) fill room 3, so the final b is left off even
        // though it would take only one byte.
        QTest::newRow("mixed") << "a学b" << 3 << 4 << "a学";
        QTest::newRow("no room") << "学" << 1 << 2 << "";
        // A character outside GBK counts as one byte, so 😀x is 2 bytes and room 1 keeps just 😀.
        QTest::newRow("outside GBK, one byte") << "😀x" << 1 << 2 << "😀";
    }
    void byteCountsAndFitting() {
        QFETCH(QString, text);
        QFETCH(int, room);
        QFETCH(int, bytes);
        QFETCH(QString, fitting);
        QCOMPARE(GbkByteCount(text), bytes);
        QCOMPARE(FitInBytes(text, room), fitting);
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot, wrapping each one in the
// fixture's init and cleanup.
QTEST_MAIN(LessonEditorRowsTest)
#include "LessonEditorRowsTest.moc"
