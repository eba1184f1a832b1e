// MainWindow at start-up: the creation sequence, the cells, the stored settings applied,
// the clock, keys, the splash window.
#include "speech/AudioOutput.h"
#include "speech/SpeechEngine.h"
#include "speech/StandardVoice.h"
#include "support/ShownWindow.h"
#include "ui/main/Timers.h"
#include "ui/main/VoiceSettings.h"
#include "ui/notices/NoticeCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace kivola;
using namespace kivola::test;

namespace {

// Speech sink whose Write and Discard do nothing, so a real SpeechEngine can be created and listed
// without producing sound.
class SilentOutput : public AudioOutput {
public:
    void Write(const std::int16_t*, std::size_t, int) override {}
    void Discard() override {}
};

// Start-up lesson when no settings file exists, in cell order. Element i-1 of this list and of
// kGreetingPinyin is what cells i and 1000+i show, so the two lists must stay the same length and
// in step.
const QStringList kGreetingCharacters = {"宝", "宝", "爱", "学", "习",
                                         "爸", "妈", "好", "开", "心"};
const QStringList kGreetingPinyin = {"bǎo", "bǎo", "ài",  "xué", "xí",
                                     "bà",  "mā",  "hǎo", "kāi", "xīn"};

} // namespace

// Each slot runs between init and cleanup, and each data row gets its own World and its own
// MainWindow. No test sees settings, clock phase or recorded calls from another.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Holds the temporary directory, the services handed to MainWindow, and the counters the tests
    // read back (asked, opened, answerYes).
    World m_world;
    // Destroyed in cleanup before m_engine, because services.speech may point at that engine while
    // the window exists.
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SpeechEngine> m_engine;

    // The window is built only here, after any test has changed m_world.services or written a
    // settings file, since start-up reads both. The prefix check (find == 0) confirms that
    // SettingsPath lies inside the temporary directory.
    void MakeWindow() {
        m_window = std::make_unique<MainWindow>(m_world.services);
        QVERIFY(SettingsPath.find(m_world.dir->path().toStdString()) == 0);
    }

