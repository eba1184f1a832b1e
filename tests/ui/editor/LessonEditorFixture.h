/*
 * Each test slot gets a fresh setup from init: a new temporary directory that becomes the working
 * directory, SettingsPath pointed at its USERdat.ini, and the window's message shower replaced by
 * a recorder. cleanup undoes these steps in reverse. Between the two, a test lays out files with
 * PutDatabase and StoreBefore, then calls Open. The window it opens is reached through Edit,
 * Button, ExitButton and Label. TypeKeys, Commit and Paste put text into a box in three different
 * ways. m_messages and m_duringMessage let a test check each message and act while one is being
 * shown.
 */
#pragma once
// What the lesson editor's tests share: a program directory of their own that is also the
// working directory, the messages the window shows recorded instead, the character database
// put beside it, and the window's rows and buttons found by tag.
#include "ui/editor/LessonEditBox.h"
#include "ui/editor/LessonEditorWindow.h"

#include "app/Gbk.h"
#include "app/Globals.h"
#include "support/UiTestSupport.h"
#include "ui/main/Tags.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace kivola::test {

// One call to the recording message shower that init installs, kept in m_messages in the order the
// calls happen.
struct Message {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    // True when an application override cursor was active at the moment the message was shown; the
    // saving tests require it to be false.
    bool waitCursorShown;
};

// A stored lesson whose pinyin no database gives: a save that stores anything shows.
inline const QString kStale =
    QStringLiteral("宝宝爱学习爸妈好开心*^*x&*&x&*&x&*&x&*&x&*&x&*&x&*&x&*&x&*&x&*&");
// A marker for StoreBefore and the data rows: it writes no settings file at all. An empty value,
// by contrast, writes the key with nothing after "=".
inline const QString kNoKey = QStringLiteral("<none>");

// QCOMPARE returns only from this helper, so a failing statement marks the test failed, but
// MakeFixtureDatabase goes on to the next statement.
inline void Exec(sqlite3* db, const char* sql) {
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
}

// A small database that knows the greeting lesson's characters but 心.
inline void MakeFixtureDatabase(const QString& path) {
    // The table holds eight records and no row for 心, so the greeting lesson "宝宝爱学习爸妈好开心" has one
    // character without pinyin and its save must be refused as illegal.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    Exec(db, "CREATE TABLE records (character TEXT, pinyin TEXT)");
    Exec(db, "INSERT INTO records VALUES ('宝','bǎo'),('爱','ài'),('学','xué'),('习','xí'),"
             "('爸','bà'),('妈','mā'),('好','hǎo'),('开','kāi')");
    sqlite3_close(db);
}

// A base class with no test slots of its own. Its private init and cleanup slots run around every
// test slot of the derived test classes.
class LessonEditorFixture : public QObject {
    Q_OBJECT

protected:
    // A new directory is created for each test and removed when cleanup resets this pointer.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDirectory;
    // Open replaces this window, so a second Open in one test destroys the first window before
    // showing a new one.
    std::unique_ptr<LessonEditorWindow> m_window;
    QList<Message> m_messages;
    // Runs inside the recorder right after a message is appended, which lets a test send input
    // while the window is waiting on that message; null means nothing runs.
    std::function<void()> m_duringMessage;

    QString SettingsFile() const { return m_dir->path() + QStringLiteral("/USERdat.ini"); }

    QByteArray SettingsBytes() const {
        QFile file(SettingsFile());
        // A missing or unreadable settings file reads as an empty array, so "no file before" and
        // "no file after" compare equal.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "copy": the generated database; "fixture": MakeFixtureDatabase; "text": a file that is
    // no database; "missing": none.
    void PutDatabase(const QString& kind) {
        // A relative name would not be enough for the window to find it; the file is placed in the
        // test directory, which init has made the working directory.
        const QString target = m_dir->path() + QStringLiteral("/汉字库.db");
        if (kind == QLatin1String("copy")) {
            const QString generated =
                qEnvironmentVariable("KIVOLA_BIN_DIR") + QStringLiteral("/汉字库.db");
            QVERIFY2(QFile::copy(generated, target), qPrintable(generated));
        } else if (kind == QLatin1String("fixture")) {
            MakeFixtureDatabase(target);
        } else if (kind == QLatin1String("text")) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("学 xué\n");
        } else if (kind == QLatin1String("unreadable")) {
            const QString generated =
                qEnvironmentVariable("KIVOLA_BIN_DIR") + QStringLiteral("/汉字库.db");
            QVERIFY(QFile::copy(generated, target));
            QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions()));
        }
    }

    void StoreBefore(const QString& title, const QString& value) {
        // With kNoKey, no file is written, so the window starts with no settings file at all.
        if (value == kNoKey) {
            return;
        }
        // Writes a whole new file holding one section and one key. For example, title "第三课" and
        // value kStale give two lines with CR LF endings.
        test::WriteSettingsFile(m_dir->path(), QStringLiteral("[学习数据]\n") + title +
                                                   QStringLiteral("=") + value + "\n");
    }

    void Open() {
        m_window = std::make_unique<LessonEditorWindow>();
        m_window->show();
        // Waits until the window is active, so key clicks reach it and the focus checks see its
        // real focus widget.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Edit boxes carry tag n + 100 and row buttons carry tag n; for example, row 4's box is tag
    // 104 and its button is tag 4.
    LessonEditBox* Edit(int n) const { return FindByTag<LessonEditBox>(m_window.get(), n + 100); }
    QPushButton* Button(int n) const { return FindByTag<QPushButton>(m_window.get(), n); }
    QPushButton* ExitButton() const {
        return m_window->findChild<QPushButton*>(QStringLiteral("按钮退出"));
    }
    // Every row label shares one object name, so the row is picked by its top edge, 74 + 35 * (n -
    // 1). For example, row 3 is at y 144. The function returns null when no label sits there.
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
        // ASCII characters go through keyClick with their Latin-1 code. Any other character is
        // sent as Key_unknown with the character as the event text, the way a key with no Qt key
        // code arrives.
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
        // The preedit is always "xue", whatever text is committed, so the box must ignore the
        // preedit and take only the commit string.
        QInputMethodEvent preedit(QStringLiteral("xue"), {});
        QApplication::sendEvent(widget, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(widget, &commit);
    }

    static void Paste(QWidget* widget, const QString& text) {
        // Overwrites the clipboard, so any earlier clipboard content is lost before Shift+Insert
        // asks the box to paste.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(widget, Qt::Key_Insert, Qt::ShiftModifier);
    }

private slots:
    // Runs before every test slot. The shower is installed before any window exists, so no real
    // message box can block a test.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_oldDirectory = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        // SettingsPath is a global; each test points it at its own directory here, and a test may
        // move it, as saveRow does for NotWritten.
        SettingsPath = SettingsFile().toStdString();
        m_messages.clear();
        m_duringMessage = nullptr;
        LessonEditorWindow::SetMessageShower(
            [this](QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text) {
                // Records the override cursor as it is during the call, so a test can check that
                // no wait cursor was showing while a message was up.
                m_messages.append({icon, title, text, QApplication::overrideCursor() != nullptr});
                if (m_duringMessage) {
                    m_duringMessage();
                }
            });
    }

    void cleanup() {
        // The window goes first, while its directory and the recording shower still exist. The
        // working directory is restored before the temporary directory is deleted along with
        // everything in it.
        m_window.reset();
        LessonEditorWindow::SetMessageShower({});
        QDir::setCurrent(m_oldDirectory);
        m_dir.reset();
    }
};

} // namespace kivola::test
