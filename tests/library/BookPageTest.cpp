// The page 课本 with real widgets: the 35 books and the chosen one's lessons, using a book and
// restoring the built-in lessons through its buttons, which book is in use, the known counts,
// and what it says when the settings file cannot be written or the library is missing.
#include "ui/library/BookPage.h"

#include "app/GbkQt.h"
#include "app/Globals.h"
#include "app/Preferences.h"
#include "library/BookLibrary.h"
#include "library/WordBook.h"

#include "support/TestDir.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace kivola;
using kivola::test::BinDir;
using kivola::test::ReadBytes;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

namespace {

QPushButton* Button(QWidget& page, const char* name) {
    return page.findChild<QPushButton*>(QString::fromLatin1(name));
}

QAbstractButton* Tile(QWidget& page, int n) {
    return page.findChild<QAbstractButton*>(QStringLiteral("bookTile%1").arg(n));
}

// The open message box of the page: its text, closed with its 确定 button.
QString CloseMessage(QWidget& page) {
    QMessageBox* box = nullptr;
    for (int i = 0; i < 50 && box == nullptr; ++i) {
        box = page.findChild<QMessageBox*>();
        if (box == nullptr) {
            QTest::qWait(10);
        }
    }
    if (box == nullptr || box->buttons().size() != 1 ||
        box->buttons().front()->text() != QStringLiteral("确定")) {
        return QStringLiteral("(no message box with one 确定 button)");
    }
    const QString text = box->text();
    QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    if (!QTest::qWaitFor([&page] { return page.findChild<QMessageBox*>() == nullptr; })) {
        return QStringLiteral("(the message box stayed after 确定)");
    }
    return text;
}

} // namespace

class BookPageTest : public QObject {
    Q_OBJECT

private:
    TestDir m_dir;
    BookLibrary m_library;
    const std::string m_others = G("[用户信息]\r\n用户姓名=小明\r\n");

private slots:
    void init() {
        SettingsPath = m_dir.File("USERdat.ini");
        WriteBytes(SettingsPath, m_others);
        chmod(SettingsPath.c_str(), 0644);
        m_library = BookLibrary::Load(LibraryPath(BinDir()));
        QCOMPARE(m_library.GetState(), BookLibrary::State::Loaded);
    }

