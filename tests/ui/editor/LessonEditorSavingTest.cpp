// The lesson editor window saving a row into the settings file with pinyin from a real
// character database, what is left as it was, and the database's lifetime.
#include "LessonEditorFixture.h"

#include "app/GbkQt.h"
#include "editor/CharacterDatabase.h"
#include "lessons/LessonText.h"

#include <QTimer>

#include <optional>
#include <string>
#include <unistd.h>

using namespace kivola;
using namespace kivola::test;

namespace {

// The expected result of one saveRow case; it selects which message, button label and focus checks
// apply.
enum Outcome { Saved, TooShort, Illegal, NotWritten, NoDatabase, UnreadableDatabase };

// The value of key in section "学习数据" of the settings file's raw bytes, or nothing.
std::optional<std::string> RawLesson(const QByteArray& file, const std::string& key) {
    // Splits the raw bytes at CR LF and never decodes them, so the stored value is compared byte
    // for byte with the expected lesson.
    const std::string bytes = file.toStdString();
    const std::string section = "[" + G("学习数据") + "]";
    bool inSection = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string line = bytes.substr(start, end - start);
        // Any line that starts with "[" begins a section, so a later header turns inSection off
        // and keys in other sections are never matched.
        if (!line.empty() && line[0] == '[') {
            inSection = line == section;
        } else if (inSection && line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
        // Skips past the CR LF. After a last line with no CR LF, end equals size, start becomes
        // size + 2, and the loop stops.
        start = end + 2;
    }
    return std::nullopt;
}

} // namespace

class LessonEditorSavingTest : public LessonEditorFixture {
    Q_OBJECT

private slots:
    // "database" is a PutDatabase kind and "row" is the row saved. "outcome" is an Outcome value,
    // and "shownAfter" is the box text after the message.
    void saveRow_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("before"); // the row's stored value, or kNoKey
        QTest::addColumn<QString>("method"); // keys, commit, paste, button, or none (Enter only)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<QString>("storedAfter"); // empty: the settings file is untouched