private slots:
    // ClockPhase is global and survives between tests, so it is reset here. The fixed clock time
    // makes the start-up caption "09 05 05" in every test that does not set its own.
    void init() {
        m_world.Install();
        QVERIFY(m_world.dir->isValid());
        ClockPhase = 0;
        m_world.services.clockTime = [] { return QTime(9, 5, 5); };
    }

    // Order matters: the window goes first, then the engine it may reference, then the world and
    // its directory.
    void cleanup() {
        m_window.reset();
        m_engine.reset();
        m_world.Remove();
    }

    // Cells use tag ranges: 1–10 for characters, 1001–1010 for pinyin, 2001–2010 for cards. The
    // cards start hidden and empty.
    void startupWithoutSettingsFile() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        QVERIFY(!w.isVisible());
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(c.Cell(i)->text(), kGreetingCharacters[i - 1]);
            QCOMPARE(c.Cell(1000 + i)->text(), kGreetingPinyin[i - 1]);
            QVERIFY(!c.Cell(i)->isHidden());
            QVERIFY(!c.Cell(1000 + i)->isHidden());
            QVERIFY(c.Cell(2000 + i)->isHidden());
            QCOMPARE(c.Cell(2000 + i)->text(), QString());
        }
        QCOMPARE(c.课程标签->text(), QStringLiteral("亲爱的宝宝，我们来学习啦！"));
        QCOMPARE(c.标题标签->text(), QStringLiteral("宝宝快乐识字"));
        QCOMPARE(c.黑板->BlackboardColour(), QColor(0, 0, 0));
        QCOMPARE(c.黑板->CharacterColour(), QColor(192, 192, 192));
        QCOMPARE(c.黑板->PinyinColour(), QColor(128, 128, 0));
        QCOMPARE(c.找字目标->text(), QString());
        QCOMPARE(c.测试计时组合框->currentIndex(), 0);
        QCOMPARE(c.测试计时进度->maximum(), 100);
        QCOMPARE(c.测试计时进度->value(), 100);
        // The clock timer runs every 500 ms from construction, while the test timer reports period
        // 0.
        QCOMPARE(TimerPeriod(c.时钟时间), 500);
        QCOMPARE(TimerPeriod(c.测试计时时钟), 0);
        // At phase 0 the separators are spaces, not colons.
        QCOMPARE(c.标签时间->text(), QStringLiteral("09 05 05"));
        // The lesson string is the ten characters, then "*^*", then every syllable followed by
        // "&*&", including the last one.
        QCOMPARE(QString::fromStdString(gbk::ToUtf8(CurrentLesson)),
                 QStringLiteral("宝宝爱学习爸妈好开心*^*bǎo&*&bǎo&*&ài&*&xué&*&xí&*&bà&*&mā&*&"
                                "hǎo&*&kāi&*&xīn&*&"));
        // Nothing is written at start-up.
        QVERIFY(!QFile::exists(m_world.dir->filePath(QStringLiteral("USERdat.ini"))));
        // The characters are drawn in a Kai face, the pinyin in a Song face.
        QCOMPARE(c.Cell(1)->font().pixelSize(), 96);
        // The 96 and 29 sizes are pixel sizes, so they do not vary with screen DPI.
        QCOMPARE(c.Cell(1001)->font().pixelSize(), 29);
        // QFontInfo reports the face actually matched, not the requested family, so these checks
        // depend on the fonts installed on the test machine.
        QCOMPARE(QFontInfo(c.Cell(7)->font()).family(), QStringLiteral("AR PL UKai CN"));
        QCOMPARE(QFontInfo(c.Cell(1007)->font()).family(), QStringLiteral("AR PL UMing CN"));
        QCOMPARE(c.Cell(3)->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    }

    // One row answers No to the install question, the other answers Yes.
    void voiceCheck_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    // answerYes must be set before MakeWindow, because the question is asked during construction,
    // exactly once (asked == 1).
    void voiceCheck() {
        QFETCH(bool, yes);
        m_world.answerYes = yes;
        MakeWindow();
        QCOMPARE(m_world.asked, 1);
        if (yes) {
            // On Yes, exactly one URL is opened: the installer file inside the settings directory,
            // as a local file URL.
            QCOMPARE(m_world.opened.size(), 1);
            QCOMPARE(m_world.opened.front(),
                     QUrl::fromLocalFile(m_world.dir->path() +
                                         QStringLiteral("/SimpChinese Speech Package.msi")));
        } else {
            QVERIFY(m_world.opened.isEmpty());
        }
        // Start-up goes on either way.
        QCOMPARE(Controls(*m_window).Cell(1)->text(), QStringLiteral("宝"));
    }

    // Uses the askInstallVoice from MakeProgramServices(nullptr) instead of the recording stub, so
    // a real modal QMessageBox appears inside MakeWindow.
    void voiceQuestionBox() {
        // The real question box in place of the recording one, answered No.
        m_world.services.askInstallVoice = MakeProgramServices(nullptr).askInstallVoice;
        bool seen = false;
        // A zero-delay timer fires only once the modal box's event loop is running. If no modal
        // widget is active at that moment, seen stays false and the test fails.
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            // The text must match byte for byte, including the full-width spaces and the "\r\n"
            // line breaks.
            seen =
                box->windowTitle() == QStringLiteral("系统提示") &&
                box->icon() == QMessageBox::Warning &&
                box->text() == QStringLiteral("您的系统中没有安装中文语音库，您将无法使用　　\r\n"
                                              "部分功能。现在将安装中文语音库，您也可以手\r\n"
                                              "动安装。\r\n\r\n"
                                              "自动安装请按“是”，否则请按“否”") &&
                box->button(QMessageBox::Yes)->text() == QStringLiteral("是(&Y)") &&
                box->button(QMessageBox::No)->text() == QStringLiteral("否(&N)");
            // Clicking No ends the modal loop, so MakeWindow can return.
            box->button(QMessageBox::No)->click();
        });
        MakeWindow();
        QVERIFY(seen);
        QVERIFY(m_world.opened.isEmpty());
        QCOMPARE(Controls(*m_window).Cell(1)->text(), QStringLiteral("宝"));
    }

    // Uses the real engine with silent output, so the voice list is whatever that engine reports.
    void hasVoiceWithEspeakVoices() {
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<SilentOutput>());
        m_engine->Create();
        m_world.services.speech = m_engine.get();
        const SpeechEngine* engine = m_engine.get();
        const std::vector<std::string> voices = m_engine->ListVoices();
        QVERIFY(!voices.empty());
        // HasVoice matches names exactly. A converted copy of the name and a copy with a trailing
        // space are both treated as different names.
        QVERIFY(HasVoice(engine, voices.front()));
        // Names are compared as the engine lists them, in GBK: the same name in UTF-8 is
        // another name.
        QVERIFY(!HasVoice(engine, gbk::ToUtf8(voices.front())));
        QVERIFY(!HasVoice(engine, voices.front() + " "));
        QVERIFY(!HasVoice(engine, "Chinese Voice of another platform"));
        // The installer is offered exactly when the engine lacks the standard Chinese voice.
        const bool standard = HasVoice(engine, G(kStandardChineseVoice));
        MakeWindow();
        // The count depends on the machine: 0 when the engine lists the standard voice, 1
        // otherwise.
        QCOMPARE(m_world.asked, standard ? 0 : 1);
    }

    // Each row is a settings file text and the expected colours, title, greeting, font face and
    // whether characters sit at the bottom of their cells.
    void storedSettings_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QColor>("board");
        QTest::addColumn<QColor>("characters");
        QTest::addColumn<QColor>("pinyin");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("face");
        QTest::addColumn<bool>("bottom");

        const QColor black(0, 0, 0), grey(192, 192, 192), olive(128, 128, 0);
        const QString babyTitle = QStringLiteral("宝宝快乐识字");
        const QString babyGreeting = QStringLiteral("亲爱的宝宝，我们来学习啦！");
        const QString kai = QStringLiteral("楷体_GB2312");
        // The stored numbers decode with red in the low byte: 32768 = 0x008000 gives (0,128,0),
        // 65535 = 0x00FFFF gives (255,255,0), and 16711935 = 0xFF00FF gives (255,0,255).
        const QString colours = QStringLiteral("[自定义颜色]\n黑板颜色=32768\n文字颜色=65535\n"
                                               "拼音颜色=16711935\n");
        // Without a colour section the system colours apply. The stored name replaces 宝宝 in both
        // the title and the greeting.
        QTest::newRow("name") << QStringLiteral("[用户信息]\n用户姓名=小明\n") << black << grey
                              << olive << QStringLiteral("小明快乐识字")
                              << QStringLiteral("亲爱的小明，我们来学习啦！") << kai << false;
        // Custom colours apply only when 使用系统色 is exactly NO.
        QTest::newRow("stored colours")
            << colours + QStringLiteral("使用系统色=NO\n") << QColor(0, 128, 0)
            << QColor(255, 255, 0) << QColor(255, 0, 255) << babyTitle << babyGreeting << kai
            << false;
        // Lower-case no counts as not NO, so the system colours stay.
        QTest::newRow("no in lower case")
            << colours + QStringLiteral("使用系统色=no\n") << black << grey << olive << babyTitle
            << babyGreeting << kai << false;
        // If any one of the three colours is missing, all three fall back, even though the other
        // two are valid.
        QTest::newRow("one colour missing")
            << QStringLiteral("[自定义颜色]\n使用系统色=NO\n黑板颜色=32768\n文字颜色=65535\n")
            << black << grey << olive << babyTitle << babyGreeting << kai << false;
        // An empty value also drops all three back to the system colours, despite 32768 and 255
        // being valid.
        QTest::newRow("one colour empty")
            << QStringLiteral("[自定义颜色]\n使用系统色=NO\n黑板颜色=32768\n文字颜色=\n"
                              "拼音颜色=255\n")
            << black << grey << olive << babyTitle << babyGreeting << kai << false;
        // Unlike an empty value, text still counts as present. abc gives black for the board while
        // the other two apply: 255.9 reads as 255 (red) and 16777215 as white.
        QTest::newRow("colour not a number")
            << QStringLiteral("[自定义颜色]\n使用系统色=NO\n黑板颜色=abc\n文字颜色=255.9\n"
                              "拼音颜色=16777215\n")
            << black << QColor(255, 0, 0) << QColor(255, 255, 255) << babyTitle << babyGreeting
            << kai << false;
        // A colour no screen can show reads as missing: the system colours.
        QTest::newRow("colour below the range")
            << QStringLiteral("[自定义颜色]\n使用系统色=NO\n黑板颜色=32768\n文字颜色=65535\n"
                              "拼音颜色=-1\n")
            << black << grey << olive << babyTitle << babyGreeting << kai << false;
        // 99999999999 is above 0xFFFFFF, so all three colours fall back, the same as for -1.
        QTest::newRow("colour above the range")
            << QStringLiteral("[自定义颜色]\n使用系统色=NO\n黑板颜色=99999999999\n"
                              "文字颜色=65535\n拼音颜色=255\n")
            << black << grey << olive << babyTitle << babyGreeting << kai << false;
        // Only this face switches cell alignment to the bottom. Any other stored face stays
        // vertically centred.
        QTest::newRow("wending font")
            << QStringLiteral("[系统字体]\n显示字体=文鼎习字体\n") << black << grey << olive
            << babyTitle << babyGreeting << QStringLiteral("文鼎习字体") << true;
        // Requesting 宋体 changes the face but not the alignment.
        QTest::newRow("other font")
            << QStringLiteral("[系统字体]\n显示字体=宋体\n") << black << grey << olive << babyTitle
            << babyGreeting << QStringLiteral("宋体") << false;
    }
    void storedSettings() {
        QFETCH(QString, file);
        QFETCH(QColor, board);
        QFETCH(QColor, characters);
        QFETCH(QColor, pinyin);
        QFETCH(QString, title);
        QFETCH(QString, greeting);
        QFETCH(QString, face);
        QFETCH(bool, bottom);
        // The file is written before MakeWindow, because the settings are read during
        // construction.
        WriteSettingsFile(m_world.dir->path(), file);
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);

        QCOMPARE(c.标题标签->text(), title);
        QCOMPARE(c.课程标签->text(), greeting);

        // The board colour reaches the 黑板 background, the 画板背景 background and the two labels'
        // backgrounds.
        QCOMPARE(c.黑板->BackgroundColour(), board);
        QCOMPARE(c.画板背景->BackgroundColour(), board);
        QCOMPARE(BackOf(c.课程标签), board);
        QCOMPARE(BackOf(c.标签时间), board);
        // On the labels the colours cross over: 课程标签 text takes the pinyin colour, while 标签时间
        // takes the character colour.
        QCOMPARE(TextOf(c.课程标签), pinyin);
        QCOMPARE(TextOf(c.标签时间), characters);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(TextOf(c.Cell(i)), characters);
            QCOMPARE(BackOf(c.Cell(i)), board);
            QCOMPARE(TextOf(c.Cell(1000 + i)), pinyin);
            QCOMPARE(BackOf(c.Cell(1000 + i)), board);
            // Cards take the character colour as their background, while staying hidden.
            QCOMPARE(BackOf(c.Cell(2000 + i)), characters);
            QVERIFY(c.Cell(2000 + i)->isHidden());
        }

        // The expected alignment is HCenter plus Bottom when the stored face is the bottom-aligned
        // one, otherwise HCenter plus VCenter.
        const Qt::Alignment expected =
            Qt::AlignHCenter | (bottom ? Qt::AlignBottom : Qt::AlignVCenter);
        // font().family() is the requested family, not the matched one, so the stored name
        // compares exactly.
        for (QLabel* label :
             {static_cast<QLabel*>(c.Cell(1)), static_cast<QLabel*>(c.Cell(10)), c.找字目标}) {
            QCOMPARE(label->font().family(), face);
            QCOMPARE(label->alignment(), expected);
        }
        // Sizes stay as designed; the pinyin keeps its own face.
        QCOMPARE(c.Cell(10)->font().pixelSize(), 96);
        // 找字目标 keeps its 64 px size under the stored face.
        QCOMPARE(c.找字目标->font().pixelSize(), 64);
        // Pinyin cells keep 宋体 in every row, whatever face is stored.
        QCOMPARE(c.Cell(1010)->font().family(), QStringLiteral("宋体"));
        // The stored settings are only read.
        QFile stored(m_world.dir->filePath(QStringLiteral("USERdat.ini")));
        // The window must not rewrite the file.
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QString expectedText = file;
        // The expected bytes are the row's text with CRLF line ends, converted by gbk::FromUtf8.
        // Any rewrite by the window would change them.
        expectedText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QCOMPARE(stored.readAll(),
                 QByteArray::fromStdString(gbk::FromUtf8(expectedText.toStdString())));
    }

    // Text from the settings file is shown as it is written, never read as markup.
    void markupInTheNameShowsAsText_data() {
        // Each row is a name containing rich-text tags.
        QTest::addColumn<QString>("name");
        // Read as rich text, this tag would be an image reference to that path rather than
        // characters.
        QTest::newRow("picture") << QStringLiteral("<img src=\"/dev/zero\">明");
        QTest::newRow("font") << QStringLiteral("<font color=red size=7>小明</font>");
    }
    void markupInTheNameShowsAsText() {
        QFETCH(QString, name);
        // Written with no trailing newline, so the name is the last value in the file.
        WriteSettingsFile(m_world.dir->path(), QStringLiteral("[用户信息]\n用户姓名=") + name);
        MakeWindow();
        Controls c(*m_window);
        // The captions hold the tags literally, followed by the fixed suffix.
        QCOMPARE(c.标题标签->text(), name + QStringLiteral("快乐识字"));
        QCOMPARE(c.课程标签->text(), QStringLiteral("亲爱的%1，我们来学习啦！").arg(name));
        // Laid out as plain text, the label is as wide as all of its characters.
        for (QLabel* label : {c.标题标签, c.课程标签}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            // A label shown as plain text is at least as wide as the advance of every character,
            // tags included. As rich text, the tags would not take up width.
            QVERIFY(label->sizeHint().width() >=
                    label->fontMetrics().horizontalAdvance(label->text()));
        }
        // Character, pinyin and card cells, at both ends of each range, must also be plain text.
        for (int tag : {1, 10, 1001, 1010, 2001}) {
            QCOMPARE(c.Cell(tag)->textFormat(), Qt::PlainText);
        }
        QCOMPARE(c.找字目标->textFormat(), Qt::PlainText);
    }

    // A name whose last byte begins a character that never comes leaves the texts joined to
    // it whole.
    void nameEndingInALeadByte() {
        // The raw bytes are written directly, bypassing WriteSettingsFile, so the name can end in
        // a byte that starts a two-byte character.
        QFile file(m_world.dir->filePath(QStringLiteral("USERdat.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 0xC0 is followed by "\r\n", so its second byte never arrives. The decoder must not
        // swallow the text that is appended after the name.
        file.write(QByteArray::fromStdString(G("[用户信息]\r\n用户姓名=小")) + "\xC0\r\n");
        file.close();
        MakeWindow();
        Controls c(*m_window);
        // QVERIFY2 prints the actual caption when a check fails.
        QVERIFY2(c.标题标签->text().startsWith(QStringLiteral("小")),
                 qPrintable(c.标题标签->text()));
        QVERIFY2(c.标题标签->text().endsWith(QStringLiteral("快乐识字")),
                 qPrintable(c.标题标签->text()));
        QVERIFY2(c.课程标签->text().startsWith(QStringLiteral("亲爱的小")),
                 qPrintable(c.课程标签->text()));
        QVERIFY2(c.课程标签->text().endsWith(QStringLiteral("，我们来学习啦！")),
                 qPrintable(c.课程标签->text()));
    }

    void cellGeometry_data() {
        QTest::addColumn<int>("i");
        QTest::addColumn<QPoint>("character");
        QTest::addColumn<QPoint>("pinyin");
        // Five columns 140 px apart starting at x=25, on two rows, with each pinyin cell 30 px
        // above its character. For example, cell 7 is column 1, row 2, giving (165,215) and pinyin
        // at (165,185).
        const QPoint places[][2] = {{{25, 45}, {25, 15}},     {{165, 45}, {165, 15}},
                                    {{305, 45}, {305, 15}},   {{445, 45}, {445, 15}},
                                    {{585, 45}, {585, 15}},   {{25, 215}, {25, 185}},
                                    {{165, 215}, {165, 185}}, {{305, 215}, {305, 185}},
                                    {{445, 215}, {445, 185}}, {{585, 215}, {585, 185}}};
        // addRow names each row "cell 1" to "cell 10".
        for (int i = 1; i <= 10; ++i) {
            QTest::addRow("cell %d", i) << i << places[i - 1][0] << places[i - 1][1];
        }
    }
    void cellGeometry() {
        QFETCH(int, i);
        QFETCH(QPoint, character);
        QFETCH(QPoint, pinyin);
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        ClickLabel* ch = c.Cell(i);
        ClickLabel* p = c.Cell(1000 + i);
        ClickLabel* card = c.Cell(2000 + i);
        // The three cells are checked together so a missing one fails here instead of crashing
        // below.
        QVERIFY(ch && p && card);
        QCOMPARE(ch->parentWidget(), static_cast<QWidget*>(c.黑板));
        // Character and card cells are 120x120 and share one rectangle. Pinyin cells are 120x30.
        QCOMPARE(ch->geometry(), QRect(character, QSize(120, 120)));
        QCOMPARE(p->geometry(), QRect(pinyin, QSize(120, 30)));
        QCOMPARE(card->geometry(), QRect(character, QSize(120, 120)));
        // The far cell, at x 585+120=705 and y 215+120=335, must fit inside the 黑板's 740x350 area.
        QVERIFY(c.黑板->rect().contains(ch->geometry()));
        // The card is drawn above its character.
        const QList<QObject*> order = c.黑板->children();
        // Qt paints siblings in children() order, so the card being later puts it on top.
        QVERIFY(order.indexOf(card) > order.indexOf(ch));
        QCOMPARE(ch->font().pixelSize(), 96);
        // Character cells show the same cursor as 学习文字.
        QCOMPARE(ch->cursor().shape(), c.学习文字->cursor().shape());
        // Exactly one cell of each group carries the tag.
        int carriers = 0;
        // The bool adds 0 or 1 per child. Because only children of 黑板 are counted, reaching 3 also
        // requires the pinyin cell to be a child of it, and no other child may share one of the
        // three tags.
        for (QObject* child : order) {
            const QVariant tag = child->property("tag");
            carriers += tag.toString() == QString::number(i) ||
                        tag.toString() == QString::number(1000 + i) ||
                        tag.toString() == QString::number(2000 + i);
        }
        QCOMPARE(carriers, 3);
    }

    void malformedStoredLesson_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("characters");
        QTest::addColumn<QStringList>("pinyin");
        // The ten characters stored under lesson 3 in every row except "too short".
        const QStringList third = {"爷", "奶", "爸", "妈", "儿", "女", "叔", "伯", "姑", "姨"};
        // With only two syllables, the other eight pinyin cells are empty.
        QTest::newRow("two syllables")
            << QStringLiteral("爷奶爸妈儿女叔伯姑姨*^*yé&*&nǎi&*&") << third
            << QStringList{"yé", "nǎi", "", "", "", "", "", "", "", ""};
        // The last syllable is kept even without a closing "&*&".
        QTest::newRow("no final separator")
            << QStringLiteral("爷奶爸妈儿女叔伯姑姨*^*yé&*&nǎi&*&bà&*&mā&*&ér&*&nǚ&*&shū&*&bó&*&"
                              "ɡū&*&yí")
            << third << QStringList{"yé", "nǎi", "bà", "mā", "ér", "nǚ", "shū", "bó", "ɡū", "yí"};
        // Syllables beyond the tenth are dropped.
        QTest::newRow("twelve syllables")
            << QStringLiteral("爷奶爸妈儿女叔伯姑姨*^*a&*&b&*&c&*&d&*&e&*&f&*&h&*&i&*&j&*&k&*&l&*&"
                              "m&*&")
            << third << QStringList{"a", "b", "c", "d", "e", "f", "h", "i", "j", "k"};
        // With no "*^*", the characters fill cells one each, the rest stay empty, and no pinyin is
        // shown.
        QTest::newRow("too short")
            << QStringLiteral("爷奶爸") << QStringList{"爷", "奶", "爸", "", "", "", "", "", "", ""}
            << QStringList{"", "", "", "", "", "", "", "", "", ""};
    }
    void malformedStoredLesson() {
        QFETCH(QString, stored);
        QFETCH(QStringList, characters);
        QFETCH(QStringList, pinyin);
        // The lesson is stored under the key 第三课 in the [学习数据] section.
        WriteSettingsFile(m_world.dir->path(),
                          QStringLiteral("[学习数据]\n第三课=") + stored + "\n");
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // A test was running: the cards show, the pinyin is hidden, the controls are off.
        c.黑板->SetCellGroup(2000, Qt::white, Qt::white, true);
        c.黑板->SetCellGroup(1000, Qt::white, Qt::black, false);
        // A red palette on cell 4 must give way to the default character colour.
        c.Cell(4)->setPalette(QPalette(Qt::red));
        w.SetPinyinShown(false);
        c.按钮测试->setEnabled(false);
        c.按钮显隐拼音->setEnabled(false);
        c.测试计时组合框->setEnabled(false);
        c.找字目标->setText(QStringLiteral("爸"));
        // Disables the settings buttons so their re-enabling can be checked below.
        c.functions->SetSettingsButtonsDisabled(true);
        c.测试计时时钟->start(1000);

        // LoadLesson(3) puts the key name 第三课 into 课程标签.
        w.LoadLesson(3);
        QCOMPARE(c.课程标签->text(), QStringLiteral("第三课"));
        // ReturnToLearning restores the cells, the pinyin flag, the buttons, the search target and
        // the timer.
        w.ReturnToLearning();
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(c.Cell(i)->text(), characters[i - 1]);
            QCOMPARE(c.Cell(1000 + i)->text(), pinyin[i - 1]);
            QVERIFY(!c.Cell(i)->isHidden());
            QVERIFY(!c.Cell(1000 + i)->isHidden());
            QVERIFY(c.Cell(2000 + i)->isHidden());
            QCOMPARE(TextOf(c.Cell(i)), QColor(192, 192, 192));
            QCOMPARE(TextOf(c.Cell(1000 + i)), QColor(128, 128, 0));
        }
        QCOMPARE(c.找字目标->text(), QString());
        QVERIFY(w.PinyinShown());
        QVERIFY(c.按钮测试->isEnabled());
        QVERIFY(c.按钮显隐拼音->isEnabled());
        QVERIFY(c.测试计时组合框->isEnabled());
        QVERIFY(!c.测试计时时钟->isActive());
        // The bar maximum becomes the combo's item data at index 0, which is 0, not the 100 set at
        // start-up.
        QCOMPARE(c.测试计时进度->maximum(), 0);
        // All six settings buttons are enabled again.
        for (int tag = 1; tag <= 6; ++tag) {
            QVERIFY(c.functions->Button(tag)->isEnabled());
        }

        // ShowLesson alone writes the same captions and clears a red mark.
        c.Cell(2)->setPalette(QPalette(Qt::red));
        // Runs without LoadLesson first, so it relies on the lesson already loaded.
        c.黑板->ShowLesson();
        QCOMPARE(TextOf(c.Cell(2)), QColor(192, 192, 192));
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(c.Cell(i)->text(), characters[i - 1]);
            QCOMPARE(c.Cell(1000 + i)->text(), pinyin[i - 1]);
        }
    }

    // The colour window's preview changes the board only, and reads the colours on it.
    void colourPreview() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // MainWindow is used through its ColourPreview interface, as the colour window would use
        // it.
        ColourPreview& preview = w;
        const QColor black(0, 0, 0), navy(0, 0, 128), yellow(255, 255, 0), white(255, 255, 255);
        // Hides the pinyin cells before previewing.
        c.黑板->SetCellGroup(1000, QColor(128, 128, 0), black, false);

        // The board preview alone changes 画板背景 and the label backgrounds at once.
        preview.PreviewBlackboard(navy);
        QCOMPARE(preview.BlackboardColour(), navy);
        QCOMPARE(c.画板背景->BackgroundColour(), navy);
        QCOMPARE(BackOf(c.课程标签), navy);
        QCOMPARE(BackOf(c.标签时间), navy);
        // The cells take the new background with their own colour.
        QCOMPARE(BackOf(c.Cell(1)), black);

        // Previewing the text colours rebuilds the cell palettes, which then pick up navy as their
        // background.
        preview.PreviewCharacters(yellow);
        preview.PreviewPinyin(white);
        QCOMPARE(preview.CharacterColour(), yellow);
        QCOMPARE(preview.PinyinColour(), white);
        QCOMPARE(TextOf(c.标签时间), yellow);
        QCOMPARE(TextOf(c.课程标签), white);
        QCOMPARE(c.黑板->CharacterColour(), yellow);
        QCOMPARE(c.黑板->PinyinColour(), white);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(TextOf(c.Cell(i)), yellow);
            QCOMPARE(BackOf(c.Cell(i)), navy);
            QCOMPARE(TextOf(c.Cell(1000 + i)), white);
            QCOMPARE(BackOf(c.Cell(1000 + i)), navy);
            // Previewing the pinyin colour shows the pinyin cells again, although they were hidden
            // at the start.
            QVERIFY(!c.Cell(1000 + i)->isHidden());
            QVERIFY(c.Cell(2000 + i)->isHidden());
        }
        // Nothing is written; applying the stored colours undoes the preview.
        QVERIFY(!QFile::exists(m_world.dir->filePath(QStringLiteral("USERdat.ini"))));
        // Without a settings file, ApplyColours(true) returns to the system colours black, grey
        // and olive.
        w.ApplyColours(true);
        QCOMPARE(preview.BlackboardColour(), black);
        QCOMPARE(preview.CharacterColour(), QColor(192, 192, 192));
        QCOMPARE(preview.PinyinColour(), QColor(128, 128, 0));
        QCOMPARE(TextOf(c.标签时间), QColor(192, 192, 192));
        QCOMPARE(BackOf(c.课程标签), black);
    }

    void timeLimitRefillsBar() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // Changing the index sets both the bar maximum and its value to the chosen number of
        // seconds.
        c.测试计时组合框->setCurrentIndex(5);
        // Index 5 is 1分钟, which is 60 seconds.
        QCOMPARE(c.测试计时组合框->currentText(), QStringLiteral("1分钟"));
        QCOMPARE(c.测试计时进度->maximum(), 60);
        QCOMPARE(c.测试计时进度->value(), 60);
        // Index 9 holds 300 seconds.
        c.测试计时组合框->setCurrentIndex(9);
        QCOMPARE(c.测试计时进度->maximum(), 300);
        // Item data is in seconds, and index 0 (0 seconds) is the start-up choice.
        const int values[] = {0, 10, 20, 30, 40, 60, 90, 120, 180, 300};
        QCOMPARE(c.测试计时组合框->count(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(c.测试计时组合框->itemData(i).toInt(), values[i]);
        }
    }

    void clockSeparators_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QStringList>("captions");
        // Captions alternate, spaces first, for four ticks in a row.
        QTest::newRow("9:05:05") << QTime(9, 5, 5)
                                 << QStringList{"09 05 05", "09:05:05", "09 05 05", "09:05:05"};
        QTest::newRow("23:59:59") << QTime(23, 59, 59)
                                  << QStringList{"23 59 59", "23:59:59", "23 59 59", "23:59:59"};
        // Midnight checks that every field is padded with a leading zero.
        QTest::newRow("midnight") << QTime(0, 0, 0)
                                  << QStringList{"00 00 00", "00:00:00", "00 00 00", "00:00:00"};
    }
    void clockSeparators() {
        QFETCH(QTime, time);
        QFETCH(QStringList, captions);
        m_world.services.clockTime = [time] { return time; };
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // The caption after construction must use spaces, taken from the first expected caption.
        QCOMPARE(c.标签时间->text(), captions.front().left(2) + " " + captions.front().mid(3));
        // Reset after construction so the four ticks start from the same phase in every row.
        ClockPhase = 0;
        for (const QString& expected : captions) {
            // Each tick flips the separator: spaces, colons, spaces, colons.
            w.OnClockTick();
            QCOMPARE(c.标签时间->text(), expected);
        }
    }

    void keysChangeNothing_data() {
        // The closing-key rows come from AddClosingKeyRows. The three ordinary keys are added
        // after them.
        AddClosingKeyRows();
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier);
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier);
    }
    // Every key must leave the whole visible state unchanged, including window positions and the
    // window width.
    void keysChangeNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // The windows must be shown and exposed so the key events are delivered as they would be
        // for a user.
        w.ShowAllWindows();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The snapshot covers cells at both ends of each tag range, as text, visibility and text
        // colour, plus the labels, the timer controls, the pinyin flag, window visibility, 黑板
        // being enabled, and the x positions and width.
        auto snapshot = [&w, &c] {
            QStringList state;
            for (int tag : {1, 5, 10, 1001, 1010, 2001, 2010}) {
                ClickLabel* cell = c.Cell(tag);
                state << cell->text() << QString::number(cell->isVisible()) << TextOf(cell).name();
            }
            state << c.课程标签->text() << c.标题标签->text() << c.找字目标->text()
                  << QString::number(c.测试计时组合框->currentIndex())
                  << QString::number(c.测试计时进度->value()) << QString::number(w.PinyinShown())
                  << QString::number(w.isVisible()) << QString::number(c.黑板->isEnabled())
                  << QString::number(c.functions->x()) << QString::number(c.lessons->x())
                  << QString::number(w.width());
            return state;
        };
        const QStringList before = snapshot();
        // The key is sent directly to each of these widgets in turn.
        for (QWidget* target :
             {static_cast<QWidget*>(&w), static_cast<QWidget*>(c.黑板),
              static_cast<QWidget*>(c.主窗口底板), static_cast<QWidget*>(c.functions),
              static_cast<QWidget*>(c.lessons), static_cast<QWidget*>(c.按钮测试)}) {
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        // A second press with focus on 黑板, sent to the window, covers delivery through focus.
        c.黑板->setFocus();
        QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Lets any queued reactions to the keys run before the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(snapshot(), before);
        // The combo index is checked separately because Down could move it.
        QCOMPARE(c.测试计时组合框->currentIndex(), 0);
    }

    void closeFromOutsideIsIgnored() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        w.ShowAllWindows();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // close() returns false and the window stays shown while closing is not allowed.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        // Only after AllowClose does close() succeed.
        w.AllowClose();
        QVERIFY(w.close());
    }

    void noticeLineOpensHomePage() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        w.ShowAllWindows();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A right click must open nothing.
        QTest::mouseClick(c.透明标签_通知, Qt::RightButton);
        QVERIFY(m_world.opened.isEmpty());
        // A left click opens the notice home page exactly once.
        QTest::mouseClick(c.透明标签_通知, Qt::LeftButton);
        QCOMPARE(m_world.opened.size(), 1);
        QCOMPARE(m_world.opened.front(), NoticeHomePage());
    }

    void mainButtons() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // Each row gives a button, its rectangle in 主窗口底板, and its tag (991–997).
        struct Row {
            PictureButton* button;
            QRect place;
            int tag;
        } rows[] = {
            {c.按钮帮助, {0, 0, 136, 96}, 991},      {c.按钮关于, {664, 0, 136, 96}, 992},
            {c.按钮测试, {720, 488, 80, 112}, 993},  {c.按钮显隐拼音, {446, 536, 128, 56}, 994},
            {c.按钮复位, {200, 496, 136, 104}, 995}, {c.按钮退出, {0, 488, 96, 112}, 996},
            {c.按钮最小化, {664, 2, 16, 16}, 997},
        };
        for (const Row& row : rows) {
            QCOMPARE(row.button->parentWidget(), static_cast<QWidget*>(c.主窗口底板));
            QCOMPARE(row.button->geometry(), row.place);
            // Tags are compared as strings, as the other tag checks here are.
            QCOMPARE(row.button->property("tag").toString(), QString::number(row.tag));
        }
        // The minimise symbol is drawn above the about button.
        const QList<QObject*> order = c.主窗口底板->children();
        // The minimise button's rectangle (664,2,16,16) lies inside the about button's
        // (664,0,136,96), so it must come later among the children to be painted on top.
        QVERIFY(order.indexOf(c.按钮最小化) > order.indexOf(c.按钮关于));
        QCOMPARE(c.找字目标->geometry(), QRect(625, 510, 90, 90));
        QCOMPARE(c.测试计时组合框->geometry(), QRect(625, 490, 90, 20));
        // The bar starts at y=473, just below 黑板 and 画板背景, whose bottom edges are both at 472
        // (122+350 and 86+386).
        QCOMPARE(c.测试计时进度->geometry(), QRect(0, 473, 800, 10));
        QCOMPARE(c.画板背景->geometry(), QRect(15, 86, 770, 386));
        QCOMPARE(c.黑板->geometry(), QRect(30, 122, 740, 350));
        QCOMPARE(c.课程标签->geometry(), QRect(5, 0, 655, 30));
        QCOMPARE(c.标签时间->geometry(), QRect(680, 0, 90, 20));
        QCOMPARE(c.标题标签->geometry(), QRect(136, 25, 528, 48));
        QCOMPARE(c.透明标签_通知->geometry(), QRect(128, 16, 448, 16));
    }

    // The splash closes on the first tick at which its caption is complete and all three
    // windows exist.
    void splashCloses_data() {
        // windowsFrom is the loop count at which SetMainWindow is called, with 0 also meaning the
        // window is passed to the constructor. closingTick is the OnTick call that closes the
        // splash.
        QTest::addColumn<int>("windowsFrom");
        QTest::addColumn<int>("closingTick");
        // The caption has all eight dots after tick 8, so the earliest close is tick 9.
        QTest::newRow("windows ready") << 0 << 9;
        QTest::newRow("windows after tick 4") << 4 << 9;
        // The window is set just before the tenth OnTick, so the splash closes on tick 10.
        QTest::newRow("windows after tick 9") << 9 << 10;
        QTest::newRow("windows after tick 15") << 15 << 16;
    }
    void splashCloses() {
        QFETCH(int, windowsFrom);
        QFETCH(int, closingTick);
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // Removes the start-up splash so only this test's instance drives the windows.
        delete w.Splash();
        QVERIFY(!w.isVisible());

        // QPointer becomes null once the splash deletes itself.
        QPointer<SplashWindow> splash = new SplashWindow(windowsFrom == 0 ? &w : nullptr);
        QVERIFY(splash->isVisible());
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash->size(), QSize(400, 300));
        // The splash timer runs every 100 ms, but the test calls OnTick by hand.
        QCOMPARE(TimerPeriod(splash->时钟1), 100);
        QCOMPARE(splash->封面标签->text(), QStringLiteral("载入中 "));
        // The "tag" property holds the full caption, with eight dots, that the splash builds up
        // to.
        QCOMPARE(splash->封面标签->property("tag").toString(), QStringLiteral("载入中 ........"));
        QCOMPARE(splash->标签1->text(), QStringLiteral("v1.2"));
        QVERIFY(splash->透明标签1->isHidden());

        // The cap of 30 ticks keeps the loop finite if the splash never closes.
        int tick = 0;
        while (splash != nullptr && splash->isVisible() && tick < 30) {
            // Set before the increment, so windowsFrom = n takes effect on OnTick call n+1.
            if (tick == windowsFrom) {
                splash->SetMainWindow(&w);
            }
            ++tick;
            QVERIFY(!w.isVisible());
            splash->OnTick();
            // Each tick up to 8 adds one dot to the caption.
            if (tick <= 8) {
                QCOMPARE(splash->封面标签->text(),
                         QStringLiteral("载入中 ") + QString(tick, QLatin1Char('.')));
            }
        }
        // The loop stops at the first tick at which the splash hides.
        QCOMPARE(tick, closingTick);
        QVERIFY(splash == nullptr || !splash->isVisible());
        QVERIFY(w.isVisible());
        QVERIFY(c.functions->isVisible());
        QVERIFY(c.lessons->isVisible());
        // The splash's deletion is deferred, and only runs when posted DeferredDelete events are
        // processed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(splash == nullptr);
    }

    void splashOfStartup() {
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // The start-up splash is still owned by the window here, unlike in splashCloses.
        SplashWindow* splash = w.Splash();
        QVERIFY(splash != nullptr);
        // The notice check ends start-up and hides the splash; with no notice server it has
        // done so at once. The splash's own tick still closes it and shows the windows.
        QVERIFY(!splash->isVisible());
        // Shown again so its own tick can be driven by hand.
        splash->show();
        // It has no parent widget, so it is a top-level window of its own.
        QVERIFY(splash->parentWidget() == nullptr);
        // The windows were laid out while the splash was up; MainWindow waits hidden.
        QVERIFY(c.functions != nullptr);
        QVERIFY(c.lessons != nullptr);
        // MainWindow stays hidden until the splash closes.
        QVERIFY(!w.isVisible());
        QPointer<SplashWindow> watch = splash;
        // Alt+F4 or a close request of the window manager would leave the program hidden for
        // good: only the splash's own tick ends it.
        QTest::keyClick(splash, Qt::Key_F4, Qt::AltModifier);
        // Escape must not dismiss it either.
        QTest::keyClick(splash, Qt::Key_Escape);
        // A direct close request is refused too.
        QVERIFY(!splash->close());
        QVERIFY(splash->isVisible());
        // The windows already exist, so only the caption holds it open through tick 8.
        for (int tick = 1; tick <= 8; ++tick) {
            splash->OnTick();
            QVERIFY(splash->isVisible());
        }
        // The ninth tick closes it and shows MainWindow.
        splash->OnTick();
        QVERIFY(!splash->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch == nullptr);
        // After the deletion, the window's own pointer to the splash reads null as well.
        QVERIFY(w.Splash() == nullptr);
        QVERIFY(w.isVisible());
    }
};

// Creates the application object and runs each slot, calling init and cleanup around every data
// row.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