    void useAndRestoreThroughTheButtons() {
        BookPage page;
        page.SetLibraryPath(LibraryPath(BinDir()));
        page.resize(1024, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (int n = 1; n <= kBookCount; ++n) {
            QVERIFY2(Tile(page, n) != nullptr, qPrintable(QString::number(n)));
        }
        QCOMPARE(page.BookInUse(), 0);
        QVERIFY(page.StatusText().contains(QStringLiteral("原来的十课")));
        QVERIFY(!Button(page, "restoreButton")->isEnabled());

        QTest::mouseClick(Tile(page, 2), Qt::LeftButton);
        QCOMPARE(page.SelectedBook(), 2);
        QTest::mouseClick(Button(page, "useBookButton"), Qt::LeftButton);
        QCOMPARE(page.BookInUse(), 2);
        QCOMPARE(m_library.BookInUse(), 2);
        QVERIFY(page.StatusText().contains(QStringLiteral("第2册")));
        QVERIFY(Button(page, "restoreButton")->isEnabled());
        page.grab().save(QStringLiteral("library_book_page.png"));

        QTest::mouseClick(Button(page, "restoreButton"), Qt::LeftButton);
        QCOMPARE(page.BookInUse(), 0);
        // The keys are gone; their section's empty heading stays.
        QCOMPARE(ReadBytes(SettingsPath), m_others + G("[学习数据]\r\n"));
        QVERIFY(Button(page, "undoButton")->isEnabled());
        QVERIFY(page.StatusText().contains(QStringLiteral("原来的十课")));
    }

    // The page opens on the book in use, its tile scrolled into view; a lesson changed in the
    // editor since then shows after Refresh.
    void showsTheBookInUseAndEditedLessons() {
        QVERIFY(m_library.UseBook(30));
        BookPage page;
        page.SetLibraryPath(LibraryPath(BinDir()));
        page.resize(1024, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.BookInUse(), 30);
        QCOMPARE(page.SelectedBook(), 30);
        QVERIFY(Tile(page, 30)->isChecked());
        QTRY_COMPARE(Tile(page, 30)->visibleRegion().boundingRect(), Tile(page, 30)->rect());
        QVERIFY(Tile(page, 1)->visibleRegion().isEmpty());
        QVERIFY(StoreLesson(LessonTitle(1), BuiltInLesson(1)));
        page.Refresh();
        QCOMPARE(page.BookInUse(), 0);
        QCOMPARE(page.SelectedBook(), 30);
        QTRY_COMPARE(Tile(page, 30)->visibleRegion().boundingRect(), Tile(page, 30)->rect());
        QVERIFY(page.StatusText().contains(QStringLiteral("课程编辑")));
    }

    void countsTheKnownCharactersOfEachBook() {
        BookPage page;
        page.SetLibraryPath(LibraryPath(BinDir()));
        QSet<QString> known;
        // Three characters of book 1, one of book 35, and one outside the library.
        const QString first = ToQ(m_library.Books()[0].lessons[0].substr(0, 6));
        for (int i = 0; i < 3; ++i) {
            known.insert(first.mid(i, 1));
        }
        known.insert(ToQ(m_library.Books()[34].lessons[9].substr(18, 2)));
        known.insert(QStringLiteral("龘"));
        page.SetKnownCharacters(known);
        QCOMPARE(page.KnownCount(1), 3);
        QCOMPARE(page.KnownCount(2), 0);
        QCOMPARE(page.KnownCount(35), 1);
        // The counts stay when the library is read again.
        page.Refresh();
        QCOMPARE(page.KnownCount(1), 3);
    }

    void unwritableSettingsAreReportedAndLeftAlone() {
        QVERIFY(m_library.UseBook(3));
        const std::string before = ReadBytes(SettingsPath);
        QCOMPARE(chmod(SettingsPath.c_str(), 0444), 0);
        BookPage page;
        page.SetLibraryPath(LibraryPath(BinDir()));
        page.show();
        page.SelectBook(4);
        QTest::mouseClick(Button(page, "useBookButton"), Qt::LeftButton);
        QVERIFY(CloseMessage(page).contains(QStringLiteral("没能保存第4册的课程")));
        QTest::mouseClick(Button(page, "restoreButton"), Qt::LeftButton);
        QVERIFY(CloseMessage(page).contains(QStringLiteral("没能恢复原来的课程")));
        QCOMPARE(ReadBytes(SettingsPath), before);
        QCOMPARE(page.BookInUse(), 3);
    }

    void saysWhereTheOrderComesFrom() {
        BookPage page;
        QVERIFY(page.SourceText().contains(QStringLiteral("《义务教育语文课程标准（2022年版）》")));
        QVERIFY(page.SourceText().contains(QStringLiteral("基本字表")));
    }

    // A click on a character of the open book shows its words and its picture; a character
    // the word book lacks, or a word book that is missing, shows none and breaks nothing.
    void aClickedCharacterShowsItsWordsAndPicture() {
        const std::string pictures = m_dir.File("图画");
        QVERIFY(QDir().mkpath(QString::fromStdString(pictures)));
        QVERIFY(QFile::copy(QString::fromStdString(PictureFolderPath(BinDir()) + "/1F408.svg"),
                            QString::fromStdString(pictures + "/1F408.svg")));
        const QString first = ToQ(m_library.Books()[0].lessons[0].substr(0, 2));
        const QString second = ToQ(m_library.Books()[0].lessons[0].substr(2, 2));
        WriteBytes(m_dir.File("词语.dat"), first.toStdString() +
                                               "\t1F408.svg\t学习\txue2 xi2\txuéxí\t学生\txue2 "
                                               "sheng1\txuéshēng\n");
        BookPage page;
        page.resize(1000, 720);
        page.show();
        page.SetLibraryPath(LibraryPath(BinDir()));
        page.SetWordBookPath(m_dir.File("词语.dat"), pictures);
        page.SelectBook(1);
        QCOMPARE(page.PickedCharacter(), first);
        QCOMPARE(page.WordsShown(), QStringLiteral("学习 xuéxí　学生 xuéshēng"));
        QCOMPARE(page.PictureShown(), QStringLiteral("1F408.svg"));

        auto* view = page.findChild<QWidget*>(QStringLiteral("bookView"));
        QVERIFY(view != nullptr);
        // The second character of lesson 1: the view's cells are a tenth of its width wide
        // after the lesson titles; find it by clicking along the first row.
        bool found = false;
        for (int x = 0; x < view->width() && !found; x += 8) {
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, 70));
            found = page.PickedCharacter() == second;
        }
        QVERIFY(found);
        QCOMPARE(page.WordsShown(), QString());
        QCOMPARE(page.PictureShown(), QString());
        page.grab().save(QStringLiteral("library_book_page_words.png"));