        // The ten-character greeting lesson, used whenever "宝宝爱学习爸妈好开心" is saved, whatever the
        // row.
        const QString greeting = ToQ(GreetingLesson());
        const QString copy = QStringLiteral("copy");
        QTest::newRow("nine characters")
            << copy << 4 << kStale << "keys"
            << "一二三四五六七八九" << int(TooShort) << "一二三四五六七八九" << QString();
        // The full-width space is committed but gone from the text shown after the save. That
        // leaves nine characters, so the save is refused as too short.
        QTest::newRow("nine and a full-width space")
            << copy << 4 << kStale << "commit"
            << "一二三四　五六七八九" << int(TooShort) << "一二三四五六七八九" << QString();
        // The full-width comma has no record in the generated database, so ten characters are not
        // enough when one of them is illegal.
        QTest::newRow("a character without a record")
            << copy << 4 << kStale << "keys"
            << "一二三四五六七八九，" << int(Illegal) << "一二三四五六七八九，" << QString();
        QTest::newRow("a character the fixture database lacks")
            << "fixture" << 4 << kStale << "keys"
            << "宝宝爱学习爸妈好开心" << int(Illegal) << "宝宝爱学习爸妈好开心" << QString();
        QTest::newRow("ten known characters in row 7")
            << copy << 7 << kStale << "keys"
            << "宝宝爱学习爸妈好开心" << int(Saved) << "宝宝爱学习爸妈好开心" << greeting;
        // Commits come in two-character pieces; the typed text equals row 3's built-in lesson, so
        // the stored value must equal BuiltInLesson(3).
        QTest::newRow("ten characters from an input method")
            << copy << 3 << kNoKey << "commit"
            << "爷奶爸妈儿女叔伯姑姨" << int(Saved) << "爷奶爸妈儿女叔伯姑姨"
            << ToQ(BuiltInLesson(3));
        QTest::newRow("opened and saved with the row button")
            << copy << 9 << kStale << "button"
            << "开心快乐勇敢诚实努力" << int(Saved) << "开心快乐勇敢诚实努力"
            << ToQ(BuiltInLesson(9));
        // Return in a row that was never opened saves what it shows. Here that is the stale stored
        // lesson's characters, which are stored again with pinyin from the database in place of
        // the stale part.
        QTest::newRow("Enter in a row never opened re-saves it")
            << copy << 2 << kStale << "none"
            << "" << int(Saved) << "宝宝爱学习爸妈好开心" << greeting;
        // With an empty stored value, the row shows and saves its built-in lesson.
        QTest::newRow("Enter in a never opened built-in row")
            << copy << 5 << ""
            << "none"
            << "" << int(Saved) << "学校幼儿园游戏场唱歌" << ToQ(BuiltInLesson(5));
        QTest::newRow("typed Latin letters, digits and spaces are dropped")
            << copy << 6 << kStale << "keys"
            << "宝宝a爱1学 习Z爸妈,好开心" << int(Saved) << "宝宝爱学习爸妈好开心" << greeting;
        QTest::newRow("committed pinyin letters are dropped")
            << copy << 6 << kStale << "commit"
            << "bao宝宝ai爱学习 爸妈好开心1" << int(Saved) << "宝宝爱学习爸妈好开心" << greeting;
        // Pasting keeps Latin letters: twenty ASCII letters fill twenty bytes and fail as illegal
        // instead of being dropped.
        QTest::newRow("pasted Latin letters")
            << copy << 4 << kStale << "paste"
            << "abcdefghijklmnopqrst" << int(Illegal) << "abcdefghijklmnopqrst" << QString();
        QTest::newRow("pasted text straddling the characters")
            << copy << 4 << kStale << "paste"
            << "ab一二三四五六七八九" << int(Illegal) << "ab一二三四五六七八九" << QString();
        // 百 is cut at twenty bytes, leaving row 1's built-in ten characters, which are then saved.
        QTest::newRow("pasted text cut at twenty bytes")
            << copy << 1 << kStale << "paste"
            << "一二三四五六七八九十百" << int(Saved) << "一二三四五六七八九十"
            << ToQ(BuiltInLesson(1));
        // No settings file exists beforehand (kNoKey), and saveRow later points SettingsPath at a
        // path that cannot be created.
        QTest::newRow("a lesson the settings file does not take")
            << copy << 4 << kNoKey << "keys"
            << "宝宝爱学习爸妈好开心" << int(NotWritten) << "宝宝爱学习爸妈好开心" << QString();
        // Without the character database the message names it, not the parent's typing.
        QTest::newRow("missing database")
            << "missing" << 6 << kStale << "keys"
            << "你我他大家都要爱学习" << int(NoDatabase) << "你我他大家都要爱学习" << QString();
        QTest::newRow("database file that is no database")
            << "text" << 6 << kStale << "keys"
            << "你我他大家都要爱学习" << int(UnreadableDatabase) << "你我他大家都要爱学习"
            << QString();
        QTest::newRow("database without read permission")
            << "unreadable" << 6 << kStale << "keys"
            << "你我他大家都要爱学习" << int(UnreadableDatabase) << "你我他大家都要爱学习"
            << QString();
    }
    void saveRow() {
        QFETCH(QString, database);
        QFETCH(int, row);
        QFETCH(QString, before);
        QFETCH(QString, method);
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(QString, shownAfter);
        QFETCH(QString, storedAfter);

        // Permission bits do not stop root from reading, so the "unreadable" case cannot fail for
        // root and is skipped.
        if (database == QLatin1String("unreadable") && geteuid() == 0) {
            QSKIP("root reads a file without read permission");
        }
        PutDatabase(database);
        const QString title = ToQ(LessonTitle(row));
        // The stored value is written before the snapshot, so fileBefore holds exactly what an
        // untouched file must still hold.
        StoreBefore(title, before);
        const QByteArray fileBefore = SettingsBytes();
        // The settings file was written to the test directory before this point. Only the window,
        // opened afterwards, sees the path under "blocked", where a directory can never be created
        // because "blocked" is a regular file.
        if (outcome == NotWritten) {
            // The settings file's folder cannot be written: it lies under a regular file.
            QFile blocker(m_dir->path() + QStringLiteral("/blocked"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            SettingsPath = (blocker.fileName() + QStringLiteral("/USERdat.ini")).toStdString();
        }
        Open();
        LessonEditBox* edit = Edit(row);
        QPushButton* button = Button(row);

        // Clicking the row button opens the row and must put focus in its box, so the typing that
        // follows lands there.
        if (method == QLatin1String("button")) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), edit);
        } else if (method != QLatin1String("none")) {
            QTest::mouseDClick(edit, Qt::LeftButton);
        }
        // Any opening, by button or double-click, must empty the box and switch the button to 保存.
        if (method != QLatin1String("none")) {
            QVERIFY(!edit->isReadOnly());
            QCOMPARE(edit->text(), QString());
            QCOMPARE(button->text(), QStringLiteral("保存"));
        }
        if (method == QLatin1String("keys") || method == QLatin1String("button")) {
            TypeKeys(edit, typed);
        } else if (method == QLatin1String("commit")) {
            // Commits in two-character pieces; for example, "bao宝宝ai" arrives as "ba", "o宝", "宝a"
            // and "i", so pieces mix Latin and Chinese.
            for (int i = 0; i < typed.size(); i += 2) {
                Commit(edit, typed.mid(i, 2));
            }
        } else if (method == QLatin1String("paste")) {
            Paste(edit, typed);
        }
        // Typing, committing and pasting must not show any message; only the save that follows
        // may.
        QVERIFY(m_messages.isEmpty());
        if (method == QLatin1String("button")) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::keyClick(edit, Qt::Key_Return);
        }

        // Every outcome shows exactly one message. No wait cursor may be showing while it is up or
        // after it is gone.
        QCOMPARE(m_messages.size(), 1);
        const Message& message = m_messages.first();
        QVERIFY(!message.waitCursorShown);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(edit->text(), shownAfter);
        switch (Outcome(outcome)) {
        case Saved:
            QCOMPARE(message.icon, QMessageBox::Information);
            QCOMPARE(message.title, QStringLiteral("保存成功"));
            QCOMPARE(message.text,
                     QStringLiteral("保存【") + title + QStringLiteral("】成功！　　"));
            QCOMPARE(button->text(), QStringLiteral("修改"));
            break;
        case NoDatabase:
        case UnreadableDatabase:
            QCOMPARE(message.icon, QMessageBox::Warning);
            QCOMPARE(message.title, QStringLiteral("注意"));
            QVERIFY2(message.text.contains(outcome == NoDatabase ? QStringLiteral("找不到汉字库")
                                                                 : QStringLiteral("读不出来")),
                     qPrintable(message.text));
            QVERIFY(!message.text.contains(QStringLiteral("不合法")));
            QCOMPARE(button->text(), QStringLiteral("保存"));
            break;
        case TooShort:
        case Illegal:
            QCOMPARE(message.icon, QMessageBox::Warning);
            QCOMPARE(message.title, QStringLiteral("注意"));
            QCOMPARE(message.text, outcome == TooShort
                                       ? QStringLiteral("您输入的文字不够十个　　")
                                       : QStringLiteral("您输入的文字含有不合法字符　　"));
            QCOMPARE(button->text(), QStringLiteral("保存"));
            // After a refusal, the whole text is selected and the box keeps focus, so the next
            // typing replaces it.
            QCOMPARE(edit->selectedText(), edit->text());
            QCOMPARE(QApplication::focusWidget(), edit);
            break;
        case NotWritten:
            // No success is claimed; the row stays open to be saved again.
            QCOMPARE(message.icon, QMessageBox::Warning);
            QCOMPARE(message.title, QStringLiteral("保存失败"));
            QCOMPARE(message.text,
                     QStringLiteral("【") + title +
                         QStringLiteral("】没有保存：设置文件所在的文件夹不能写入。　　"));
            QCOMPARE(button->text(), QStringLiteral("保存"));
            QVERIFY(!edit->isReadOnly());
            break;
        }

        const QByteArray fileAfter = SettingsBytes();
        // An empty storedAfter means the file must be byte for byte as before; when there was no
        // file, both reads are empty.
        if (storedAfter.isEmpty()) {
            QCOMPARE(fileAfter, fileBefore);
        } else {
            const std::optional<std::string> stored = RawLesson(fileAfter, G(title.toStdString()));
            QVERIFY(stored.has_value());
            // The lesson text as GBK bytes: ten characters, "*^*", ten syllables each
            // followed by "&*&", ɡ as A8C0 and tone marks from GBK's pinyin block.
            QCOMPARE(QByteArray::fromStdString(*stored),
                     QByteArray::fromStdString(FromQ(storedAfter)));
        }
    }

    // Checks that leaving with the exit button after typing, but without Return, saves nothing.
    // Reopening shows the stored lesson's characters, not what was typed.
    void closingWithoutEnterKeepsTheStoredLesson() {
        PutDatabase(QStringLiteral("copy"));
        StoreBefore(QStringLiteral("第三课"), kStale);
        const QByteArray before = SettingsBytes();
        Open();
        QTest::mouseDClick(Edit(3), Qt::LeftButton);
        TypeKeys(Edit(3), QStringLiteral("爷奶爸妈儿女叔伯姑姨"));
        QTest::mouseClick(ExitButton(), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(SettingsBytes(), before);
        Open();
        QCOMPARE(Edit(3)->text(), QStringLiteral("宝宝爱学习爸妈好开心"));
    }

    // A second Enter while the first save's message is up used to start a second save.
    void enterDuringTheMessageStartsNoSecondSave() {
        PutDatabase(QStringLiteral("copy"));
        Open();
        LessonEditBox* edit = Edit(1);
        // The hook presses Return in the same row while the first save's message is being
        // recorded; the count must still be one.
        m_duringMessage = [edit] { QTest::keyClick(edit, Qt::Key_Return); };
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m_messages.size(), 1);
        // Row 1 was never opened and no settings file exists, so the first Return saves its
        // built-in lesson and the button reads 修改.
        QCOMPARE(Button(1)->text(), QStringLiteral("修改"));
    }

    // LookUpPinyin must fail before the window exists and after it is destroyed, and succeed with
    // "xué" for 学 while the window is open.
    void databaseIsOpenWhileTheWindowExists() {
        PutDatabase(QStringLiteral("copy"));
        std::string pinyin;
        QVERIFY(!LookUpPinyin(G("学"), pinyin));
        Open();
        QVERIFY(LookUpPinyin(G("学"), pinyin));
        QCOMPARE(QByteArray::fromStdString(pinyin), QByteArray::fromStdString(G("xué")));
        m_window.reset();
        QVERIFY(!LookUpPinyin(G("学"), pinyin));
    }

    // EditLessons runs its own event loop, so the zero-delay timer fires inside it. The callback
    // checks that the window is modal, parented to the owner and has the database open, then
    // clicks exit so EditLessons returns.
    void editLessonsIsModalOverItsOwner() {
        PutDatabase(QStringLiteral("copy"));
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<LessonEditorWindow*>(QApplication::activeModalWidget());
            if (window == nullptr) {
                return;
            }
            seen = window->parentWidget() == &owner && window->isModal();
            std::string pinyin;
            seen = seen && LookUpPinyin(G("学"), pinyin);
            auto* exit = window->findChild<QPushButton*>(QStringLiteral("按钮退出"));
            QTest::mouseClick(exit, Qt::LeftButton);
        });
        EditLessons(&owner);
        QVERIFY(seen);
        std::string pinyin;
        // Once EditLessons has returned, the database is closed again and no modal widget remains.
        QVERIFY(!LookUpPinyin(G("学"), pinyin));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

// Creates the application and runs every private slot of the saving tests, with the fixture's init
// and cleanup around each one.
QTEST_MAIN(LessonEditorSavingTest)
#include "LessonEditorSavingTest.moc"
