// The lesson editor window: opening from the settings file, typing into a row, saving into
// the settings file with pinyin from a real character database, the keyboard and mouse
// guards, and the database's lifetime.

#include "ui/editor/LessonEditorWindow.h"
#include "ui/editor/LessonEditBox.h"

#include "app/Gbk.h"
#include "app/GbkQt.h"
#include "app/Globals.h"
#include "assets/Assets.h"
#include "editor/CharacterDatabase.h"
#include "lessons/LessonText.h"
#include "support/UiTestSupport.h"
#include "ui/main/Tags.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>

using namespace kivola;

namespace {

// One call caught by the message hook that init installs. It records the icon, title and text, and
// whether an override cursor was active at that moment. saveRow then checks that no wait cursor
// was up while the message showed.
struct Message {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    // True when QApplication::overrideCursor() was non-null during the message call.
    bool waitCursorShown;
};

// A stored lesson whose pinyin no database gives: a save that stores anything shows.
const QString kStale =
    QStringLiteral("宝宝爱学习爸妈好开心*^*x&*&x&*&x&*&x&*&x&*&x&*&x&*&x&*&x&*&x&*&");
// Marker for the "before" column. StoreBefore writes no settings file for it, so the row starts
// from its built-in lesson. An empty string is different: it writes the key with an empty value.
const QString kNoKey = QStringLiteral("<none>");

// The expected end of a save in saveRow, carried as an int in a data column. Saved expects an
// information message. TooShort and Illegal both expect a warning and differ only in its text.
enum Outcome { Saved, TooShort, Illegal };

// The value of key in section "学习数据" of the settings file's raw bytes, or nothing.
std::optional<std::string> RawLesson(const QByteArray& file, const std::string& key) {
    // Works on the raw file bytes. The section header and key are built through G, so they match
    // the bytes as stored rather than decoded text.
    const std::string bytes = file.toStdString();
    const std::string section = "[" + G("学习数据") + "]";
    bool inSection = false;
    std::size_t start = 0;
    // Lines are split on CRLF only. A file written with bare "\n" reads as one line, so no key in
    // it would match.
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string line = bytes.substr(start, end - start);
        // Any line starting with '[' switches sections. Keys are looked up only until the next
        // header.
        if (!line.empty() && line[0] == '[') {
            inSection = line == section;
        } else if (inSection && line.rfind(key + "=", 0) == 0) {
            // Returns everything after "key=" on the first matching line, which may be empty.
            // Example: for the line "k=abc" and key "k", it returns "abc".
            return line.substr(key.size() + 1);
        }
        // Skips the two bytes of "\r\n". On a last line without CRLF, end is the size, so start
        // passes it and the loop ends.
        start = end + 2;
    }
    return std::nullopt;
}

void Exec(sqlite3* db, const char* sql) {
    // A QCOMPARE failure here is recorded by QTest and returns from Exec only, not from the test
    // function that called it.
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
}

// A small database that knows the greeting lesson's characters but 心.
void MakeFixtureDatabase(const QString& path) {
    // Builds the same "records(character, pinyin)" table the window reads. It holds eight
    // characters, leaving 心 out, so 宝宝爱学习爸妈好开心 is refused as Illegal against it.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    Exec(db, "CREATE TABLE records (character TEXT, pinyin TEXT)");
    Exec(db, "INSERT INTO records VALUES ('宝','bǎo'),('爱','ài'),('学','xué'),('习','xí'),"
             "('爸','bà'),('妈','mā'),('好','hǎo'),('开','kāi')");
    sqlite3_close(db);
}

} // namespace

// Each test function gets a fresh temporary directory as the current directory and settings path,
// a new window, and a list of every message the window would show. Nothing carries over between
// functions.
class LessonEditorWindowTest : public QObject {
    Q_OBJECT

private:
    // Holds the settings file and the database. cleanup destroys it last, after the window is gone
    // and the old current directory is back.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Restored in cleanup before the temporary directory is removed.
    QString m_oldDirectory;
    // Owned here. Resetting it destroys the window, which databaseIsOpenWhileTheWindowExists
    // relies on to see the database closed.
    std::unique_ptr<LessonEditorWindow> m_window;
    QList<Message> m_messages;
    // Run from inside the message hook, so a test can act while a message would be on screen.
    // enterDuringTheMessageStartsNoSecondSave presses Return there.
    std::function<void()> m_duringMessage;

