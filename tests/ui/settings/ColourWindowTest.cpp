// The colour window: opening from the file or from the board, the four rules while picking
// and while saving, the preview, the two saving buttons, keys, the picker's palette and the
// warning box.
#include "ui/settings/ColourWindow.h"

#include "app/Preferences.h"
#include "app/Settings.h"
#include "support/SettingsWindowSupport.h"
#include "support/UiTestSupport.h"
#include "ui/main/QtTranslations.h"
#include "ui/settings/ColourPicker.h"
#include "ui/settings/ColourPreview.h"

#include <QColorDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace kivola;
using kivola::test::FileBytes;
using kivola::test::SettingsFolder;

namespace {

// Colours are packed by ColourNumber(red, green, blue). The numbers in this file fit red +
// 256·green + 65536·blue: ColourNumber(0, 64, 0) = 16384, yellow (255, 255, 0) = 65535, and (1, 2,
// 3) = 1 + 512 + 196608 = 197121.
int Number(const QColor& colour) {
    return ColourNumber(colour.red(), colour.green(), colour.blue());
}

// Inverse of Number: splits a packed number into its three channels.
QColor Colour(int number) {
    return QColor(ColourRed(number), ColourGreen(number), ColourBlue(number));
}

// The board as the window sees it: its colours, and each preview recorded.
class FakeBoard final : public ColourPreview {
public:
    // The fake starts on the system colours, and the window reads these three getters when the
    // file stores no colour.
    QColor board = Colour(kSystemBlackboardColour);
    QColor characters = Colour(kSystemCharacterColour);
    QColor pinyin = Colour(kSystemPinyinColour);
    // The background the cells were last previewed on.
    QColor characterBackground;
    QColor pinyinBackground;
    // Each preview appends its kind and packed number, so tests compare both order and values.
    QStringList calls;

    QColor BlackboardColour() const override { return board; }
    QColor CharacterColour() const override { return characters; }
    QColor PinyinColour() const override { return pinyin; }
    // Each preview stores its colour, so later getters and background snapshots see it.
    void PreviewBlackboard(const QColor& colour) override {
        board = colour;
        calls << QStringLiteral("board %1").arg(Number(colour));
    }
    void PreviewCharacters(const QColor& colour) override {
        characters = colour;
        characterBackground = board;
        calls << QStringLiteral("characters %1").arg(Number(colour));
    }
    void PreviewPinyin(const QColor& colour) override {
        pinyin = colour;
        pinyinBackground = board;
        calls << QStringLiteral("pinyin %1").arg(Number(colour));
    }
};

// Indexed by rule number, as the rows below name them: 1 red board, 2 pinyin equal to the board, 3
// characters equal to the board, 4 red characters. Index 0 is empty, so rule 0, accepted, maps to
// no warning. The hook receives these \r\n breaks, and warningBox shows the box turns them into
// \n.
const QString kRuleMessages[] = {
    QString(),
    QStringLiteral("黑板使用红色会刺眼，请选择其他颜色。"),
    QStringLiteral("拼音颜色与黑板颜色相同，将看不到拼音。\r\n\r\n请选择其他颜色"),
    QStringLiteral("文字颜色与黑板颜色相同，将看不到文字。\r\n\r\n请选择其他颜色"),
    QStringLiteral("红色是被系统使用的颜色。\r\n\r\n请选择其他颜色"),
};

// Object names by which the pickers are found.
const QString kBoardPicker = QStringLiteral("颜色选择器黑板颜色");
const QString kCharacterPicker = QStringLiteral("颜色选择器文字颜色");
const QString kPinyinPicker = QStringLiteral("颜色选择器拼音颜色");

constexpr int kDarkGreen = ColourNumber(0, 64, 0);
constexpr int kYellow = ColourNumber(255, 255, 0);
// Pure red: ColourNumber(255, 0, 0) packs to 255.
constexpr int kRed = 255;

} // namespace

class ColourWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt's own texts as the program shows them.
    void initTestCase() { m_chineseQt = InstallQtChineseTranslations(*qApp); }
    // Each test gets a fresh settings folder and board, and the warning hook collects texts
    // instead of opening boxes.
    void init() {
        m_folder = std::make_unique<SettingsFolder>();
        m_board = std::make_unique<FakeBoard>();
        m_warnings.clear();
        SetColourWarning([this](QWidget*, const QString& text) { m_warnings << text; });
    }
    // The window goes first because it was built on *m_board; the hook, which captures this test
    // object, is cleared before the rest.
    void cleanup() {
        m_window.reset();
        SetColourWarning({});
        m_board.reset();
        m_folder.reset();
    }

    void layout() {
        Open();
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("自定义界面配色"));
        QCOMPARE(m_window->size(), QSize(300, 226));
        QVERIFY(test::Centred(m_window.get()));
        QVERIFY(test::HasCursor(m_window.get(), CursorId::Arrow));
        const struct {
            QString name;
            QRect place;
        } pickers[] = {{kBoardPicker, {20, 40, 100, 20}},
                       {kCharacterPicker, {20, 90, 100, 20}},
                       {kPinyinPicker, {20, 140, 100, 20}}};
        for (const auto& expected : pickers) {
            ColourPicker* picker = Picker(expected.name);
            QVERIFY2(picker != nullptr, qPrintable(expected.name));
            QCOMPARE(picker->geometry(), expected.place);
            QVERIFY(test::HasCursor(picker, CursorId::Crayon));
        }
        const struct {
            QString name;
            QRect place;
            QString text;
        } buttons[] = {
            {QStringLiteral("按钮用户色"), {20, 168, 100, 20}, QStringLiteral("保存并退出")},
            {QStringLiteral("按钮系统色"), {20, 200, 100, 20}, QStringLiteral("使用系统配色")},
            {QStringLiteral("退出颜色设置"), {255, 200, 35, 20}, QStringLiteral("退出")}};
        for (const auto& expected : buttons) {
            auto* button = m_window->findChild<QPushButton*>(expected.name);
            QVERIFY2(button != nullptr, qPrintable(expected.name));
            QCOMPARE(button->geometry(), expected.place);
            QCOMPARE(button->text(), expected.text);
            QVERIFY(test::HasCursor(button, CursorId::Hand));
        }
    }

    void opening_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("screen");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> system{kSystemBlackboardColour, kSystemCharacterColour,
                                kSystemPinyinColour};
        const QList<int> own{kDarkGreen, kYellow, kRed};
        // With nothing stored, each picker takes the board's current colour, here the system
        // colours 0, 12632256 and 32896.
        QTest::newRow("no colours stored, system colours on the board: black, grey, olive")
            << QString() << system << QList<int>{0, 12632256, 32896};
        QTest::newRow("no colours stored, own colours on the board") << QString() << own << own;
        // Stored colours win even with 使用系统色=YES: 16384 is dark green, 65535 yellow and 255 red,
        // the own list.
        QTest::newRow("stored colours shown though the system colours are on")
            << QStringLiteral("[自定义颜色]\n使用系统色=YES\n黑板颜色=16384\n文字颜色=65535\n"
                              "拼音颜色=255\n")
            << system << own;
        // abc parses to 0, black, while the two missing keys take the board's yellow and red.
        QTest::newRow("a text that is no number is black, missing keys from the board")
            << QStringLiteral("[自定义颜色]\n黑板颜色=abc\n") << own
            << QList<int>{0, kYellow, kRed};
        // Only the leading digits are read, so 123abc gives 123; the absent keys come from the
        // system-coloured board.
        QTest::newRow("a number at the start of the text counts")
            << QStringLiteral("[自定义颜色]\n文字颜色=123abc\n") << system
            << QList<int>{0, 123, 32896};
        // -5, 99999999999 and 16777216 all lie outside 0..16777215, so each falls back to the
        // board's own colour.
        QTest::newRow("colours outside 0..16777215 read as missing")
            << QStringLiteral(
                   "[自定义颜色]\n黑板颜色=-5\n文字颜色=99999999999\n拼音颜色=16777216\n")
            << own << own;
        // An empty value reads as 0, black, not as missing.
        QTest::newRow("an empty text is black") << QStringLiteral("[自定义颜色]\n文字颜色=\n")
                                                << own << QList<int>{kDarkGreen, 0, kRed};
        // 16777215, the top of the range, is kept.
        QTest::newRow("the largest colour is kept")
            << QStringLiteral("[自定义颜色]\n拼音颜色=16777215\n") << system
            << QList<int>{0, 12632256, 16777215};
    }
    void opening() {
        QFETCH(QString, file);
        QFETCH(QList<int>, screen);
        QFETCH(QList<int>, expected);
        if (!file.isEmpty()) {
            // The file goes into the folder that holds m_folder's settings file.
            test::WriteSettingsFile(QFileInfo(m_folder->FilePath()).path(), file);
        }
        // Kept to prove that opening writes and creates nothing.
        const QByteArray before = m_folder->Bytes();
        m_board->board = Colour(screen[0]);
        m_board->characters = Colour(screen[1]);
        m_board->pinyin = Colour(screen[2]);
        Open();
        QCOMPARE(Picker(kBoardPicker)->Colour(), expected[0]);
        QCOMPARE(Picker(kCharacterPicker)->Colour(), expected[1]);
        QCOMPARE(Picker(kPinyinPicker)->Colour(), expected[2]);
        // Setting the pickers runs none of their handlers and writes nothing.
        QVERIFY(m_board->calls.isEmpty());
        QVERIFY(m_warnings.isEmpty());
        QCOMPARE(m_folder->Bytes(), before);
        QCOMPARE(m_folder->Exists(), !file.isEmpty());
    }

    void choosing_data() {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QList<int>>("start");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QStringList>("calls");
        const QList<int> system{0, 12632256, 32896};
        // The rows show rule 1 winning over rule 4 and rule 2 over rule 3, with a single warning
        // each time. An accepted board colour previews the board and then redraws the characters
        // and pinyin in their current colours.
        QTest::newRow("pure red board: rule 1")
            << kBoardPicker << system << kRed << 1 << QStringList();
        QTest::newRow("dark red board (254) previews board, then characters, then pinyin")
            << kBoardPicker << system << 254 << 0
            << QStringList{"board 254", "characters 12632256", "pinyin 32896"};
        QTest::newRow("board in the pinyin colour: rule 2 though the characters are fine")
            << kBoardPicker << system << 32896 << 2 << QStringList();
        QTest::newRow("board in the character colour: rule 3")
            << kBoardPicker << system << 12632256 << 3 << QStringList();
        // Board 7 equals both the pinyin and the character colour 7, which breaks rules 2 and 3;
        // only rule 2 is reported.
        QTest::newRow("board in the colour of pinyin and characters: rule 2 comes first")
            << kBoardPicker << QList<int>{0, 7, 7} << 7 << 2 << QStringList();
        QTest::newRow("red board while the characters are red: rule 1 comes first")
            << kBoardPicker << QList<int>{0, kRed, 32896} << kRed << 1 << QStringList();
        QTest::newRow("pinyin in the board colour: rule 2")
            << kPinyinPicker << system << 0 << 2 << QStringList();
        // Red is refused only for the board and the characters; pinyin may be red or share the
        // character colour.
        QTest::newRow("red pinyin is accepted")
            << kPinyinPicker << system << kRed << 0 << QStringList{"pinyin 255"};
        QTest::newRow("pinyin in the character colour is accepted")
            << kPinyinPicker << system << 12632256 << 0 << QStringList{"pinyin 12632256"};
        QTest::newRow("characters in the board colour: rule 3")
            << kCharacterPicker << system << 0 << 3 << QStringList();
        QTest::newRow("red characters: rule 4")
            << kCharacterPicker << system << kRed << 4 << QStringList();
        QTest::newRow("dark red characters are accepted")
            << kCharacterPicker << system << 254 << 0 << QStringList{"characters 254"};
        // Starting characters 0 on board 0 already break rule 3, so the check covers all three
        // colours and refuses even an acceptable pinyin.
        QTest::newRow("another picker's broken rule refuses a fine pinyin colour")
            << kPinyinPicker << QList<int>{0, 0, 32896} << kYellow << 3 << QStringList();
    }
    void choosing() {
        QFETCH(QString, picker);
        QFETCH(QList<int>, start);
        QFETCH(int, chosen);
        QFETCH(int, rule);
        QFETCH(QStringList, calls);
        Open();
        // SetColour runs no handlers, as opening shows, so a start that breaks a rule raises no
        // warning before the choice.
        Picker(kBoardPicker)->SetColour(start[0]);
        Picker(kCharacterPicker)->SetColour(start[1]);
        Picker(kPinyinPicker)->SetColour(start[2]);
        const QColor boardBefore = m_board->board;

        Picker(picker)->ChooseColour(chosen);

        QCOMPARE(Picker(picker)->Colour(), chosen); // a refused colour stays shown
        QCOMPARE(m_warnings, rule == 0 ? QStringList() : QStringList{kRuleMessages[rule]});
        QCOMPARE(m_board->calls, calls);
        // A refused colour stays in the picker but never reaches the board.
        if (rule != 0) {
            QCOMPARE(m_board->board, boardBefore);
        }
        QVERIFY(!m_folder->Exists());
        QVERIFY(m_window->isVisible());
    }

    void checkColourRulesReportsWithoutPreview() {
        Open();
        // CheckColourRules returns true when a rule is broken: the system colours pass, red
        // characters fail with rule 4's warning, and neither call previews anything.
        QVERIFY(!m_window->CheckColourRules());
        QVERIFY(m_warnings.isEmpty());
        Picker(kCharacterPicker)->SetColour(kRed);
        QVERIFY(m_window->CheckColourRules());
        QCOMPARE(m_warnings, QStringList{kRuleMessages[4]});
        QVERIFY(m_board->calls.isEmpty());
    }

    // After a refused board colour, a new pinyin colour is previewed on the board colour the
    // board still shows, and the board changes only with the next board colour.
    void refusedBoardThenNewPinyin() {
        Open();
        // 32896 equals the pinyin colour, which is rule 2, so the board stays black (0).
        Picker(kBoardPicker)->ChooseColour(32896);
        QCOMPARE(m_warnings, QStringList{kRuleMessages[2]});
        // Yellow pinyin is accepted and previewed on that black board, and it raises no second
        // warning.
        Picker(kPinyinPicker)->ChooseColour(kYellow);
        QCOMPARE(m_warnings.size(), 1);
        QCOMPARE(m_board->calls, QStringList{QStringLiteral("pinyin 65535")});
        QCOMPARE(m_board->pinyinBackground, Colour(0));
        QCOMPARE(m_board->board, Colour(0));
        // An accepted board previews all three colours, so both text backgrounds move to dark
        // green.
        Picker(kBoardPicker)->ChooseColour(kDarkGreen);
        QCOMPARE(m_board->board, Colour(kDarkGreen));
        QCOMPARE(m_board->pinyinBackground, Colour(kDarkGreen));
        QCOMPARE(m_board->characterBackground, Colour(kDarkGreen));
    }

    void saving_data() {
        QTest::addColumn<QList<int>>("colours");
        QTest::addColumn<int>("rule");
        QTest::newRow("own colours, red pinyin") << QList<int>{kDarkGreen, kYellow, kRed} << 0;
        QTest::newRow("characters in the board colour: rule 3, nothing written")
            << QList<int>{kDarkGreen, kDarkGreen, kRed} << 3;
        QTest::newRow("red board: rule 1, nothing written") << QList<int>{kRed, kYellow, 0} << 1;
        QTest::newRow("pinyin in the board colour: rule 2, nothing written")
            << QList<int>{kYellow, 0, kYellow} << 2;
        QTest::newRow("red characters: rule 4, nothing written")
            << QList<int>{kDarkGreen, kRed, kYellow} << 4;
    }
    void saving() {
        QFETCH(QList<int>, colours);
        QFETCH(int, rule);
        Open();
        Picker(kBoardPicker)->SetColour(colours[0]);
        Picker(kCharacterPicker)->SetColour(colours[1]);
        Picker(kPinyinPicker)->SetColour(colours[2]);
        QTest::mouseClick(Button("按钮用户色"), Qt::LeftButton);
        if (rule == 0) {
            QVERIFY(m_warnings.isEmpty());
            QVERIFY(!m_window->isVisible());
            QCOMPARE(m_window->result(), int(QDialog::Accepted));
            // Saving writes use-system NO, then the characters, pinyin and board colours in that
            // order.
            QCOMPARE(m_folder->Bytes(),
                     FileBytes(QStringLiteral("[自定义颜色]\n使用系统色=NO\n文字颜色=%1\n"
                                              "拼音颜色=%2\n黑板颜色=%3\n")
                                   .arg(colours[1])
                                   .arg(colours[2])
                                   .arg(colours[0])));
        } else {
            // A broken rule warns once, keeps the window open and the pickers as they were, and
            // creates no file.
            QCOMPARE(m_warnings, QStringList{kRuleMessages[rule]});
            QVERIFY(m_window->isVisible());
            QVERIFY(!m_folder->Exists());
            QCOMPARE(Picker(kBoardPicker)->Colour(), colours[0]);
        }
        // Saving never previews, whether accepted or not.
        QVERIFY(m_board->calls.isEmpty());
    }

    void systemColoursWriteOnlyYes() {
        // Seeded with NO and own colours, so the system button must change only the use-system
        // value.
        test::WriteSettingsFile(QFileInfo(m_folder->FilePath()).path(),
                                QStringLiteral("[自定义颜色]\n使用系统色=NO\n黑板颜色=16384\n"
                                               "文字颜色=65535\n拼音颜色=255\n"));
        Open();
        // A red board breaks rule 1, yet the system button saves without a warning.
        Picker(kBoardPicker)->SetColour(kRed); // rules are not asked
        QTest::mouseClick(Button("按钮系统色"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QVERIFY(m_warnings.isEmpty());
        QCOMPARE(m_folder->Bytes(),
                 FileBytes(QStringLiteral("[自定义颜色]\n使用系统色=YES\n黑板颜色=16384\n"
                                          "文字颜色=65535\n拼音颜色=255\n")));
        // The kept colours come back the next time.
        m_window.reset();
        Open();
        // The kept colours are read back though use-system is now YES: 16384 for the board and 255
        // for the pinyin.
        QCOMPARE(Picker(kBoardPicker)->Colour(), kDarkGreen);
        QCOMPARE(Picker(kPinyinPicker)->Colour(), kRed);
    }

    void leavingAfterAPreviewWritesNothing() {
        Open();
        Picker(kBoardPicker)->ChooseColour(kDarkGreen);
        // The accepted board colour made three previews: board, characters, pinyin. Leaving after
        // them is a rejection and writes nothing.
        QCOMPARE(m_board->calls.size(), 3);
        QTest::mouseClick(Button("退出颜色设置"), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
        QVERIFY(!m_folder->Exists());
    }

    void keysAreDiscarded_data() {
        test::AddClosingKeyRows();
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
    }
    void keysAreDiscarded() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Open();
        QList<QWidget*> targets{m_window.get(), Picker(kBoardPicker), Picker(kCharacterPicker),
                                Picker(kPinyinPicker)};
        for (const char* name : {"按钮用户色", "按钮系统色", "退出颜色设置"}) {
            targets << Button(name);
        }
        for (QWidget* target : targets) {
            // Each key goes to every widget in turn, each focused first, and must neither close
            // the window nor open the board palette.
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QVERIFY2(m_window->isVisible(), qPrintable(target->objectName()));
            QVERIFY(!Picker(kBoardPicker)->Palette()->isVisible());
        }
        // close() returns false, because the window refuses close requests too.
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        QVERIFY(m_board->calls.isEmpty());
        QVERIFY(m_warnings.isEmpty());
        QVERIFY(!m_folder->Exists());
    }

    void paletteOffersBoardColoursAndAnyOther() {
        Open();
        ColourPicker* board = Picker(kBoardPicker);
        QTest::mouseClick(board, Qt::LeftButton);
        QMenu* palette = board->Palette();
        // QTRY_VERIFY polls until the palette shows or the timeout passes.
        QTRY_VERIFY(palette->isVisible());
        QStringList names;
        for (QAction* action : palette->actions()) {
            names << action->text();
        }
        for (const char* name : {"黑色", "白色", "黄色", "深绿", "藏青", "棕色", "其他颜色…"}) {
            QVERIFY2(names.contains(QString::fromUtf8(name)), name);
        }
        // actions() and names share one order, so the index found in names picks the matching
        // action.
        QAction* darkGreen = palette->actions().at(names.indexOf(QStringLiteral("深绿")));
        darkGreen->trigger();
        palette->hide();
        QCOMPARE(board->Colour(), kDarkGreen);
        // 16384 is ColourNumber(0, 64, 0), dark green; once accepted, it previews the board and
        // then the current characters and pinyin.
        QCOMPARE(m_board->calls,
                 (QStringList{"board 16384", "characters 12632256", "pinyin 32896"}));

        // "其他颜色…" opens the colour dialog; its colour is chosen when it is accepted.
        ColourPicker* pinyin = Picker(kPinyinPicker);
        // The other-colour entry is the palette's last action.
        QAction* other = pinyin->Palette()->actions().last();
        QCOMPARE(other->text(), QStringLiteral("其他颜色…"));
        other->trigger();
        // OpenColourDialog gives the dialog while it is open and null otherwise, which the warning
        // test below relies on.
        QColorDialog* dialog = pinyin->OpenColourDialog();
        QVERIFY(dialog != nullptr);
        // The dialog starts at the pinyin picker's colour, 32896.
        QCOMPARE(dialog->currentColor(), Colour(32896));
        dialog->setCurrentColor(QColor(1, 2, 3));
        dialog->accept();
        QCOMPARE(pinyin->Colour(), ColourNumber(1, 2, 3));
        // 197121 = 1 + 2·256 + 3·65536, the packed (1, 2, 3).
        QCOMPARE(m_board->calls.last(), QStringLiteral("pinyin 197121"));

        // A cancelled dialog chooses nothing.
        other->trigger();
        dialog = pinyin->OpenColourDialog();
        QVERIFY(dialog != nullptr);
        dialog->setCurrentColor(QColor(9, 9, 9));
        dialog->reject();
        QCOMPARE(pinyin->Colour(), ColourNumber(1, 2, 3));
        // Still four previews: three from the board choice and one from the accepted dialog.
        QCOMPARE(m_board->calls.size(), 4);
    }

    // Colours the file does not take are no success: the parent is told why, once.
    void refusedSaveIsReported_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("own colours") << QStringLiteral("按钮用户色");
        QTest::newRow("system colours") << QStringLiteral("按钮系统色");
    }
    void refusedSaveIsReported() {
        QFETCH(QString, button);
        // RefusedSaves on the settings folder makes saving fail and collects the reports. Exactly
        // one, the folder-not-writable report, must arrive, the window still closes, and no file
        // appears.
        test::RefusedSaves refused(m_folder->Path());
        Open();
        QTest::mouseClick(m_window->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(refused.reports, QStringList{test::kFolderNotWritableReport});
        QVERIFY(!m_window->isVisible());
        QVERIFY(!m_folder->Exists());
    }

    // A colour from the colour dialog is judged once the dialog has closed: a refused
    // colour's warning never pops up over it.
    void colourDialogClosesBeforeItsColourIsJudged() {
        Open();
        ColourPicker* board = Picker(kBoardPicker);
        // Starts true, so the check below also fails if the hook is never called.
        bool dialogShownAtWarning = true;
        SetColourWarning([&](QWidget*, const QString& text) {
            m_warnings << text;
            dialogShownAtWarning = board->OpenColourDialog() != nullptr;
        });
        board->Palette()->actions().last()->trigger();
        QColorDialog* dialog = board->OpenColourDialog();
        QVERIFY(dialog != nullptr);
        // A red board breaks rule 1; the hook must find the dialog already gone when it warns.
        dialog->setCurrentColor(Colour(kRed));
        dialog->accept();
        QCOMPARE(m_warnings, QStringList{kRuleMessages[1]});
        QVERIFY(!dialogShownAtWarning);
        QVERIFY(m_board->calls.isEmpty());
    }

    // The colour dialog is Qt's: it speaks Chinese through Qt's translations.
    void colourDialogSpeaksChinese() {
        // Set by initTestCase; without the translation file the test stops here with that message.
        QVERIFY2(m_chineseQt, "qtbase_zh_CN.qm not found");
        Open();
        ColourPicker* board = Picker(kBoardPicker);
        board->Palette()->actions().last()->trigger();
        QColorDialog* dialog = board->OpenColourDialog();
        QVERIFY(dialog != nullptr);
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            texts << button->text();
        }
        dialog->reject();
        // Qt's English source texts must be gone, replaced by translated ones.
        for (const char* english : {"&Basic colors", "&Custom colors", "&Pick Screen Color",
                                    "&Add to Custom Colors", "OK", "Cancel"}) {
            QVERIFY2(!texts.contains(QString::fromUtf8(english)), english);
        }
        QVERIFY2(texts.contains(QStringLiteral("确定")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("取消")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    void warningBox() {
        // Built without being shown; the rule's \r\n breaks become \n in the box text.
        std::unique_ptr<QMessageBox> box = MakeColourWarning(nullptr, kRuleMessages[2]);
        QCOMPARE(box->windowTitle(), QStringLiteral("温馨提示"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(),
                 QStringLiteral("拼音颜色与黑板颜色相同，将看不到拼音。\n\n请选择其他颜色"));
    }

    // The real box is modal over the window; the rule's caller goes on when it is closed.
    void realWarningReturnsWhenClosed() {
        // With the hook cleared, the warning goes to a real message box, whose modal loop the two
        // callbacks below see: the first records its title, the second clicks its OK button.
        SetColourWarning({});
        Open();
        QString title;
        test::InModalLoop(
            [&title](QWidget* window) {
                if (window != nullptr) {
                    title = window->windowTitle();
                }
            },
            [](QWidget* window) {
                if (auto* box = qobject_cast<QMessageBox*>(window)) {
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                }
            });
        // ChooseColour returns only after the box closes, so the title is set by now and the red
        // board was never previewed.
        Picker(kBoardPicker)->ChooseColour(kRed);
        QCOMPARE(title, QStringLiteral("温馨提示"));
        QVERIFY(m_board->calls.isEmpty());
        QVERIFY(m_window->isVisible());
    }

    void entryPointIsModalOverItsOwner() {
        QWidget owner;
        owner.show();
        bool seen = false;
        test::InModalLoop(
            [&](QWidget* window) {
                seen = qobject_cast<ColourWindow*>(window) != nullptr &&
                       window->parentWidget() == &owner && window->isModal() &&
                       test::Centred(window);
            },
            [](QWidget* window) { test::ClickButton(window, QStringLiteral("按钮系统色")); });
        // ShowColourWindow blocks in its modal loop until the system button closes the window.
        ShowColourWindow(*m_board, &owner);
        QVERIFY(seen);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // With no colours stored before, the system button writes only the use-system YES line.
        QCOMPARE(m_folder->Bytes(), FileBytes(QStringLiteral("[自定义颜色]\n使用系统色=YES\n")));
    }

private:
    // Builds the window on the fake board and waits until it is exposed, so clicks and key presses
    // reach it.
    void Open() {
        m_window = std::make_unique<ColourWindow>(*m_board);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    ColourPicker* Picker(const QString& name) const {
        return m_window->findChild<ColourPicker*>(name);
    }
    QPushButton* Button(const char* name) const {
        return m_window->findChild<QPushButton*>(QString::fromUtf8(name));
    }

    // Members are destroyed in reverse order, window first, though cleanup already resets them in
    // that order.
    std::unique_ptr<SettingsFolder> m_folder;
    std::unique_ptr<FakeBoard> m_board;
    std::unique_ptr<ColourWindow> m_window;
    QStringList m_warnings;
    bool m_chineseQt = false;
};

QTEST_MAIN(ColourWindowTest)
#include "ColourWindowTest.moc"
