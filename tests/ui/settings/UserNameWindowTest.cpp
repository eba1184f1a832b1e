// The child's name window: its face, the stored name selected at opening, the typed-character
// rule and the byte limit for key presses and for input-method commits, accepting with the
// spaces removed, refusing an empty name, and the keys and mouse buttons it swallows.
#include "ui/settings/UserNameWindow.h"

#include "support/SettingsWindowSupport.h"
#include "support/UiTestSupport.h"
#include "ui/main/PictureButton.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include <memory>

using namespace kivola;
using kivola::test::FileBytes;
using kivola::test::SettingsFolder;

namespace {

// Colour of the box's text. Once the box loses focus it is also the colour of selected text, so a
// selection then looks like plain text.
const QColor kNameText(0, 255, 255);
// Background of the box. Once the box loses focus it is also the selection highlight, so the
// selection blends into the background.
const QColor kNameBack(78, 100, 87);

// Types text key by key, as a keyboard does: ASCII through its keys, other characters as
// key events that carry them; "\b" presses Backspace.
void TypeKeys(QWidget* box, const QString& text) {
    // toUcs4 yields whole code points. A character outside the Basic Multilingual Plane, such as
    // the emoji in typing_data, therefore arrives as one event rather than as two surrogate
    // halves.
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint == '\b') {
            QTest::keyClick(box, Qt::Key_Backspace);
        } else if (codePoint < 128) {
            // QTest's char overload picks the key for an ASCII character, so the box receives a
            // real key code along with the text.
            QTest::keyClick(box, static_cast<char>(codePoint));
        } else {
            const QString character = QString::fromUcs4(&codePoint, 1);
            // Key code 0 with the character as the event's text: the box can tell what was typed
            // only from the text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
            QApplication::sendEvent(box, &press);
            QApplication::sendEvent(box, &release);
        }
    }
}

// Sends text as an input method commits it: each run between "\b"s as one commit (whole, or
// character by character), Backspace as a key.
void Commit(QWidget* box, const QString& text, bool perCharacter) {
    // Splitting on '\b' gives runs such as "小明" and "" for "小明\b". A text with no '\b' is a single
    // run.
    const QStringList runs = text.split(QLatin1Char('\b'));
    for (int i = 0; i < runs.size(); ++i) {
        // Backspace is sent before every run after the first, which is exactly where each '\b'
        // stood.
        if (i > 0) {
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        QStringList pieces;
        if (perCharacter) {
            for (const char32_t codePoint : runs[i].toUcs4()) {
                pieces << QString::fromUcs4(&codePoint, 1);
            }
        } else if (!runs[i].isEmpty()) {
            pieces << runs[i];
        }
        for (const QString& piece : pieces) {
            // A default event carries no preedit text, so setting the commit string makes it a
            // pure commit.
            QInputMethodEvent commit;
            commit.setCommitString(piece);
            QApplication::sendEvent(box, &commit);
        }
    }
}

// The same input can reach the box by three routes. typing_data crosses every case with every
// route, so the character and byte rule is checked for keys and for input-method commits alike.
enum class Way { Keys, WholeCommit, CharacterCommits };

void Enter(QWidget* box, const QString& text, Way way) {
    if (way == Way::Keys) {
        TypeKeys(box, text);
    } else {
        Commit(box, text, way == Way::CharacterCommits);
    }
}

// A context menu appears as its own top-level QMenu, not as a child of the box, so every top-level
// widget is scanned.
bool MenuShown() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(widget) != nullptr && widget->isVisible()) {
            return true;
        }
    }
    return false;
}

} // namespace

// The declaration lets Way be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Way)

class UserNameWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts with a new settings folder, so checks on the file see no file unless the
    // test writes one.
    void init() { m_folder = std::make_unique<SettingsFolder>(); }
    // The window is destroyed before the folder, the reverse of the order in which they were made.
    void cleanup() {
        m_window.reset();
        m_folder.reset();
    }

    void layout() {
        Open();
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("请您登记"));
        QCOMPARE(m_window->size(), QSize(411, 200));
        QVERIFY(test::Centred(m_window.get()));
        QVERIFY(test::HasCursor(m_window.get(), CursorId::Arrow));

        QLineEdit* box = Box();
        QCOMPARE(box->geometry(), QRect(130, 82, 150, 35));
        QVERIFY(!box->hasFrame());
        QCOMPARE(box->palette().color(QPalette::Text), kNameText);
        QCOMPARE(box->palette().color(QPalette::Base), kNameBack);
        QCOMPARE(box->font().family(), QStringLiteral("楷体_GB2312"));
        QCOMPARE(box->font().pixelSize(), 29);
        QVERIFY(test::HasCursor(box, CursorId::Edit));
        // With no context menu and no drops, text reaches the box only through keys, input-method
        // commits or the paste shortcut.
        QCOMPARE(box->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!box->acceptDrops());

        PictureButton* ok = Button();
        QCOMPARE(ok->geometry(), QRect(112, 132, 184, 46));
        QVERIFY(test::HasCursor(ok, CursorId::Hand));
        // Releasing the button first makes CurrentPicture the unpressed face before its size is
        // compared.
        ok->setDown(false);
        QVERIFY(!ok->CurrentPicture().isNull());
        QCOMPARE(ok->CurrentPicture().size(), QSize(184, 46));
        QVERIFY(!ok->HoverPicture().isNull());
        for (QLabel* label : m_window->findChildren<QLabel*>()) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    void withoutAFileEnterStoresTheDefaultAtOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void withoutAFileEnterStoresTheDefaultAtOnce() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Open();
        // With no file the default name is shown already selected. The first accepted character
        // replaces it, but a refused character leaves both the selection and the default in place.
        QCOMPARE(Box()->text(), QStringLiteral("宝宝"));
        QCOMPARE(Box()->selectedText(), QStringLiteral("宝宝"));
        QCOMPARE(m_window->focusWidget(), Box());
        QTest::keyClick(Box(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
        QCOMPARE(m_folder->Bytes(), FileBytes(QStringLiteral("[用户信息]\n用户姓名=宝宝\n")));
    }

    // Five double-byte characters fill the box. For example, in "一二三四五六\b七" the first five are
    // taken and 六 is refused. Backspace then removes 五, and 七 takes the freed place, giving
    // "一二三四七". Characters that GBK cannot encode, such as the emoji and the Hangul, are dropped
    // wherever they appear.
    void typing_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        const struct {
            const char* name;
            const char* typed;
            const char* expected;
        } cases[] = {
            {"Latin letters and digits enter nothing", "abcXYZ123", "宝宝"},
            {"ASCII punctuation and space enter nothing", "!@ ,.;=[]", "宝宝"},
            {"six Chinese characters keep the first five", "一二三四五六", "一二三四五"},
            {"Latin among Chinese is dropped", "小a明1", "小明"},
            {"full-width space and letters are double-byte characters", "小　Ａ", "小　Ａ"},
            {"backspace is kept", "小明\b", "小"},
            {"characters GBK cannot write are dropped", "小😀명", "小"},
            {"a freed place takes a character again", "一二三四五六\b七", "一二三四七"},
        };
        const struct {
            const char* name;
            Way way;
        } ways[] = {{"keys", Way::Keys},
                    {"one commit", Way::WholeCommit},
                    {"commits", Way::CharacterCommits}};
        // Eight cases across three routes give 24 rows, each named with its route first, for
        // example "keys: backspace is kept".
        for (const auto& way : ways) {
            for (const auto& row : cases) {
                QTest::addRow("%s: %s", way.name, row.name)
                    << way.way << QString::fromUtf8(row.typed) << QString::fromUtf8(row.expected);
            }
        }
    }
    void typing() {
        QFETCH(Way, way);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Open();
        Enter(Box(), typed, way);
        QCOMPARE(Box()->text(), expected);
        // Typing alone never closes the window or writes a file.
        QVERIFY(m_window->isVisible());
        QVERIFY(!m_folder->Exists());
    }

    // Composing replaces the selection, as typing would; the commit obeys the rule.
    void composingThenCommitting() {
        Open();
        // Preedit text is not part of text(), so an empty text here shows that composing has
        // already removed the selected default.
        QInputMethodEvent preedit(QStringLiteral("xiao"), {});
        QApplication::sendEvent(Box(), &preedit);
        QCOMPARE(Box()->text(), QString());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("xiao小"));
        QApplication::sendEvent(Box(), &commit);
        QCOMPARE(Box()->text(), QStringLiteral("小"));
        QInputMethodEvent more(QStringLiteral("ming"), {});
        QApplication::sendEvent(Box(), &more);
        QInputMethodEvent last;
        // 小 plus these four characters makes five, exactly the limit, so the whole commit is kept.
        last.setCommitString(QStringLiteral("明天见了"));
        QApplication::sendEvent(Box(), &last);
        QCOMPARE(Box()->text(), QStringLiteral("小明天见了"));
    }

    // A longer stored name is shown whole; typing adds to it only within the limit.
    void longStoredName() {
        // The stored eight characters are over the limit but are shown unshortened.
        WriteName(QStringLiteral("一二三四五六七八"));
        Open();
        QCOMPARE(Box()->text(), QStringLiteral("一二三四五六七八"));
        // End clears the opening selection and puts the caret after 八. The first 九 is then
        // refused, Backspace removes 八, and the second 九 is refused again because seven characters
        // are still over five.
        QTest::keyClick(Box(), Qt::Key_End);
        TypeKeys(Box(), QStringLiteral("九\b九"));
        QCOMPARE(Box()->text(), QStringLiteral("一二三四五六七"));
        // Typing over a selection counts the length after the replacement, so one 九 fits.
        Box()->selectAll();
        TypeKeys(Box(), QStringLiteral("九"));
        QCOMPARE(Box()->text(), QStringLiteral("九"));
    }

    void editingKeysWorkAsUsual() {
        Open();
        TypeKeys(Box(), QStringLiteral("小明"));
        QTest::keyClick(Box(), Qt::Key_Home);
        QTest::keyClick(Box(), Qt::Key_Delete);
        QCOMPARE(Box()->text(), QStringLiteral("明"));
        QTest::keyClick(Box(), Qt::Key_Left);
        TypeKeys(Box(), QStringLiteral("小"));
        QCOMPARE(Box()->text(), QStringLiteral("小明"));
        QTest::keyClick(Box(), Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(Box()->selectedText(), QStringLiteral("小"));
    }

    // Alt+F4 and Escape do not close the window, Tab does not move the focus, Ctrl+A does not
    // select, and Space is refused as an ASCII character.
    void keysInTheBoxThatChangeNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void keysInTheBoxThatChangeNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Open();
        // Placing the caret between the two characters clears the opening selection. Any move,
        // selection or insertion would then show up in the checks below.
        Box()->setCursorPosition(1);
        QTest::keyClick(Box(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(m_window->isVisible());
        QCOMPARE(Box()->text(), QStringLiteral("宝宝"));
        QCOMPARE(Box()->cursorPosition(), 1);
        QVERIFY(!Box()->hasSelectedText());
        QCOMPARE(m_window->focusWidget(), Box());
        QVERIFY(!m_folder->Exists());
    }

    void pastedTextObeysTheRule() {
        Open();
        // Filtering leaves 小明一二三四, and the limit then keeps the first five characters. Where the
        // clipboard does not return what was set, the test is skipped.
        QApplication::clipboard()->setText(QStringLiteral("ab小 明1一二三四"));
        if (QApplication::clipboard()->text() != QStringLiteral("ab小 明1一二三四")) {
            QSKIP("this platform has no clipboard");
        }
        QTest::keyClick(Box(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Box()->text(), QStringLiteral("小明一二三"));
    }

    // An empty stored column means no file is written, so the window opens on the default. Typed
    // text arrives as one commit. A lone "\b" deletes the selected default and leaves the box
    // empty.
    void acceptance_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("a full-width space between two characters is removed")
            << QString() << QStringLiteral("小　明") << QStringLiteral("小明");
        QTest::newRow("a stored half-width space is removed")
            << QStringLiteral("小 明") << QString() << QStringLiteral("小明");
        QTest::newRow("a new name")
            << QStringLiteral("宝宝") << QStringLiteral("丽丽") << QStringLiteral("丽丽");
        QTest::newRow("spaces only are refused")
            << QString() << QStringLiteral("　　") << QString();
        QTest::newRow("an empty box is refused") << QString() << QStringLiteral("\b") << QString();
        QTest::newRow("a stored name of spaces is refused")
            << QStringLiteral(" 　 ") << QString() << QString();
    }
    void acceptance() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        if (!stored.isEmpty()) {
            WriteName(stored);
        }
        // The bytes before opening, including an absent file, are what a refusal must leave
        // untouched.
        const QByteArray before = m_folder->Bytes();
        Open();
        Commit(Box(), typed, false);
        QTest::mouseClick(Button(), Qt::LeftButton);
        if (name.isEmpty()) {
            // Refused silently: the box is emptied and keeps the focus with the caret in it.
            QVERIFY(m_window->isVisible());
            QCOMPARE(Box()->text(), QString());
            QCOMPARE(Box()->cursorPosition(), 0);
            QVERIFY(!Box()->hasSelectedText());
            QCOMPARE(m_window->focusWidget(), Box());
            QCOMPARE(m_folder->Bytes(), before);
            // A name typed now is taken.
            TypeKeys(Box(), QStringLiteral("明"));
            QTest::keyClick(Box(), Qt::Key_Return);
            QCOMPARE(m_folder->Bytes(), FileBytes(QStringLiteral("[用户信息]\n用户姓名=明\n")));
        } else {
            QVERIFY(!m_window->isVisible());
            QCOMPARE(m_folder->Bytes(),
                     FileBytes(QStringLiteral("[用户信息]\n用户姓名=%1\n").arg(name)));
        }
    }

    // A name the file does not take is no success: the parent is told why, and the window,
    // which has no other way out, closes.
    void refusedSaveIsReported() {
        // Saves into the folder are made to fail and their reports are collected. Exactly one
        // report is expected, the window still closes, and no file appears.
        test::RefusedSaves refused(m_folder->Path());
        Open();
        Commit(Box(), QStringLiteral("丽丽"), false);
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(refused.reports, QStringList{test::kFolderNotWritableReport});
        QVERIFY(!m_window->isVisible());
        QVERIFY(!m_folder->Exists());
    }

    // Names that look like markup are shown as the text they are.
    void markupNamesAreText_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("image") << QStringLiteral("<img src=\"/dev/zero\">明");
        QTest::newRow("font") << QStringLiteral("<font color=red size=7>小明</font>");
    }
    // The font size staying at 29 shows that a size given inside the name has no effect on the
    // box.
    void markupNamesAreText() {
        QFETCH(QString, stored);
        WriteName(stored);
        Open();
        QCOMPARE(Box()->text(), stored);
        QCOMPARE(Box()->displayText(), stored);
        QCOMPARE(Box()->font().pixelSize(), 29);
    }

    // Bytes that are not valid GBK go back as they were when the name is accepted unchanged.
    void invalidStoredBytesAreWrittenBack() {
        // The name line ends with a byte the test calls invalid GBK, followed by a CRLF ending.
        // Accepting the name unchanged must leave the file identical byte for byte, CRLF included.
        const QByteArray file = FileBytes(QStringLiteral("[用户信息]\n用户姓名=小")) + "\xC0\r\n";
        m_folder->WriteBytes(file);
        Open();
        QTest::keyClick(Box(), Qt::Key_Return);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_folder->Bytes(), file);
    }

    void keysOnTheWindowAndTheButtonAreDiscarded_data() { test::AddClosingKeyRows(); }
    void keysOnTheWindowAndTheButtonAreDiscarded() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Open();
        // Each key is sent to the window itself and then to the button. The target's object name
        // in the message tells which one closed.
        for (QWidget* target :
             {static_cast<QWidget*>(m_window.get()), static_cast<QWidget*>(Button())}) {
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QVERIFY2(m_window->isVisible(), qPrintable(target->objectName()));
        }
        // close() returns false, which shows the window refuses to be closed from outside.
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        QCOMPARE(Box()->text(), QStringLiteral("宝宝"));
        QVERIFY(!m_folder->Exists());
    }

    void rightButtonShowsNoMenu() {
        Open();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        // The release is marked ignored before sending, so isAccepted afterwards proves the box
        // took a right-button release itself.
        release.ignore();
        QApplication::sendEvent(Box(), &release);
        QVERIFY(release.isAccepted());
        QTest::mouseClick(Box(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(!MenuShown());
        QCOMPARE(Box()->selectedText(), QStringLiteral("宝宝"));
        // A middle click, which on some platforms pastes, must leave the text unchanged.
        QTest::mouseClick(Box(), Qt::MiddleButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(Box()->text(), QStringLiteral("宝宝"));
    }

    // The box is the window's only focus: it loses it when the window does, and keeps its
    // selection unseen until it comes back.
    void selectionShowsOnlyWithTheFocus() {
        Open();
        QCOMPARE(m_window->focusWidget(), Box());
        QVERIFY(Box()->palette().color(QPalette::Highlight) != kNameBack);
        // On losing focus the highlight switches to the background colour and the selected text to
        // the text colour, so the kept selection cannot be seen. On focus in the highlight differs
        // again.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(Box(), &out);
        QCOMPARE(Box()->palette().color(QPalette::Highlight), kNameBack);
        QCOMPARE(Box()->palette().color(QPalette::HighlightedText), kNameText);
        QCOMPARE(Box()->selectedText(), QStringLiteral("宝宝"));
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(Box(), &in);
        QVERIFY(Box()->palette().color(QPalette::Highlight) != kNameBack);
        QCOMPARE(Box()->selectedText(), QStringLiteral("宝宝"));
    }

    void entryPointIsModalOverItsOwner() {
        QWidget owner;
        owner.show();
        bool seen = false;
        // The first callback records whether the shown window is a modal UserNameWindow, parented
        // to owner and centred. The second commits a name and presses Return, so
        // ShowUserNameWindow can return with no modal widget left open.
        test::InModalLoop(
            [&](QWidget* window) {
                seen = qobject_cast<UserNameWindow*>(window) != nullptr &&
                       window->parentWidget() == &owner && window->isModal() &&
                       test::Centred(window);
            },
            [](QWidget* window) {
                QWidget* box = window->findChild<QLineEdit*>(QStringLiteral("编辑框用户名"));
                Commit(box, QStringLiteral("小明"), false);
                QTest::keyClick(box, Qt::Key_Return);
            });
        ShowUserNameWindow(&owner);
        QVERIFY(seen);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(m_folder->Bytes(), FileBytes(QStringLiteral("[用户信息]\n用户姓名=小明\n")));
    }

private:
    // Waiting until the window is active makes the box hold the focus before any key is sent.
    void Open() {
        m_window = std::make_unique<UserNameWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // The file is written with the same section and key that the expected results use.
    void WriteName(const QString& name) {
        test::WriteSettingsFile(QFileInfo(m_folder->FilePath()).path(),
                                QStringLiteral("[用户信息]\n用户姓名=%1\n").arg(name));
    }
    // The box and the button are found by object name on every call, so a renamed object yields
    // null.
    QLineEdit* Box() const {
        return m_window->findChild<QLineEdit*>(QStringLiteral("编辑框用户名"));
    }
    PictureButton* Button() const {
        return m_window->findChild<PictureButton*>(QStringLiteral("按钮确定用户名"));
    }

    std::unique_ptr<SettingsFolder> m_folder;
    std::unique_ptr<UserNameWindow> m_window;
};

QTEST_MAIN(UserNameWindowTest)
#include "UserNameWindowTest.moc"
