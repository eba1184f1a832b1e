// The font window: its face, the stored font on the sample and its label, the list of
// Chinese names (installed ones and given ones), choosing, saving, leaving and keys.
#include "ui/settings/FontWindow.h"

#include "support/SettingsWindowSupport.h"
#include "support/UiTestSupport.h"
#include "ui/main/LabelStyle.h"

#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace kivola;
using kivola::test::FileBytes;
using kivola::test::SettingsFolder;

namespace {

// The face the window falls back to when no file is present. The tests expect QFontInfo to resolve
// it to AR PL UKai CN through the substitutes installed in initTestCase.
const QString kDefaultFace = QStringLiteral("楷体_GB2312");
// Both names begin with 文鼎ＰＬ简. kKai sorts first because 中 (U+4E2D) comes before 报 (U+62A5), and
// the storedFace prefix row relies on that order.
const QString kKai = QStringLiteral("文鼎ＰＬ简中楷");
const QString kSong = QStringLiteral("文鼎ＰＬ简报宋");

// Each name a font of its own, in no language.
std::vector<FontNames> OneFontEach(const QStringList& names) {
    // Every name becomes one FontNames entry, so duplicates in the input reach the window
    // unchanged. The first givenNames row lists 宋体 twice for exactly that reason.
    std::vector<FontNames> fonts;
    for (const QString& name : names) {
        fonts.push_back({{name.toStdString(), ""}});
    }
    return fonts;
}

// Row order is display order because the list sorts itself. The result can therefore be compared
// directly with a sorted copy or with an expected list.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int row = 0; row < list->count(); ++row) {
        items << list->item(row)->text();
    }
    return items;
}

} // namespace

