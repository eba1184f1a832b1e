// The parents' centre's window on record files the tests write: the friendly lines, the
// pages and their order, the character table, the review lesson compared byte for byte with
// what the lesson editor stores, the two switches, and the exports read back.
#include "ui/parents/ParentsWindow.h"

#include "app/Gbk.h"
#include "app/GbkQt.h"
#include "app/Globals.h"
#include "app/Preferences.h"
#include "lessons/LessonText.h"
#include "library/BookLibrary.h"
#include "parents/RecordFixture.h"
#include "progress/RecordFile.h"
#include "ui/editor/LessonEditBox.h"
#include "ui/editor/LessonEditorWindow.h"
#include "ui/library/BookPage.h"
#include "ui/main/QtTranslations.h"
#include "ui/main/Tags.h"
#include "ui/parents/DayChart.h"
#include "ui/parents/EstimateCard.h"
#include "ui/parents/ParentsDialogs.h"
#include "ui/parents/ParentsPages.h"
#include "ui/parents/Plaque.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

using namespace kivola;
using namespace kivola::test;

namespace {

// One shown message box as recorded: its icon and text, the title being ignored.
struct Message {
    QMessageBox::Icon icon;
    QString text;
};

// Gives an empty array when the file cannot be opened, so a missing file and an empty one compare
// the same.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output of a poppler tool on a file, or a null text when the tool is missing.
QString Poppler(const QString& tool, const QStringList& arguments) {
    // A null QString, not an empty one, tells the caller the tool is not installed.
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(tool, arguments);
    // Waits up to 20 s, then reads whatever output there is, whatever the exit status.
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Twelve characters the child keeps missing, four being learnt, two known: enough for a
// review lesson of 要复习 characters alone.
void WriteBusyRecord(const std::string& path) {
    // Each character of the first group is heard three days back, then tested two days back with
    // counts 1 + i % 3, that is 1, 2, 3, 1 and so on.
    RecordFile file(path);
    const QString review = QStringLiteral("天地人你我他上下大小山水");
    for (int i = 0; i < review.size(); ++i) {
        const std::string c = review.mid(i, 1).toStdString();
        // The offset i keeps every character's events at distinct times.
        file.Heard(kNow - 3 * kDay + i, c);
        file.Round(kNow - 2 * kDay + i, c, 1 + i % 3, true);
    }
    for (const char* c : {"日", "月", "木", "火"}) {
        // Four characters heard twice the day before and never tested; with the twelve and the two
        // tested ones the record holds 18 characters.
        file.Heard(kNow - kDay, c, "x");
        file.Heard(kNow - kDay + 1, c, "x");
    }
    for (const char* c : {"一", "二"}) {
        // Two tests each with count 0, two hours and one hour back.
        file.Round(kNow - 2 * kHour, c, 0, true);
        file.Round(kNow - kHour, c, 0, true);
    }
    // Sessions of 25 and 12 minutes make the 37 minutes of the overview.
    file.Session(kNow - 2 * kDay, kNow - 2 * kDay + 25 * kMinute);
    file.Session(kNow - 3 * kHour, kNow - 3 * kHour + 12 * kMinute);
}

} // namespace

// Each test runs with a fresh temporary directory as current folder and settings path, and with
// message boxes and save dialogs replaced by recorders; cleanup undoes these in reverse.
class ParentsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Restored in cleanup before the temporary directory is removed.
    QString m_oldDirectory;
    // Every message box the window showed, in order; several tests count them.
    QList<Message> m_messages;
    // The path the save chooser returns; empty means the dialog was cancelled.
    QString m_saveAs;
    std::unique_ptr<ParentsWindow> m_window;

    QString File(const QString& name) const { return m_dir->filePath(name); }
    std::string RecordPath() const { return File(QStringLiteral("学习记录.db")).toStdString(); }
    // The character database comes from the build folder named by KIVOLA_BIN_DIR and is read where
    // it lies.
    std::string DatabasePath() const {
        return (qEnvironmentVariable("KIVOLA_BIN_DIR") + QStringLiteral("/汉字库.db"))
            .toStdString();
    }

    void Open() {
        // The clock is fixed at kNow so day and week figures do not change between runs; Refresh
        // reads the record before the window shows.
        m_window = std::make_unique<ParentsWindow>(ParentsPlaces{RecordPath(), DatabasePath()});
        m_window->SetClock([] { return kNow; });
        m_window->Refresh();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QStringList Column(int column) const {
        // Reads through the view's own model, so after sorting or filtering the rows come in the
        // order shown.
        QAbstractItemModel* model = m_window->CharacterView()->Table()->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, column).data().toString();
        }
        return texts;
    }