    // init also assigns this path to the global SettingsPath, so the window reads and writes
    // exactly this file.
    QString SettingsFile() const { return m_dir->path() + QStringLiteral("/USERdat.ini"); }

    QByteArray SettingsBytes() const {
        QFile file(SettingsFile());
        // An empty array when the file is absent. "No file before and no file after" then compares
        // equal, and any write shows as a difference.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "copy": the generated database; "fixture": MakeFixtureDatabase; "text": a file that is
    // no database; "missing": none.
    void PutDatabase(const QString& kind) {
        // The database sits in the temporary directory, which is the current directory after init.
        // For "missing", no branch matches and no file is made.
        const QString target = m_dir->path() + QStringLiteral("/汉字库.db");
        if (kind == QLatin1String("copy")) {
            // KIVOLA_BIN_DIR names the build output that holds the generated database. QVERIFY2
            // prints that path when the copy fails.
            const QString generated =
                qEnvironmentVariable("KIVOLA_BIN_DIR") + QStringLiteral("/汉字库.db");
            QVERIFY2(QFile::copy(generated, target), qPrintable(generated));
        } else if (kind == QLatin1String("fixture")) {
            MakeFixtureDatabase(target);
        } else if (kind == QLatin1String("text")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Plain text, not SQLite, so lookups cannot succeed and every typed row is refused as
            // Illegal.
            file.write("学 xué\n");
        }
    }

    void StoreBefore(const QString& title, const QString& value) {
        // kNoKey leaves no settings file, while any other value writes the key, including an empty
        // one.
        if (value == kNoKey) {
            return;
        }
        // Writes a one-key file: the section header, then "title=value".
        test::WriteSettingsFile(m_dir->path(), QStringLiteral("[学习数据]\n") + title +
                                                   QStringLiteral("=") + value + "\n");
    }

    void Open() {
        // Assigning over an earlier window destroys it first.
        // closingWithoutEnterKeepsTheStoredLesson reopens this way so the file is read again.
        m_window = std::make_unique<LessonEditorWindow>();
        m_window->show();
        // Waits for activation so that later focus checks and key clicks land on this window.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Rows are found by tag: row n's edit box has tag n+100 (101 to 110) and its button tag n (1
    // to 10).
    LessonEditBox* Edit(int n) const { return FindByTag<LessonEditBox>(m_window.get(), n + 100); }
    QPushButton* Button(int n) const { return FindByTag<QPushButton>(m_window.get(), n); }
    QPushButton* ExitButton() const {
        return m_window->findChild<QPushButton*>(QStringLiteral("按钮退出"));
    }
    // All ten labels share one object name, so they are told apart by their top edge. Row n sits
    // at 74+35*(n-1), which is 74 for row 1 and 389 for row 10. Returns null when no label is
    // there.
    QLabel* Label(int n) const {
        for (QLabel* label : m_window->findChildren<QLabel*>(QStringLiteral("标签1"))) {
            if (label->y() == 74 + 35 * (n - 1)) {
                return label;
            }
        }
        return nullptr;
    }

    // Characters as a keyboard without an input method types them: one key each.
    static void TypeKeys(QWidget* widget, const QString& text) {
        // ASCII characters go through keyClick as their Latin-1 key. Any other character goes as
        // Key_unknown with the character as the event text, so the box sees it only through its
        // text.
        for (QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClick(widget, ch.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            }
        }
    }

    // As fcitx or ibus deliver it: a preedit of pinyin letters, then the commit.
    static void Commit(QWidget* widget, const QString& text) {
        // A preedit always comes first, so the box is mid-composition when the commit arrives. Its
        // letters are fixed and the attribute list is empty, whatever text is committed.
        QInputMethodEvent preedit(QStringLiteral("xue"), {});
        QApplication::sendEvent(widget, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(widget, &commit);
    }

    static void Paste(QWidget* widget, const QString& text) {
        // Replaces the system clipboard, then presses Shift+Insert, the paste shortcut QLineEdit
        // handles.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(widget, Qt::Key_Insert, Qt::ShiftModifier);
    }

private slots:
    // Order matters here. The current directory and SettingsPath must point into the new directory
    // before any window opens, and the hook must be in place before any save can show a message.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_oldDirectory = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        SettingsPath = SettingsFile().toStdString();
        m_messages.clear();
        m_duringMessage = nullptr;
        LessonEditorWindow::SetMessageShower(
            [this](QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text) {
                // The message is appended before m_duringMessage runs, so a message raised from
                // inside the hook is recorded after this one.
                m_messages.append({icon, title, text, QApplication::overrideCursor() != nullptr});
                if (m_duringMessage) {
                    m_duringMessage();
                }
            });
    }

    // The window is destroyed while the hook is still set and the directory still exists. Only
    // then are the hook cleared with an empty function, the old directory restored and the
    // temporary one removed.
    void cleanup() {
        m_window.reset();
        LessonEditorWindow::SetMessageShower({});
        QDir::setCurrent(m_oldDirectory);
        m_dir.reset();
    }

    // Checks the fixed layout of all ten rows and the exit button on a freshly opened window.
    void opensWithTheFormLaidOutAndTheExitButtonFocused() {
        PutDatabase(QStringLiteral("copy"));
        Open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("修改练习"));
        QCOMPARE(m_window->size(), QSize(359, 500));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred; a frame may move the inside by its border's width.
        QVERIFY((m_window->geometry().center() - screen.center()).manhattanLength() <= 8);
        static const char* const kTitles[] = {"第一课", "第二课", "第三课", "第四课", "第五课",
                                              "第六课", "第七课", "第八课", "第九课", "第十课"};
        for (int n = 1; n <= 10; ++n) {
            // The same row formula Label uses, so label, box and button of a row share one top
            // edge.
            const int top = 74 + 35 * (n - 1);
            QLabel* label = Label(n);
            QVERIFY2(label, kTitles[n - 1]);
            QCOMPARE(label->text(), QString::fromUtf8(kTitles[n - 1]));
            QCOMPARE(label->geometry(), QRect(22, top, 60, 30));
            LessonEditBox* edit = Edit(n);
            QVERIFY(edit);
            QCOMPARE(edit->objectName(), QStringLiteral("编辑框课程"));
            QCOMPARE(edit->geometry(), QRect(85, top, 210, 30));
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
        // Exactly ten edit boxes, so none exists beyond the rows checked above.
        QCOMPARE(m_window->findChildren<LessonEditBox*>().size(), 10);
        QPushButton* exit = ExitButton();
        QVERIFY(exit);
        QCOMPARE(exit->text(), QStringLiteral("退出修改"));
        QCOMPARE(exit->geometry(), QRect(265, 445, 70, 30));
        // At opening, focus is on the exit button, not on any row.
        QCOMPARE(QApplication::focusWidget(), exit);
    }

    // An empty settings string means no file is written. Without a file, or with an empty value, a
    // row shows its built-in lesson. A stored value shows its part before "*^*".
    void rowsShowStoredOrBuiltInLessons_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no settings file: row 1") << QString() << 1 << "一二三四五六七八九十";
        QTest::newRow("no settings file: row 10") << QString() << 10 << "人口手足眼耳鼻舌脑心";
        QTest::newRow("empty value for 第五课") << "[学习数据]\n第五课=\n"
                                                << 5 << "学校幼儿园游戏场唱歌";
        QTest::newRow("stored lesson") << "[学习数据]\n第三课=" + kStale + "\n"
                                       << 3 << "宝宝爱学习爸妈好开心";
        // The markup stays literal text, and the display is cut at twenty bytes. "<b>" (3), 学 (2),
        // "</b>" (4) and x (1) make 10 bytes, plus 一二三四五 make 20, so 六 (2 more) is left out.
        QTest::newRow("markup shown as text")
            << "[学习数据]\n第八课=<b>学</b>x一二三四五六*^*a&*&\n"
            << 8 << "<b>学</b>x一二三四五";
        // A stored value under ten characters is shown as it is, without padding or a built-in
        // fallback.
        QTest::newRow("short stored value") << "[学习数据]\n第二课=一二三\n" << 2 << "一二三";
    }
    void rowsShowStoredOrBuiltInLessons() {
        QFETCH(QString, settings);
        QFETCH(int, row);
        QFETCH(QString, shown);
        // For the no-file rows, nothing is written, so the window finds no settings file.
        if (!settings.isEmpty()) {
            test::WriteSettingsFile(m_dir->path(), settings);
        }
        Open();
        QCOMPARE(Edit(row)->text(), shown);
        // Every row opens read-only until it is opened by double click or its button.
        QCOMPARE(Edit(row)->isReadOnly(), true);
    }

    // Each row opens one lesson row, enters text by one method, then presses Enter or the row
    // button. It checks the single message, the box text, and the settings file bytes.
    void saveRow_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("before"); // the row's stored value, or kNoKey
        QTest::addColumn<QString>("method"); // keys, commit, paste, button, or none (Enter only)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("shownAfter");
        QTest::addColumn<QString>("storedAfter"); // empty: the settings file is untouched

        // The full stored form expected whenever 宝宝爱学习爸妈好开心 is saved, whichever row holds it.
        const QString greeting = ToQ(GreetingLesson());
        const QString copy = QStringLiteral("copy");
        QTest::newRow("nine characters")
            << copy << 4 << kStale << "keys"
            << "一二三四五六七八九" << int(TooShort) << "一二三四五六七八九" << QString();
        // The committed full-width space is gone once Enter is pressed. Only nine characters
        // remain, so the save is refused as TooShort.
        QTest::newRow("nine and a full-width space")
            << copy << 4 << kStale << "commit"
            << "一二三四　五六七八九" << int(TooShort) << "一二三四五六七八九" << QString();
        // The full-width comma has no record in the generated database, which makes the text
        // Illegal.
        QTest::newRow("a character without a record")
            << copy << 4 << kStale << "keys"
            << "一二三四五六七八九，" << int(Illegal) << "一二三四五六七八九，" << QString();
        QTest::newRow("a character the fixture database lacks")
            << "fixture" << 4 << kStale << "keys"
            << "宝宝爱学习爸妈好开心" << int(Illegal) << "宝宝爱学习爸妈好开心" << QString();
        // Row 7 receives the greeting lesson's stored form, showing that the stored text depends
        // only on the characters.
        QTest::newRow("ten known characters in row 7")
            << copy << 7 << kStale << "keys"
            << "宝宝爱学习爸妈好开心" << int(Saved) << "宝宝爱学习爸妈好开心" << greeting;
        // No settings file before. The typed characters are built-in lesson 3, so the stored value
        // must equal it.
        QTest::newRow("ten characters from an input method")
            << copy << 3 << kNoKey << "commit"
            << "爷奶爸妈儿女叔伯姑姨" << int(Saved) << "爷奶爸妈儿女叔伯姑姨"
            << ToQ(BuiltInLesson(3));
        QTest::newRow("opened and saved with the row button")
            << copy << 9 << kStale << "button"
            << "开心快乐勇敢诚实努力" << int(Saved) << "开心快乐勇敢诚实努力"
            << ToQ(BuiltInLesson(9));
        // A row never opened saves the text it shows: kStale's part before "*^*", which gives the
        // greeting lesson.
        QTest::newRow("Enter in a row never opened re-saves it")
            << copy << 2 << kStale << "none"
            << "" << int(Saved) << "宝宝爱学习爸妈好开心" << greeting;
        // An empty stored value shows built-in lesson 5, and Enter stores that lesson.
        QTest::newRow("Enter in a never opened built-in row")
            << copy << 5 << ""
            << "none"
            << "" << int(Saved) << "学校幼儿园游戏场唱歌" << ToQ(BuiltInLesson(5));
        // Typed ASCII is dropped key by key, leaving exactly the ten Chinese characters.
        QTest::newRow("typed Latin letters, digits and spaces are dropped")
            << copy << 6 << kStale << "keys"
            << "宝宝a爱1学 习Z爸妈,好开心" << int(Saved) << "宝宝爱学习爸妈好开心" << greeting;
        QTest::newRow("committed pinyin letters are dropped")
            << copy << 6 << kStale << "commit"
            << "bao宝宝ai爱学习 爸妈好开心1" << int(Saved) << "宝宝爱学习爸妈好开心" << greeting;
        // Pasting keeps Latin letters, so the text reaches the save and is refused as Illegal.
        QTest::newRow("pasted Latin letters")
            << copy << 4 << kStale << "paste"
            << "abcdefghijklmnopqrst" << int(Illegal) << "abcdefghijklmnopqrst" << QString();
        // "ab" (2 bytes) plus nine characters (18) is exactly 20 bytes. The paste is kept whole
        // and refused for its letters.
        QTest::newRow("pasted text straddling the characters")
            << copy << 4 << kStale << "paste"
            << "ab一二三四五六七八九" << int(Illegal) << "ab一二三四五六七八九" << QString();
        // Eleven characters are 22 bytes, so the paste is cut at 20. 百 is dropped and the rest is
        // built-in lesson 1.
        QTest::newRow("pasted text cut at twenty bytes")
            << copy << 1 << kStale << "paste"
            << "一二三四五六七八九十百" << int(Saved) << "一二三四五六七八九十"
            << ToQ(BuiltInLesson(1));
        // Without a database every lookup fails, so even common characters are refused as Illegal.
        QTest::newRow("missing database")
            << "missing" << 6 << kStale << "keys"
            << "你我他大家都要爱学习" << int(Illegal) << "你我他大家都要爱学习" << QString();
        QTest::newRow("database file that is no database")
            << "text" << 6 << kStale << "keys"
            << "你我他大家都要爱学习" << int(Illegal) << "你我他大家都要爱学习" << QString();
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

        PutDatabase(database);
        // The row's key in the settings file, also used in the expected success text.
        const QString title = ToQ(LessonTitle(row));
        StoreBefore(title, before);
        // Taken after StoreBefore and before the window opens, so any write made by opening or
        // saving shows as a difference.
        const QByteArray fileBefore = SettingsBytes();
        Open();
        LessonEditBox* edit = Edit(row);
        QPushButton* button = Button(row);

        // "button" opens through the row button and must move focus into the box. The typed
        // methods open by double click, and "none" leaves the row as shown.
        if (method == QLatin1String("button")) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), edit);
        } else if (method != QLatin1String("none")) {
            QTest::mouseDClick(edit, Qt::LeftButton);
        }
        // Opening clears the box, makes it editable, and turns the button text to 保存.
        if (method != QLatin1String("none")) {
            QVERIFY(!edit->isReadOnly());
            QCOMPARE(edit->text(), QString());
            QCOMPARE(button->text(), QStringLiteral("保存"));
        }
        if (method == QLatin1String("keys") || method == QLatin1String("button")) {
            TypeKeys(edit, typed);
        } else if (method == QLatin1String("commit")) {
            // Commits two characters at a time. Ten characters make five commits, and an odd
            // length ends with one character.
            for (int i = 0; i < typed.size(); i += 2) {
                Commit(edit, typed.mid(i, 2));
            }
        } else if (method == QLatin1String("paste")) {
            Paste(edit, typed);
        }
        // Opening and entering text must raise no message. Only the save may.
        QVERIFY(m_messages.isEmpty());
        if (method == QLatin1String("button")) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::keyClick(edit, Qt::Key_Return);
        }

        // Every save attempt, accepted or refused, shows exactly one message.
        QCOMPARE(m_messages.size(), 1);
        const Message& message = m_messages.first();
        // No override cursor during the message, and none left once it returns.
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
        case TooShort:
        case Illegal:
            QCOMPARE(message.icon, QMessageBox::Warning);
            QCOMPARE(message.title, QStringLiteral("注意"));
            QCOMPARE(message.text, outcome == TooShort
                                       ? QStringLiteral("您输入的文字不够十个　　")
                                       : QStringLiteral("您输入的文字含有不合法字符　　"));
            QCOMPARE(button->text(), QStringLiteral("保存"));
            // A refused save keeps the row open: the whole text selected, focus in the box, and
            // the button still reading 保存.
            QCOMPARE(edit->selectedText(), edit->text());
            QCOMPARE(QApplication::focusWidget(), edit);
            break;
        }

        const QByteArray fileAfter = SettingsBytes();
        // For refused rows the file must be byte-identical to before, or still absent.
        if (storedAfter.isEmpty()) {
            QCOMPARE(fileAfter, fileBefore);
        } else {
            // The title goes through G so the key matches the bytes RawLesson reads.
            const std::optional<std::string> stored = RawLesson(fileAfter, G(title.toStdString()));
            QVERIFY(stored.has_value());
            // The lesson text as GBK bytes: ten characters, "*^*", ten syllables each
            // followed by "&*&", ɡ as A8C0 and tone marks from GBK's pinyin block.
            QCOMPARE(QByteArray::fromStdString(*stored),
                     QByteArray::fromStdString(FromQ(storedAfter)));
        }
    }

    // Each row gives whether row 1 is opened first, its starting text, one input action, and the
    // text the box must hold afterwards.
    void typingIntoARow_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action"); // key, commit, paste
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");

        const int none = int(Qt::NoModifier);
        // ASCII letters, digits, spaces and punctuation typed as keys never reach an open box.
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
        // A character from outside ASCII is inserted, and so is a full-width space typed as a key.
        QTest::newRow("double-byte character") << true << "一"
                                               << "key" << int(Qt::Key_unknown) << none << "二"
                                               << "一二";
        QTest::newRow("full-width space") << true << "一"
                                          << "key" << int(Qt::Key_unknown) << none << "　"
                                          << "一　";
        QTest::newRow("Backspace deletes") << true << "一二"
                                           << "key" << int(Qt::Key_Backspace) << none << "\b"
                                           << "一";
        // The event text is the control character Ctrl+V produces. The clipboard holds 二, so "一"
        // afterwards shows no paste happened.
        QTest::newRow("Ctrl+V is a control character and dropped")
            << true << "一"
            << "key" << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16"
            << "一";
        // Ten characters already fill twenty bytes, leaving no room for an eleventh.
        QTest::newRow("eleventh character") << true << "一二三四五六七八九十"
                                            << "key" << int(Qt::Key_unknown) << none << "百"
                                            << "一二三四五六七八九十";
        QTest::newRow("commit with pinyin letters") << true << "一"
                                                    << "commit" << 0 << none << "ni你好hao"
                                                    << "一你好";
        // Nine characters are 18 bytes. 十 fits exactly, and 百 would pass 20.
        QTest::newRow("commit beyond twenty bytes") << true << "一二三四五六七八九"
                                                    << "commit" << 0 << none << "十百"
                                                    << "一二三四五六七八九十";
        QTest::newRow("Shift+Insert pastes") << true << "一"
                                             << "paste" << 0 << none << "二三"
                                             << "一二三";
        // 18 bytes plus x make 19. 十 would make 21, so only x is pasted.
        QTest::newRow("paste cut at twenty bytes") << true << "一二三四五六七八九"
                                                   << "paste" << 0 << none << "x十"
                                                   << "一二三四五六七八九x";
        // Row 1 never opened keeps its built-in lesson against keys, commits and pastes alike.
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
            QTest::mouseDClick(edit, Qt::LeftButton);
            // Sets the starting text directly after opening, without the input filters.
            edit->setText(before);
        }
        // Preset for every row, so any path that pasted would add 二 and be caught.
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
        QVERIFY(m_messages.isEmpty());
        QVERIFY(m_window->isVisible());
    }

    // Key and modifier rows come from the shared helper test::AddClosingKeyRows.
    void keysOnButtonsAndWindowDoNothing_data() { test::AddClosingKeyRows(); }
    void keysOnButtonsAndWindowDoNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        PutDatabase(QStringLiteral("copy"));
        Open();
        // Row 5 open (a press would save it), row 3 shown (a press would open it).
        QTest::mouseDClick(Edit(5), Qt::LeftButton);
        TypeKeys(Edit(5), QStringLiteral("学校幼儿园游戏场唱歌"));
        // Focus goes to the exit button first, so a key that activates the focused button would
        // close the window.
        ExitButton()->setFocus();
        // The same key goes to the focused widget, the exit button, both row buttons and the
        // window itself.
        const QList<QWidget*> targets = {QApplication::focusWidget(), ExitButton(), Button(3),
                                         Button(5), m_window.get()};
        for (QWidget* target : targets) {
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QVERIFY(m_window->isVisible());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(Button(3)->text(), QStringLiteral("修改"));
        QVERIFY(Edit(3)->isReadOnly());
        QCOMPARE(Edit(3)->text(), QStringLiteral("爷奶爸妈儿女叔伯姑姨"));
        QCOMPARE(Button(5)->text(), QStringLiteral("保存"));
        // No key may have saved anything: the settings file must still not exist.
        QVERIFY(!QFile::exists(SettingsFile()));
    }

    void editBoxKeysThatMustNotClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
    // Escape and Alt+F4 on an open box must neither close the window nor change the typed text.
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
    // A right single click and a right double click must open no context menu, change no text, and
    // neither open nor close the row.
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
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->isReadOnly(), !open);
        QCOMPARE(Button(4)->text(), open ? QStringLiteral("保存") : QStringLiteral("修改"));
    }

    // Double click must reopen row 4 from each state it can be in: shown, refused, and saved. The
    // box keeps the application's edit cursor throughout.
    void doubleClickOpensARowFromEveryState() {
        PutDatabase(QStringLiteral("copy"));
        Open();
        LessonEditBox* edit = Edit(4);
        QPushButton* button = Button(4);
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
        // Three characters are refused, so the button stays on 保存.
        TypeKeys(edit, QStringLiteral("桌椅凳"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(button->text(), QStringLiteral("保存"));
        openAgain(); // from refused
        // Ten characters are saved. The button returns to 修改 while the box stays editable.
        TypeKeys(edit, QStringLiteral("桌椅凳柜门窗电脑玩具"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(button->text(), QStringLiteral("修改"));
        QVERIFY(!edit->isReadOnly()); // a saved row stays editable
        openAgain();                  // from saved
        // One refusal and one success. Reopening from saved raises no message.
        QCOMPARE(m_messages.size(), 2);
    }

    // Typing into an open row, then leaving through the exit button without Enter, must leave the
    // file as it was. A reopened window shows the stored lesson again.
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
        m_duringMessage = [edit] { QTest::keyClick(edit, Qt::Key_Return); };
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m_messages.size(), 1);
        // Row 1 was never opened, so Enter saves its shown built-in lesson and the button reads
        // 修改.
        QCOMPARE(Button(1)->text(), QStringLiteral("修改"));
    }

    // The database is open only while a window exists: lookups fail before construction and again
    // after destruction.
    void databaseIsOpenWhileTheWindowExists() {
        PutDatabase(QStringLiteral("copy"));
        std::string pinyin;
        QVERIFY(!LookUpPinyin(G("学"), pinyin));
        Open();
        QVERIFY(LookUpPinyin(G("学"), pinyin));
        // Compares raw bytes, with the expected pinyin passed through G like the lookup key.
        QCOMPARE(QByteArray::fromStdString(pinyin), QByteArray::fromStdString(G("xué")));
        m_window.reset();
        QVERIFY(!LookUpPinyin(G("学"), pinyin));
    }

    // EditLessons blocks in a modal loop. The zero timer runs inside it, checks that the window is
    // modal and parented to owner with the database open, then clicks exit to end the loop.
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
            // seen is set only here, so it stays false if no editor window was the active modal
            // widget.
            seen = window->parentWidget() == &owner && window->isModal();
            std::string pinyin;
            seen = seen && LookUpPinyin(G("学"), pinyin);
            auto* exit = window->findChild<QPushButton*>(QStringLiteral("按钮退出"));
            QTest::mouseClick(exit, Qt::LeftButton);
        });
        EditLessons(&owner);
        QVERIFY(seen);
        std::string pinyin;
        // Once EditLessons returns, the database is closed and no modal widget remains.
        QVERIFY(!LookUpPinyin(G("学"), pinyin));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // Checks the byte counting and cutting used for the twenty-byte limit. Example: 学习 counts 4
    // bytes, and with room 3 only 学 fits.
    void byteCountsAndFitting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("fitting");
        QTest::newRow("Chinese") << "学习" << 3 << 4 << "学";
        QTest::newRow("pinyin letter") << "ɡ" << 2 << 2 << "ɡ";
        // Latin letters count one byte each and Chinese characters two, so "a学" is 3 bytes and b
        // would make 4.
        QTest::newRow("mixed") << "a学b" << 3 << 4 << "a学";
        QTest::newRow("no room") << "学" << 1 << 2 << "";
        // A character outside GBK counts as one byte, so "😀x" is 2 bytes and with room 1 only the
        // emoji fits.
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

QTEST_MAIN(LessonEditorWindowTest)
#include "LessonEditorWindowTest.moc"