        page.SetWordBookPath(m_dir.File("none.dat"), pictures);
        page.PickCharacter(first);
        QCOMPARE(page.WordsShown(), QString());
        QCOMPARE(page.PictureShown(), QString());
    }

    // A lesson the parent wrote is named before 用这一册 or 恢复原来的课程 replaces it; 不换
    // changes nothing, 换 changes the lessons, and 撤销 brings the ten replaced lessons back.
    void parentsLessonsAreAskedForAndOneStepBack() {
        QVERIFY(m_library.UseBook(2));
        LessonSet withReview = StoredLessons();
        withReview[0] = m_library.Books()[30].lessons[4]; // no book's first lesson
        QVERIFY(StoreLessons(withReview, "复习课"));
        const std::string before = ReadBytes(SettingsPath);
        BookPage page;
        page.SetLibraryPath(LibraryPath(BinDir()));
        page.show();
        QStringList questions;
        bool answer = false;
        page.SetAsk([&](const QString& question) {
            questions << question;
            return answer;
        });
        QVERIFY(Button(page, "undoButton")->isEnabled());
        page.SelectBook(5);
        QTest::mouseClick(Button(page, "useBookButton"), Qt::LeftButton);
        QCOMPARE(questions.size(), 1);
        const QString reviewCharacters =
            ToQ(std::string_view(*withReview[0]).substr(0, 2 * kLessonCount));
        QVERIFY2(questions[0].contains(QStringLiteral("用第5册")) &&
                     questions[0].contains(QStringLiteral("第一课")) &&
                     questions[0].contains(reviewCharacters),
                 qPrintable(questions[0]));
        QCOMPARE(ReadBytes(SettingsPath), before);

        answer = true;
        QTest::mouseClick(Button(page, "useBookButton"), Qt::LeftButton);
        QCOMPARE(page.BookInUse(), 5);
        QVERIFY(Button(page, "undoButton")->isEnabled());
        QTest::mouseClick(Button(page, "undoButton"), Qt::LeftButton);
        QCOMPARE(StoredLessons(), withReview);
        QVERIFY(!Button(page, "undoButton")->isEnabled());
        QCOMPARE(page.BookInUse(), 0);

        QTest::mouseClick(Button(page, "restoreButton"), Qt::LeftButton);
        QCOMPARE(questions.size(), 3);
        QVERIFY(questions[2].contains(QStringLiteral("恢复原来的课程")));
        QVERIFY(!HasStoredLessons());
        QTest::mouseClick(Button(page, "undoButton"), Qt::LeftButton);
        QCOMPARE(StoredLessons(), withReview);
        // Lessons of a book are nobody's own: no question.
        QVERIFY(m_library.UseBook(7));
        page.UpdateState();
        page.SelectBook(8);
        QTest::mouseClick(Button(page, "useBookButton"), Qt::LeftButton);
        QCOMPARE(questions.size(), 3);
        QCOMPARE(page.BookInUse(), 8);
    }

    // A library file that may not be read is said to be unreadable, not missing.
    void anUnreadableLibraryIsNotCalledMissing() {
        if (geteuid() == 0) {
            QSKIP("root reads a file without read permission");
        }
        WriteBytes(m_dir.File("课本.dat"), ReadBytes(LibraryPath(BinDir())));
        QCOMPARE(chmod(m_dir.File("课本.dat").c_str(), 0), 0);
        BookPage page;
        page.SetLibraryPath(m_dir.File("课本.dat"));
        QVERIFY2(page.StatusText().contains(QStringLiteral("读不出来")),
                 qPrintable(page.StatusText()));
        QVERIFY(!page.StatusText().contains(QStringLiteral("找不到")));
    }

    void aMissingOrDamagedLibraryIsSaid() {
        QVERIFY(m_library.UseBook(3));
        const std::string before = ReadBytes(SettingsPath);
        BookPage page;
        page.show();
        page.SetLibraryPath(m_dir.File("课本.dat"));
        QVERIFY(page.StatusText().contains(QStringLiteral("找不到课本文件")));
        QCOMPARE(page.SelectedBook(), 0);
        QVERIFY(Tile(page, 1) == nullptr);
        QVERIFY(!Button(page, "useBookButton")->isEnabled());
        page.grab().save(QStringLiteral("library_book_page_missing.png"));

        WriteBytes(m_dir.File("课本.dat"), "KIVOLA-LIBRARY 1\nbroken\n");
        page.Refresh();
        QVERIFY(page.StatusText().contains(QStringLiteral("已经损坏")));
        QVERIFY(!Button(page, "useBookButton")->isEnabled());
        QCOMPARE(ReadBytes(SettingsPath), before);
        // The stored lessons can still be taken back.
        QVERIFY(Button(page, "restoreButton")->isEnabled());
    }
};

QTEST_MAIN(BookPageTest)
#include "BookPageTest.moc"