private slots:
    // Run once, so day boundaries do not depend on the machine's time zone.
    void initTestCase() { UseUtc(); }

    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_oldDirectory = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        // The window writes its settings through this global, which now points into the temporary
        // directory.
        SettingsPath = File(QStringLiteral("USERdat.ini")).toStdString();
        m_messages.clear();
        m_saveAs.clear();
        SetParentsMessageShower(
            [this](QWidget*, QMessageBox::Icon icon, const QString&, const QString& text) {
                m_messages.append({icon, text});
            });
        SetSaveFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) { return m_saveAs; });
    }

    void cleanup() {
        // The window goes first, while the recorders it may call still exist.
        m_window.reset();
        SetParentsMessageShower({});
        SetSaveFileChooser({});
        QDir::setCurrent(m_oldDirectory);
        m_dir.reset();
    }

    void recordFaultsGetAFriendlyLineNotABox_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("no record yet") << "missing"
                                       << "还没有学习记录";
        QTest::newRow("begun, nothing in it") << "empty"
                                              << "还没有学习记录";
        QTest::newRow("not a database") << "text"
                                        << "读不出来";
    }
    void recordFaultsGetAFriendlyLineNotABox() {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        if (kind == QLatin1String("empty")) {
            // A RecordFile made and dropped at once leaves a record with nothing in it.
            RecordFile file(RecordPath());
        } else if (kind == QLatin1String("text")) {
            // A text file whose header is not that of an SQLite 3 database.
            WriteBytes(RecordPath(), "SQLite format 2\nnot really\n");
        }
        Open();
        // The fault shows only in the status line: no message box, no rows, the put button off and
        // 0 characters.
        QVERIFY2(m_window->StatusLine().contains(line), qPrintable(m_window->StatusLine()));
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_window->CharacterView()->Table()->model()->rowCount(), 0);
        QVERIFY(!m_window->ReviewView()->PutButton()->isEnabled());
        QCOMPARE(m_window->OverviewView()->Characters()->Figure(), QStringLiteral("0 个字"));
        // Every page shows, and the exports still write what there is.
        for (int page = 0; page < ParentsWindow::PageCount; ++page) {
            QTest::mouseClick(m_window->Tab(page), Qt::LeftButton);
            QCOMPARE(m_window->CurrentPage(), page);
        }
        m_saveAs = File(QStringLiteral("表.csv"));
        QVERIFY(m_window->ExportCsv());
        QVERIFY(m_messages.isEmpty());
    }

    void tabsInOrderOnAScreenOf1024By768() {
        WriteBusyRecord(RecordPath());
        Open();
        const QStringList captions = {QStringLiteral("概况"), QStringLiteral("字表"),
                                      QStringLiteral("复习"), QStringLiteral("课本"),
                                      QStringLiteral("设置")};
        // The captions run in page-index order; the books page is visible only while its own tab
        // is current.
        for (int page = 0; page < captions.size(); ++page) {
            QCOMPARE(m_window->Tab(page)->text(), captions[page]);
            QTest::mouseClick(m_window->Tab(page), Qt::LeftButton);
            QCOMPARE(m_window->CurrentPage(), page);
            QVERIFY(m_window->Tab(page)->isChecked());
            QCOMPARE(m_window->BookView()->isVisible(), page == ParentsWindow::Books);
        }
        // A normal window with a frame that fits the screen, and may be made larger.
        QVERIFY(!(m_window->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(!m_window->isFullScreen());
        const QRect screen = m_window->screen()->availableGeometry();
        QVERIFY(m_window->width() <= screen.width() && m_window->height() <= screen.height());
        QVERIFY(m_window->minimumWidth() <= 800 && m_window->minimumHeight() <= 600);
        QVERIFY(m_window->maximumWidth() > screen.width());
    }

    void overviewShowsTheFigures() {
        WriteBusyRecord(RecordPath());
        Open();
        OverviewPage* page = m_window->OverviewView();
        QCOMPARE(page->Days()->Figure(), QStringLiteral("4 天")); // Sunday, Monday to Wednesday
        QCOMPARE(page->Days()->Note(), QStringLiteral("本周 3 天"));
        QCOMPARE(page->Minutes()->Figure(), QStringLiteral("本周 37 分钟"));
        QCOMPARE(page->Characters()->Figure(), QStringLiteral("18 个字"));
        // Heard 20 times: the twelve once each and the four new ones twice each; tested 12 + 2 x 2
        // = 16 times.
        QCOMPARE(page->Characters()->Note(), QStringLiteral("点字听了 20 次，认识了 2 个"));
        QCOMPARE(page->Tests()->Figure(), QStringLiteral("玩了 16 次"));
        // 一 and 二 found today count whole, the twelve missed two days ago 0.70 each.
        QCOMPARE(page->Estimate()->Figure(), QStringLiteral("大约认识 10 个字"));
        QVERIFY(m_window->StatusLine().contains(QStringLiteral("宝宝")));
    }

    void characterTableShowsStatesSortsAndFilters() {
        WriteBusyRecord(RecordPath());
        Open();
        QTest::mouseClick(m_window->Tab(ParentsWindow::Characters), Qt::LeftButton);
        CharacterPage* page = m_window->CharacterView();
        QAbstractItemModel* model = page->Table()->model();
        QCOMPARE(model->rowCount(), 18);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("字"));
        // Each state in its colours.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex state = model->index(row, CharacterModel::State);
            const QString character =
                model->index(row, CharacterModel::Character).data().toString();
            // The twelve missed are expected as 要复习, the two known as 认识了, and the four never
            // tested as 新字.
            const QString expected = QStringLiteral("天地人你我他上下大小山水").contains(character)
                                         ? QStringLiteral("要复习")
                                     : QStringLiteral("一二").contains(character)
                                         ? QStringLiteral("认识了")
                                         : QStringLiteral("新字");
            QCOMPARE(state.data().toString(), expected);
        }
        const QModelIndex first = model->index(0, CharacterModel::State);
        QVERIFY(first.data(Qt::BackgroundRole).value<QColor>().isValid());

        // Filter index 3 keeps the 12 要复习 rows, 1 the two known, 4 the four new; 0 shows all
        // again.
        page->StateFilter()->setCurrentIndex(3); // 要复习
        QCOMPARE(model->rowCount(), 12);
        QVERIFY(!Column(CharacterModel::State).contains(QStringLiteral("新字")));
        page->StateFilter()->setCurrentIndex(1); // 认识了
        QCOMPARE(Column(CharacterModel::Character).join(QString()).size(), 2);
        page->StateFilter()->setCurrentIndex(4); // 新字
        QCOMPARE(Column(CharacterModel::Character).join(QString()).size(), 4);
        page->StateFilter()->setCurrentIndex(0);

        // Sorted by times heard, as numbers (2 before 1, not as text).
        page->Table()->sortByColumn(CharacterModel::Heard, Qt::DescendingOrder);
        const QStringList heard = Column(CharacterModel::Heard);
        QCOMPARE(heard.first(), QStringLiteral("2"));
        QCOMPARE(heard.last(), QStringLiteral("0"));
    }

    void refreshShowsWhatWasWrittenSince() {
        WriteBusyRecord(RecordPath());
        Open();
        {
            // A second RecordFile writes while the window is open; the block closes it before the
            // refresh.
            RecordFile more(RecordPath());
            more.Heard(kNow - 1, "新");
        }
        QTest::mouseClick(m_window->RefreshButton(), Qt::LeftButton);
        // 18 characters plus the new one.
        QCOMPARE(m_window->CharacterView()->Table()->model()->rowCount(), 19);
    }

    // The review lesson in the settings file, byte for byte, against the lesson editor
    // storing the same ten characters typed into the same row.
    void reviewLessonIsStoredAsTheEditorStoresIt() {
        WriteBusyRecord(RecordPath());
        Open();
        ReviewPage* page = m_window->ReviewView();
        // Of the twelve missed, ten are picked, all of them to go over again.
        QCOMPARE(page->Choice().characters.size(), std::size_t(10));
        QCOMPARE(page->Choice().toReview, 10);
        QVERIFY(page->PutButton()->isEnabled());
        // Index 2 is the third lesson: the message names it, and the editor's box has tag 100 + 3.
        page->Lesson()->setCurrentIndex(2);
        QTest::mouseClick(page->PutButton(), Qt::LeftButton);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].icon, QMessageBox::Information);
        QVERIFY(m_messages[0].text.contains(QStringLiteral("第三课")));
        const QByteArray ours = FileBytes(File(QStringLiteral("USERdat.ini")));
        QVERIFY(!ours.isEmpty());

        QString typed;
        for (const std::string& c : page->Choice().characters) {
            typed += QString::fromStdString(c);
        }
        // The editor writes to a second settings file so the two outputs can be compared byte for
        // byte.
        SettingsPath = File(QStringLiteral("editor.ini")).toStdString();
        // A copy of the database is put into the temporary directory for the editor.
        QVERIFY(
            QFile::copy(QString::fromStdString(DatabasePath()), File(QStringLiteral("汉字库.db"))));
        LessonEditorWindow::SetMessageShower(
            [](QWidget*, QMessageBox::Icon, const QString&, const QString&) {});
        {
            LessonEditorWindow editor;
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            auto* edit = FindByTag<LessonEditBox>(&editor, 3 + 100);
            QVERIFY(edit);
            // A double click starts editing; each character is sent as key text with Key_unknown,
            // and Return stores the row.
            QTest::mouseDClick(edit, Qt::LeftButton);
            for (QChar ch : typed) {
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            }
            QTest::keyClick(edit, Qt::Key_Return);
        }
        LessonEditorWindow::SetMessageShower({});
        QCOMPARE(ours, FileBytes(File(QStringLiteral("editor.ini"))));
        // The page shows the lesson's new characters.
        SettingsPath = File(QStringLiteral("USERdat.ini")).toStdString();
        m_window->Refresh();
        // After switching back and refreshing, the third lesson's stored text begins with the ten
        // typed characters.
        QCOMPARE(ToQ(StoredLesson(LessonTitle(3), "")).left(10), typed);
    }

    void reviewWithTooFewCharactersStoresNothing() {
        {
            RecordFile file(RecordPath());
            for (const char* c : {"天", "地", "人"}) {
                // Only three characters are missed, fewer than a lesson needs.
                file.Round(kNow - kHour, c, 2, true);
            }
        }
        Open();
        ReviewPage* page = m_window->ReviewView();
        QVERIFY(!page->PutButton()->isEnabled());
        QVERIFY2(page->Explanation().contains(QStringLiteral("只有 3 个")),
                 qPrintable(page->Explanation()));
        // Putting fails with a warning and creates no settings file.
        QVERIFY(!page->PutIntoLesson(1));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].icon, QMessageBox::Warning);
        QVERIFY(!QFile::exists(File(QStringLiteral("USERdat.ini"))));
    }

    void reviewPutsTheMissedBeforeTheUntested() {
        {
            RecordFile file(RecordPath());
            const QString all = QStringLiteral("天地人你我他上下大小山水");
            for (int i = 0; i < all.size(); ++i) {
                // The first four missed, the others only heard.
                if (i < 4) {
                    file.Round(kNow - kHour + i, all.mid(i, 1).toStdString(), 1, true);
                } else {
                    file.Heard(kNow - kHour + i, all.mid(i, 1).toStdString());
                }
            }
        }
        Open();
        ReviewPage* page = m_window->ReviewView();
        // Ten picked: the four missed first, in record order, then six of the eight new ones.
        QCOMPARE(page->Choice().learning, 4);
        QCOMPARE(page->Choice().fresh, 6);
        QString firstFour;
        for (std::size_t i = 0; i < 4; ++i) {
            firstFour += QString::fromStdString(page->Choice().characters[i]);
        }
        QCOMPARE(firstFour, QStringLiteral("天地人你"));
        QVERIFY2(page->Explanation().contains(QStringLiteral("新字 6 个")),
                 qPrintable(page->Explanation()));
        QVERIFY(page->PutButton()->isEnabled());
    }

    // 常弄混的字: the characters picked in a target's place, the most often first.
    void characterTableShowsConfusions() {
        {
            RecordFile file(RecordPath());
            // 大 is tested twice with wrong picks 太 and 犬, then 犬 again: 犬 twice before 太 once.
            file.Round(kNow - 2 * kHour, "大", 2, true);
            file.WrongPick("太");
            file.WrongPick("犬");
            file.Round(kNow - kHour, "大", 1, true);
            file.WrongPick("犬");
            file.Round(kNow - kHour, "小", 0, true);
        }
        Open();
        const QStringList characters = Column(CharacterModel::Character);
        const QStringList confused = Column(CharacterModel::Confused);
        QCOMPARE(confused.at(characters.indexOf(QStringLiteral("大"))),
                 QStringLiteral("常和 犬、太 弄混"));
        // 小 had no wrong picks, so its cell is empty.
        QCOMPARE(confused.at(characters.indexOf(QStringLiteral("小"))), QString());
    }

    // 测试方式 on the 设置 page: the key the child's program reads.
    void testKindIsWrittenWhenChosen() {
        Open();
        SettingsPage* page = m_window->SettingsView();
        // With no key in the file, listening is the default.
        QVERIFY(page->TestByEar()->isChecked()); // the default, with no key
        // A click writes the section and key with CRLF line ends; the bytes are compared against G
        // of the expected text.
        page->TestByCards()->click();
        QCOMPARE(FileBytes(File(QStringLiteral("USERdat.ini"))),
                 QByteArray::fromStdString(G("[家长设置]\r\n测试方式=翻牌找字\r\n")));
        // Switching back rewrites the key instead of removing it.
        page->TestByEar()->click();
        QCOMPARE(FileBytes(File(QStringLiteral("USERdat.ini"))),
                 QByteArray::fromStdString(G("[家长设置]\r\n测试方式=听音找字\r\n")));
        // A file written by other code shows after Refresh, without any message.
        WriteBytes(SettingsPath, G("[家长设置]\r\n测试方式=翻牌找字\r\n"));
        m_window->Refresh();
        QVERIFY(page->TestByCards()->isChecked());
        QVERIFY(m_messages.isEmpty());
    }

    // The record's place could not take it (a FIFO bears its name): the centre reads the record
    // the user's data folder took, and says where it is and why.
    void aRecordInTheUsersDataFolderIsReadAndExplained() {
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        // XDG_DATA_HOME points into the temporary directory and is restored right after Open.
        qputenv("XDG_DATA_HOME", File(QStringLiteral("data")).toUtf8());
        QVERIFY(QDir().mkpath(File(QStringLiteral("data/kivola"))));
        // A FIFO at the record's path, so no regular record file can be made there.
        QCOMPARE(mkfifo(RecordPath().c_str(), 0600), 0);
        const std::string fallback = File(QStringLiteral("data/kivola/学习记录.db")).toStdString();
        WriteBusyRecord(fallback);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(fallback.c_str(), &db), SQLITE_OK);
        // The fallback record carries a note naming the blocked path, which the window reports.
        QVERIFY(AddRecordNote(db, {kNow, "stands-for", RecordPath(), ""}));
        sqlite3_close(db);
        Open();
        qputenv("XDG_DATA_HOME", oldData);
        const QString line = m_window->StatusLine();
        // The status line names the cause and the fallback's path, without calling the record
        // broken, and the fallback's 18 characters are read.
        QVERIFY2(line.contains(QStringLiteral("不是一个普通文件")) &&
                     line.contains(QString::fromStdString(fallback)),
                 qPrintable(line));
        QVERIFY(!line.contains(QStringLiteral("坏")));
        QCOMPARE(m_window->CharacterView()->Table()->model()->rowCount(), 18);
    }

    // A character database that cannot be read is named, not the characters the child met.
    void reviewNamesAnUnreadableCharacterDatabase() {
        WriteBusyRecord(RecordPath());
        const std::string text = File(QStringLiteral("汉字库.db")).toStdString();
        // The database path points at a text file; the window is built and refreshed without being
        // shown.
        WriteBytes(text, "学 xué\n");
        m_window = std::make_unique<ParentsWindow>(ParentsPlaces{RecordPath(), text});
        m_window->SetClock([] { return kNow; });
        m_window->Refresh();
        QVERIFY(!m_window->ReviewView()->PutIntoLesson(1));
        QCOMPARE(m_messages.size(), 1);
        // The one message names the unreadable database, not too few characters, and no settings
        // file is created.
        QVERIFY2(m_messages[0].text.contains(QStringLiteral("读不出来")),
                 qPrintable(m_messages[0].text));
        QVERIFY(!m_messages[0].text.contains(QStringLiteral("不够")));
        QVERIFY(!QFile::exists(File(QStringLiteral("USERdat.ini"))));
    }

    // The settings file's place made impossible: a file stands where its folder should be.
    void failedWritesSaySo() {
        WriteBusyRecord(RecordPath());
        Open();
        // A file named blocked makes the folder blocked/ impossible to create.
        WriteBytes(File(QStringLiteral("blocked")).toStdString(), "");
        SettingsPath = File(QStringLiteral("blocked/USERdat.ini")).toStdString();
        QVERIFY(!m_window->ReviewView()->PutIntoLesson(2));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].icon, QMessageBox::Warning);
        QVERIFY(m_messages[0].text.contains(QStringLiteral("没能")));

        // A switch that cannot be written gives a message and goes back to what the file says, its
        // default.
        QCheckBox* box = m_window->SettingsView()->StrokeOrder();
        QVERIFY(box->isChecked());
        box->click();
        QCOMPARE(m_messages.size(), 2);
        QVERIFY(box->isChecked()); // back to what the file says: the default

        // Each export into a missing folder fails with its own message, making four in all.
        m_saveAs = File(QStringLiteral("no-such-folder/表.csv"));
        QVERIFY(!m_window->ExportCsv());
        m_saveAs = File(QStringLiteral("no-such-folder/报告.pdf"));
        QVERIFY(!m_window->ExportPdf());
        QCOMPARE(m_messages.size(), 4);
        // A cancelled dialog writes nothing and says nothing.
        m_saveAs.clear();
        // A cancelled dialog returns false with no new message.
        QVERIFY(!m_window->ExportCsv());
        QCOMPARE(m_messages.size(), 4);
    }

    // A name typed without an extension gets the export's own; the next dialog opens in the
    // folder saved into.
    void exportsAddTheirExtensionAndRememberTheFolder() {
        WriteBusyRecord(RecordPath());
        Open();
        QDir(m_dir->path()).mkdir(QStringLiteral("导出"));
        QString offered;
        // The chooser records the path offered to it.
        SetSaveFileChooser([&](QWidget*, const QString&, const QString& suggested, const QString&) {
            offered = suggested;
            return m_saveAs;
        });
        m_saveAs = File(QStringLiteral("导出/字表"));
        QVERIFY(m_window->ExportCsv());
        // The extension is added, and the CSV begins with the UTF-8 byte order mark.
        QVERIFY(FileBytes(File(QStringLiteral("导出/字表.csv"))).startsWith("\xEF\xBB\xBF"));
        m_saveAs = File(QStringLiteral("导出/报告"));
        QVERIFY(m_window->ExportPdf());
        QVERIFY(FileBytes(File(QStringLiteral("导出/报告.pdf"))).startsWith("%PDF-"));
        // The PDF dialog offered a .pdf path in the folder the CSV was saved to, and no file
        // without an extension was written.
        QCOMPARE(QFileInfo(offered).absolutePath(),
                 QFileInfo(File(QStringLiteral("导出"))).absoluteFilePath());
        QVERIFY(offered.endsWith(QStringLiteral(".pdf")));
        QVERIFY(!QFile::exists(File(QStringLiteral("导出/字表"))));
        QVERIFY(m_messages.isEmpty());
    }

    // The save dialog speaks Chinese, Qt's own texts too, and opens in the documents folder.
    void saveDialogIsChineseAndOpensInTheDocumentsFolder() {
        // Qt's own Chinese translations are installed, so the dialog's built-in texts are Chinese
        // too.
        QVERIFY(InstallQtChineseTranslations(*QCoreApplication::instance()));
        const QString documents = File(QStringLiteral("文档"));
        QVERIFY(QDir().mkpath(documents));
        // The desktop's folders as xdg-user-dirs writes them.
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // XDG_CONFIG_HOME points at this user-dirs.dirs only while the dialog is made.
        WriteBytes(File(QStringLiteral("user-dirs.dirs")).toStdString(),
                   "XDG_DOCUMENTS_DIR=\"" + documents.toStdString() + "\"\n");
        qputenv("XDG_CONFIG_HOME", m_dir->path().toUtf8());
        const auto dialog =
            MakeSaveDialog(nullptr, QStringLiteral("导出字表"), QStringLiteral("字表.csv"),
                           QStringLiteral("表格 (*.csv)"), QStringLiteral("csv"));
        qputenv("XDG_CONFIG_HOME", oldConfig);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Canonical paths are compared, as the dialog may give the folder in another form.
        QCOMPARE(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                 QFileInfo(documents).canonicalFilePath());
        QStringList headings;
        // Column headings are read from the dialog's tree views; none may be the English "Name".
        for (QTreeView* tree : dialog->findChildren<QTreeView*>()) {
            for (int c = 0; c < tree->model()->columnCount(); ++c) {
                headings << tree->model()->headerData(c, Qt::Horizontal).toString();
            }
        }
        QVERIFY2(headings.contains(QStringLiteral("名称")), qPrintable(headings.join(',')));
        QVERIFY(!headings.contains(QStringLiteral("Name")));
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("csv"));
        dialog->reject();
    }

    // 16 minutes and 43 characters on one day: each quantity in a plot of its own, the
    // characters' bars wholly below the minutes' (not 43 characters standing below a 16-minute
    // bar on a second scale).
    void dayChartShowsOneQuantityPerPlot() {
        std::vector<parents::DayUse> days(parents::kChartDays);
        for (int i = 0; i < parents::kChartDays; ++i) {
            // One entry per chart day, a day apart, the last at kNow.
            days[static_cast<std::size_t>(i)].start = kNow - (parents::kChartDays - 1 - i) * kDay;
        }
        // The last day carries 16 minutes and 43 characters, day 20 smaller figures.
        days.back().minutes = 16;
        days.back().characters = 43;
        days[20].minutes = 5;
        days[20].characters = 2;
        QImage image(640, 320, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintDayChart(painter, QRectF(0, 0, 640, 320), days, 14);
        }
        int lowestGreen = -1;
        int highestOrange = image.height();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The lowest green row must lie above the highest orange row: the plots stack, the
                // characters' below the minutes'.
                if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) {
                    lowestGreen = std::max(lowestGreen, y);
                }
                if (c.red() > 180 && c.red() > c.green() + 50 && c.green() > c.blue() + 30) {
                    highestOrange = std::min(highestOrange, y);
                }
            }
        }
        // Both colours must appear, or the comparison would prove nothing.
        QVERIFY(lowestGreen >= 0);
        QVERIFY(highestOrange < image.height());
        QVERIFY2(
            lowestGreen < highestOrange,
            qPrintable(
                QStringLiteral("green to %1, orange from %2").arg(lowestGreen).arg(highestOrange)));
    }

    // A review lesson put in on one page shows on the page 课本 at once, without 刷新; and a
    // change another program makes to the settings file shows within a look.
    void everyPageFollowsTheSettingsFile() {
        WriteBusyRecord(RecordPath());
        Open();
        BookPage* books = m_window->BookView();
        // Restore is off before any lesson changes.
        QVERIFY(!books->findChild<QPushButton*>(QStringLiteral("restoreButton"))->isEnabled());
        const QString before = books->StatusText();
        // Putting a lesson enables restore and undo and changes the books page's status at once,
        // with no Refresh.
        QVERIFY(m_window->ReviewView()->PutIntoLesson(1));
        QVERIFY(books->findChild<QPushButton*>(QStringLiteral("restoreButton"))->isEnabled());
        QVERIFY(books->findChild<QPushButton*>(QStringLiteral("undoButton"))->isEnabled());
        QVERIFY(books->StatusText() != before);

        // The built-in lessons are restored outside the window; FollowSettingsFile brings the page
        // back to its first state.
        QVERIFY(RestoreBuiltInLessons());
        m_window->FollowSettingsFile();
        QVERIFY(!books->findChild<QPushButton*>(QStringLiteral("restoreButton"))->isEnabled());
        QCOMPARE(books->StatusText(), before);
    }

    void switchesAreWrittenWhenChanged() {
        Open();
        SettingsPage* page = m_window->SettingsView();
        QVERIFY(page->StrokeOrder()->isChecked());
        QVERIFY(page->Enlarge()->isChecked());
        // Only the changed key is written, as NO.
        page->StrokeOrder()->click();
        QCOMPARE(FileBytes(File(QStringLiteral("USERdat.ini"))),
                 QByteArray::fromStdString(G("[家长设置]\r\n点字时演示笔顺=NO\r\n")));
        // The key written first keeps its place, so stroke order comes before enlarge.
        page->Enlarge()->click();
        page->StrokeOrder()->click();
        QCOMPARE(FileBytes(File(QStringLiteral("USERdat.ini"))),
                 QByteArray::fromStdString(
                     G("[家长设置]\r\n点字时演示笔顺=YES\r\n大屏幕上放大画面=NO\r\n")));
        QVERIFY(m_messages.isEmpty());
        // What another program wrote shows after a refresh.
        WriteBytes(SettingsPath, G("[家长设置]\r\n大屏幕上放大画面=YES\r\n点字时演示笔顺=NO\r\n"));
        m_window->Refresh();
        QVERIFY(!page->StrokeOrder()->isChecked());
        QVERIFY(page->Enlarge()->isChecked());
        // The word card's switch: on by default, off written beside the others.
        QVERIFY(page->WordCard()->isChecked());
        // The word card's key is added after the keys already there.
        page->WordCard()->click();
        QCOMPARE(FileBytes(File(QStringLiteral("USERdat.ini"))),
                 QByteArray::fromStdString(
                     G("[家长设置]\r\n大屏幕上放大画面=YES\r\n点字时演示笔顺=NO\r\n"
                       "点字时显示词语=NO\r\n")));
        WriteBytes(SettingsPath, G("[家长设置]\r\n点字时显示词语=YES\r\n"));
        m_window->Refresh();
        QVERIFY(page->WordCard()->isChecked());
        // Today's review on the board, on by default.
        QVERIFY(page->TodaysReview()->isChecked());
        // After this click ShowsTodaysReview reads the file and gives false.
        page->TodaysReview()->click();
        QCOMPARE(
            FileBytes(File(QStringLiteral("USERdat.ini"))),
            QByteArray::fromStdString(G("[家长设置]\r\n点字时显示词语=YES\r\n今日复习=NO\r\n")));
        QVERIFY(!ShowsTodaysReview());
        QVERIFY(m_messages.isEmpty());
    }

    void exportsAreWrittenAndReadable() {
        WriteBusyRecord(RecordPath());
        Open();
        m_saveAs = File(QStringLiteral("字表.csv"));
        QVERIFY(m_window->ExportCsv());
        const QByteArray csv = FileBytes(m_saveAs);
        // The CSV opens with the UTF-8 byte order mark and its header; 19 CRLF ends mean the
        // header plus 18 rows.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF字,拼音,状态"));
        QCOMPARE(csv.count("\r\n"), 19);
        QVERIFY(csv.contains("天,,要复习,1,1,0,2026-12-07 12:00"));
        // The rows in the order the page 字表 shows them, not the characters' code points.
        const auto shownOrder = [this](const QByteArray& bytes) {
            QStringList characters;
            const QList<QByteArray> lines = bytes.split('\n');
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (!lines[i].isEmpty()) {
                    characters << QString::fromUtf8(lines[i].left(lines[i].indexOf(',')));
                }
            }
            return characters;
        };
        QCOMPARE(shownOrder(csv), Column(CharacterModel::Character));
        // The export follows the view's order, so it differs from CharactersCsv over the record's
        // own order.
        QVERIFY(csv !=
                QByteArray::fromStdString(parents::CharactersCsv(m_window->Record().characters)));
        // After sorting and filtering, a second export holds just the 12 rows shown, in their
        // shown order.
        m_window->CharacterView()->Table()->sortByColumn(CharacterModel::Heard, Qt::AscendingOrder);
        m_window->CharacterView()->StateFilter()->setCurrentIndex(3);
        QVERIFY(m_window->ExportCsv());
        QCOMPARE(shownOrder(FileBytes(m_saveAs)), Column(CharacterModel::Character));
        QCOMPARE(Column(CharacterModel::Character).size(), 12);

        m_saveAs = File(QStringLiteral("报告.pdf"));
        QVERIFY(m_window->ExportPdf());
        QVERIFY(FileBytes(m_saveAs).startsWith("%PDF-"));
        QVERIFY(m_messages.isEmpty());
        // The test is skipped without pdfinfo; with it, the report must be one page.
        const QString info = Poppler(QStringLiteral("pdfinfo"), {m_saveAs});
        if (info.isNull()) {
            QSKIP("pdfinfo is missing (poppler-utils): the PDF's text is not read back");
        }
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        // pdftotext with "-" writes the text to standard output, where the expected phrases are
        // looked for.
        const QString text = Poppler(QStringLiteral("pdftotext"), {m_saveAs, QStringLiteral("-")});
        for (const QString& expected :
             {QStringLiteral("宝宝的学习报告"), QStringLiteral("见过 18 个字"),
              QStringLiteral("找字测试玩了 16 次"), QStringLiteral("天"),
              QStringLiteral("要复习")}) {
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        }
    }
};

QTEST_MAIN(ParentsWindowTest)
#include "ParentsWindowTest.moc"