// init gives each test its own SettingsFolder. cleanup destroys the window first, then clears the
// font source so one test's source cannot reach the next, and only then drops the folder the
// window may still refer to.
class FontWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole run. Several checks compare QFontInfo families, and those depend on
    // these substitutes being present.
    void initTestCase() { InstallFontSubstitutes(); }
    void init() { m_folder = std::make_unique<SettingsFolder>(); }
    void cleanup() {
        m_window.reset();
        FontWindow::SetFontSource({});
        m_folder.reset();
    }

    // Checks exact pixel geometry, texts, colours and cursors against the tables below. Any change
    // to the window's placement or styling must be mirrored here.
    void layout() {
        Open();
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("字体选择"));
        QCOMPARE(m_window->size(), QSize(539, 369));
        QVERIFY(test::Centred(m_window.get()));
        QVERIFY(test::HasCursor(m_window.get(), CursorId::Arrow));

        const QColor grey(236, 236, 236);
        const struct {
            QString name;
            QRect place;
            QString text;
            QColor colour;
        } labels[] = {
            {QStringLiteral("标签提示"),
             {35, 65, 150, 20},
             QStringLiteral("请选择一种您喜欢的字体"),
             QColor(0, 128, 0)},
            {QStringLiteral("标签例字"),
             {260, 80, 160, 160},
             QStringLiteral("学"),
             QColor(0, 128, 0)},
            {QStringLiteral("标签字体名"), {230, 255, 220, 30}, kDefaultFace, QColor(255, 0, 0)},
        };
        // Each label must use plain text and fill its own grey background. This way a stored name
        // is never interpreted as markup.
        for (const auto& expected : labels) {
            QLabel* label = Label(expected.name);
            QVERIFY2(label != nullptr, qPrintable(expected.name));
            QCOMPARE(label->geometry(), expected.place);
            QCOMPARE(label->text(), expected.text);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->palette().color(QPalette::WindowText), expected.colour);
            QCOMPARE(label->palette().color(QPalette::Window), grey);
            QVERIFY(label->autoFillBackground());
        }
        // The sample starts in the default face at a 128 pixel size. The choosing tests expect
        // that size to stay the same after a face changes.
        const QFont sample = Label("标签例字")->font();
        QCOMPARE(sample.family(), kDefaultFace);
        QCOMPARE(sample.pixelSize(), 128);
        QCOMPARE(sample.weight(), QFont::Normal);

        QListWidget* list = List();
        QCOMPARE(list->geometry(), QRect(35, 90, 180, 240));
        // The item order comes from the widget's own sorting, not from the order in which fonts
        // are enumerated.
        QVERIFY(list->isSortingEnabled());
        QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(list->palette().color(QPalette::Text), QColor(Qt::black));
        QVERIFY(test::HasCursor(list, CursorId::Button));

        const struct {
            QString name;
            QRect place;
            QString text;
            CursorId cursor;
        } buttons[] = {{QStringLiteral("按钮保存退出"),
                        {230, 310, 105, 25},
                        QStringLiteral("保存设置并退出"),
                        CursorId::Character},
                       {QStringLiteral("按钮放弃设置"),
                        {345, 310, 105, 25},
                        QStringLiteral("放弃设置并退出"),
                        CursorId::Leave}};
        // The two buttons are told apart by object name, and each carries its own cursor.
        for (const auto& expected : buttons) {
            auto* button = m_window->findChild<QPushButton*>(expected.name);
            QVERIFY2(button != nullptr, qPrintable(expected.name));
            QCOMPARE(button->geometry(), expected.place);
            QCOMPARE(button->text(), expected.text);
            QVERIFY(test::HasCursor(button, expected.cursor));
        }
    }

    // The default face is drawn through the Kai substitute: listed by its own name, shown,
    // selected and in view, and written back by saving.
    void withoutAFileTheDefaultFace() {
        Open();
        QCOMPARE(Label("标签字体名")->text(), kDefaultFace);
        QCOMPARE(Label("标签例字")->font().family(), kDefaultFace);
        // QFontInfo reports the family actually used for drawing. The sample's family stays the
        // stored name while drawing goes through the substitute.
        QCOMPARE(QFontInfo(Label("标签例字")->font()).family(), QStringLiteral("AR PL UKai CN"));
        QCOMPARE(Selected(), kDefaultFace);
        // The current item's rectangle must lie inside the viewport, which means the selection was
        // scrolled into view on opening.
        QVERIFY(List()->viewport()->rect().contains(List()->visualItemRect(List()->currentItem())));
        QTest::mouseClick(Button("按钮保存退出"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        // Saving with no choice made still writes the section and the key with the default face.
        QCOMPARE(m_folder->Bytes(),
                 FileBytes(QStringLiteral("[系统字体]\n显示字体=楷体_GB2312\n")));
    }

    void installedChineseFontsAreListedSorted() {
        Open();
        const QStringList items = Items(List());
        // Installed Chinese faces, the default face and the substitute-backed 宋体 must all appear
        // in the list.
        for (const QString& name :
             {kKai, kSong, QStringLiteral("文泉驿正黑"), QStringLiteral("文泉驿等宽正黑"),
              kDefaultFace, QStringLiteral("宋体")}) {
            QVERIFY2(items.contains(name), qPrintable(name));
        }
        // The traditional spelling of the WenQuanYi name and the Latin family names must not be
        // listed.
        QVERIFY(!items.contains(QStringLiteral("文泉驛正黑")));
        QVERIFY(!items.contains(QStringLiteral("AR PL UKai CN")));
        QVERIFY(!items.contains(QStringLiteral("DejaVu Sans")));
        // A sorted copy equal to the list proves the list is ascending. removeDuplicates returning
        // 0 proves that no name appears twice.
        QStringList sorted = items;
        sorted.sort();
        QCOMPARE(items, sorted);
        QCOMPARE(sorted.removeDuplicates(), 0);
    }

    // Choosing an item puts its face on the sample at once; the sample really draws in it.
    void choosingChangesTheSample_data() {
        // drawnIn is the family QFontInfo should resolve once the item's face is applied to the
        // sample.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("drawnIn");
        QTest::newRow("Kai") << kKai << QStringLiteral("AR PL KaitiM GB");
        QTest::newRow("Song") << kSong << QStringLiteral("AR PL SungtiL GB");
        QTest::newRow("the default Kai face again")
            << kDefaultFace << QStringLiteral("AR PL UKai CN");
        QTest::newRow("WenQuanYi")
            << QStringLiteral("文泉驿正黑") << QStringLiteral("WenQuanYi Zen Hei");
    }
    void choosingChangesTheSample() {
        QFETCH(QString, item);
        QFETCH(QString, drawnIn);
        Open();
        ClickItem(item);
        // The sample takes the item text itself as its family, keeping the 128 pixel size. The
        // name label follows the choice before anything is saved.
        QCOMPARE(Label("标签例字")->font().family(), item);
        QCOMPARE(Label("标签例字")->font().pixelSize(), 128);
        QCOMPARE(QFontInfo(Label("标签例字")->font()).family(), drawnIn);
        QCOMPARE(Label("标签字体名")->text(), item);
        QVERIFY(!m_folder->Exists()); // nothing stored while choosing
        QTest::mouseClick(Button("按钮保存退出"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
        QCOMPARE(m_folder->Bytes(),
                 FileBytes(QStringLiteral("[系统字体]\n显示字体=%1\n").arg(item)));
    }

    void discardingLeavesTheStoredFont() {
        // The file starts out holding kSong. Its exact bytes are kept so the comparison after
        // discarding is byte for byte.
        test::WriteSettingsFile(Directory(),
                                QStringLiteral("[系统字体]\n显示字体=%1\n").arg(kSong));
        const QByteArray before = m_folder->Bytes();
        Open();
        QCOMPARE(Selected(), kSong);
        // The label changes on choosing, yet leaving by the discard button must reject the dialog
        // and leave the file untouched.
        ClickItem(kKai);
        QCOMPARE(Label("标签字体名")->text(), kKai);
        QTest::mouseClick(Button("按钮放弃设置"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
        QCOMPARE(m_folder->Bytes(), before);
    }

    // The stored name is looked for at the start of the items, Latin letters in any case;
    // the sample keeps the stored name, and saving writes it back.
    void storedFace_data() {
        // selected is the item expected to be highlighted after opening; an empty value means no
        // item is selected. In the prefix row, 文鼎ＰＬ简 begins both kKai and kSong, and kKai is taken
        // as the first in sorted order. In the longer row, 文鼎ＰＬ简中楷体 extends kKai, but it begins no
        // item, so nothing is selected.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected");
        QTest::newRow("installed name") << kKai << kKai;
        QTest::newRow("beginning of longer names: the first in the list")
            << QStringLiteral("文鼎ＰＬ简") << kKai;
        QTest::newRow("drawn through a substitute")
            << QStringLiteral("宋体") << QStringLiteral("宋体");
        QTest::newRow("empty name: the first item") << QString() << QStringLiteral("宋体");
        QTest::newRow("not installed") << QStringLiteral("文鼎习字体") << QString();
        QTest::newRow("longer than any item") << QStringLiteral("文鼎ＰＬ简中楷体") << QString();
        QTest::newRow("markup is a name like any other")
            << QStringLiteral("<img src=\"/dev/zero\">明") << QString();
        QTest::newRow("coloured markup")
            << QStringLiteral("<font color=red size=7>小明</font>") << QString();
    }
    void storedFace() {
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        const QString file = QStringLiteral("[系统字体]\n显示字体=%1\n").arg(stored);
        test::WriteSettingsFile(Directory(), file);
        Open();
        // The label and the sample keep the stored text exactly, even when a different item or no
        // item is selected. The label stays plain text, so the markup rows show literally.
        QCOMPARE(Label("标签字体名")->text(), stored);
        QCOMPARE(Label("标签字体名")->textFormat(), Qt::PlainText);
        QCOMPARE(Label("标签例字")->font().family(), stored);
        QCOMPARE(Selected(), selected);
        // Selected returns text only for a single selection. Checking the count separately rules
        // out several selected items.
        QCOMPARE(List()->selectedItems().size(), selected.isEmpty() ? 0 : 1);
        QTest::mouseClick(Button("按钮保存退出"), Qt::LeftButton);
        // Saving with no choice writes back exactly the stored name, whether or not it matched an
        // item.
        QCOMPARE(m_folder->Bytes(), FileBytes(file));
    }

    // A face the file does not take is no success: the parent is told why.
    void refusedSaveIsReported() {
        // The window still closes after a refused save. No file appears, and the report list holds
        // exactly one report.
        test::RefusedSaves refused(m_folder->Path());
        Open();
        ClickItem(kSong);
        QTest::mouseClick(Button("按钮保存退出"), Qt::LeftButton);
        QCOMPARE(refused.reports, QStringList{test::kFolderNotWritableReport});
        QVERIFY(!m_window->isVisible());
        QVERIFY(!m_folder->Exists());
    }

    // Bytes that are not valid GBK go back as they were.
    void invalidStoredBytesAreWrittenBack() {
        // The value ends in a lone byte followed by CRLF rather than LF. Saving without a choice
        // must return the file byte for byte, line ending included.
        const QByteArray file = FileBytes(QStringLiteral("[系统字体]\n显示字体=")) + "\xC0\r\n";
        m_folder->WriteBytes(file);
        Open();
        QTest::mouseClick(Button("按钮保存退出"), Qt::LeftButton);
        QCOMPARE(m_folder->Bytes(), file);
    }

    // enumerated is fed through SetFontSource in place of the installed fonts. items is the exact
    // list expected afterwards, in order.
    void givenNames_data() {
        QTest::addColumn<QStringList>("enumerated");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("selected");
        // SimHei and the @ vertical names are dropped, as are 1号字 and Ｗ文. The duplicate 宋体 shows
        // once, and the order 宋 (U+5B8B), 楷 (U+6977), 黑 (U+9ED1) is code-point order.
        QTest::newRow("Chinese names listed, Latin and vertical ones not, sorted")
            << QStringList{"黑体",  "SimHei",      "@黑体", "宋体", "宋体",
                           "@宋体", "楷体_GB2312", "1号字", "Ｗ文"}
            << QStringLiteral("宋体") << QStringList{"宋体", "楷体_GB2312", "黑体"}
            << QStringLiteral("宋体");
        // The stored lower-case gb2312 selects the upper-case item. The label and the saved file
        // still keep the lower-case text as stored.
        QTest::newRow("the case of Latin letters does not count")
            << QStringList{"黑体", "楷体_GB2312"} << QStringLiteral("楷体_gb2312")
            << QStringList{"楷体_GB2312", "黑体"} << QStringLiteral("楷体_GB2312");
        // Only the substitute's Latin name is enumerated, yet the program's own face name is
        // listed in its place.
        QTest::newRow("the program's face listed through its installed substitute")
            << QStringList{"AR PL UKai CN", "黑体"} << QStringLiteral("楷体_GB2312")
            << QStringList{"楷体_GB2312", "黑体"} << QStringLiteral("楷体_GB2312");
        QTest::newRow("an empty name selects the first item")
            << QStringList{"黑体", "宋体"} << QString() << QStringList{"宋体", "黑体"}
            << QStringLiteral("宋体");
        QTest::newRow("no Chinese font: an empty list")
            << QStringList{"DejaVu Sans", "@宋体"} << QStringLiteral("宋体") << QStringList()
            << QString();
    }
    void givenNames() {
        QFETCH(QStringList, enumerated);
        QFETCH(QString, stored);
        QFETCH(QStringList, items);
        QFETCH(QString, selected);
        // The source is captured by value because it stays installed until cleanup runs, after
        // this function's locals are gone.
        FontWindow::SetFontSource([enumerated] { return OneFontEach(enumerated); });
        const QString file = QStringLiteral("[系统字体]\n显示字体=%1\n").arg(stored);
        test::WriteSettingsFile(Directory(), file);
        Open();
        QCOMPARE(Items(List()), items);
        QCOMPARE(Selected(), selected);
        QCOMPARE(Label("标签字体名")->text(), stored);
        QTest::mouseClick(Button("按钮保存退出"), Qt::LeftButton);
        QCOMPARE(m_folder->Bytes(), FileBytes(file));
    }

    // A face chosen from the list is what the file holds afterwards.
    void choosingAGivenFaceSavesIt() {
        // AR PL New Kai is Latin and is left out. 文鼎习字体, which is not installed, can be chosen
        // here because the given source lists it.
        FontWindow::SetFontSource([] {
            return OneFontEach({"宋体", "文鼎习字体", "AR PL New Kai"});
        });
        Open();
        ClickItem(QStringLiteral("文鼎习字体"));
        QCOMPARE(Label("标签字体名")->text(), QStringLiteral("文鼎习字体"));
        QTest::mouseClick(Button("按钮保存退出"), Qt::LeftButton);
        QCOMPARE(m_folder->Bytes(), FileBytes(QStringLiteral("[系统字体]\n显示字体=文鼎习字体\n")));
    }

    // The stored face's item is the first one shown, even far down a long list.
    void storedItemIsScrolledToTheTop() {
        // Forty names, 字体00 to 字体39, are zero-padded to two digits so that string order equals
        // number order. That makes 字体10 row 10.
        QStringList enumerated;
        for (int i = 0; i < 40; ++i) {
            enumerated << QStringLiteral("字体%1").arg(i, 2, 10, QLatin1Char('0'));
        }
        FontWindow::SetFontSource([enumerated] { return OneFontEach(enumerated); });
        test::WriteSettingsFile(Directory(), QStringLiteral("[系统字体]\n显示字体=字体10\n"));
        Open();
        // The item at the viewport's top-left corner is row 10, and the scroll bar has moved. So
        // the stored item is placed at the top, not merely somewhere in view.
        QCOMPARE(List()->currentRow(), 10);
        QCOMPARE(List()->indexAt(QPoint(4, 4)).row(), 10);
        QCOMPARE(List()->verticalScrollBar()->value() > 0, true);
    }

    // Down and End would move the current item in a plain QListWidget. The window must swallow
    // them along with the closing keys.
    void keysAreDiscarded_data() {
        test::AddClosingKeyRows();
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
        QTest::newRow("End") << int(Qt::Key_End) << int(Qt::NoModifier);
        QTest::newRow("letter") << int(Qt::Key_W) << int(Qt::NoModifier);
    }
    void keysAreDiscarded() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        test::WriteSettingsFile(Directory(), QStringLiteral("[系统字体]\n显示字体=%1\n").arg(kKai));
        const QByteArray before = m_folder->Bytes();
        Open();
        QCOMPARE(Selected(), kKai);
        // Every key goes to each of the four focusable widgets in turn, and the window must still
        // be visible after each one.
        for (QWidget* target :
             {static_cast<QWidget*>(m_window.get()), static_cast<QWidget*>(List()),
              static_cast<QWidget*>(Button("按钮保存退出")),
              static_cast<QWidget*>(Button("按钮放弃设置"))}) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QVERIFY2(m_window->isVisible(), qPrintable(target->objectName()));
        }
        QCOMPARE(Selected(), kKai);
        QCOMPARE(Label("标签字体名")->text(), kKai);
        // close() must return false, and after all the keys the file must still hold its original
        // bytes.
        QVERIFY(!m_window->close());
        QCOMPARE(m_folder->Bytes(), before);
    }

    void entryPointIsModalOverItsOwner() {
        QWidget owner;
        owner.show();
        bool seen = false;
        // The first callable records whether the modal window is a FontWindow owned by owner,
        // modal and centred. The second leaves through the discard button so that ShowFontWindow
        // returns.
        test::InModalLoop(
            [&](QWidget* window) {
                seen = qobject_cast<FontWindow*>(window) != nullptr &&
                       window->parentWidget() == &owner && window->isModal() &&
                       test::Centred(window);
            },
            [](QWidget* window) { test::ClickButton(window, QStringLiteral("按钮放弃设置")); });
        ShowFontWindow(&owner);
        QVERIFY(seen);
        // No modal widget remains after the entry point returns, and leaving never creates the
        // file.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!m_folder->Exists());
    }

private:
    // Builds a fresh parentless window, replacing any earlier one. It waits until the window is
    // exposed, because the geometry, scrolling and QFontInfo checks need a shown window.
    void Open() {
        m_window = std::make_unique<FontWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // The folder holding the settings file, which is the form WriteSettingsFile takes.
    QString Directory() const { return QFileInfo(m_folder->FilePath()).path(); }
    // Object names are Chinese, so narrow literals are converted from UTF-8 before the lookup.
    QLabel* Label(const char* name) const { return Label(QString::fromUtf8(name)); }
    QLabel* Label(const QString& name) const { return m_window->findChild<QLabel*>(name); }
    QListWidget* List() const {
        return m_window->findChild<QListWidget*>(QStringLiteral("字体选择列表框"));
    }
    QPushButton* Button(const char* name) const {
        return m_window->findChild<QPushButton*>(QString::fromUtf8(name));
    }
    // The text of the selected item, or nothing.
    QString Selected() const {
        const QList<QListWidgetItem*> selected = List()->selectedItems();
        return selected.size() == 1 ? selected.first()->text() : QString();
    }
    // Clicks the list item with this text, scrolled into view first.
    void ClickItem(const QString& text) {
        // Exactly one exact match is required. A missing or repeated item fails with its text as
        // the message.
        const QList<QListWidgetItem*> found = List()->findItems(text, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(text));
        // Scrolling comes first because an off-screen item's visual rectangle lies outside the
        // viewport, and a click there would miss.
        List()->scrollToItem(found.first());
        const QRect place = List()->visualItemRect(found.first());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    }

    std::unique_ptr<SettingsFolder> m_folder;
    std::unique_ptr<FontWindow> m_window;
};

QTEST_MAIN(FontWindowTest)
#include "FontWindowTest.moc"
