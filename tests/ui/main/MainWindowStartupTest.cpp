// MainWindow at start-up: the creation sequence, the voice check, the cells, the stored
// settings applied, a stored lesson that is malformed, and the colour preview.
#include "MainWindowFixture.h"

#include "speech/AudioOutput.h"
#include "speech/StandardVoice.h"
#include "ui/main/Timers.h"
#include "ui/main/VoiceSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

using namespace kivola;
using namespace kivola::test;

namespace {

// Discards every sample, so a real speech engine can be created and queried without any sound.
class SilentOutput : public AudioOutput {
public:
    void Write(const std::int16_t*, std::size_t, int) override {}
    void Discard() override {}
};

// The greeting lesson used when no settings exist. Character i goes to cell i, and its pinyin goes
// to cell 1000 + i.
const QStringList kGreetingCharacters = {"宝", "宝", "爱", "学", "习",
                                         "爸", "妈", "好", "开", "心"};
const QStringList kGreetingPinyin = {"bǎo", "bǎo", "ài",  "xué", "xí",
                                     "bà",  "mā",  "hǎo", "kāi", "xīn"};

} // namespace

class MainWindowStartupTest : public MainWindowFixture {
    Q_OBJECT

private slots:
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
            // Cells 2001 to 2010 are the cards. At start-up they are hidden and hold no text.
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
        // The clock timer runs every 500 ms, while the time-limit timer reads a period of 0.
        QCOMPARE(TimerPeriod(c.时钟时间), 500);
        QCOMPARE(TimerPeriod(c.测试计时时钟), 0);
        QCOMPARE(c.标签时间->text(), QStringLiteral("09 05 05"));
        // CurrentLesson is held in GBK and is converted for the comparison. It holds the ten
        // characters, then *^*, then each syllable followed by &*&, the last one included.
        QCOMPARE(QString::fromStdString(gbk::ToUtf8(CurrentLesson)),
                 QStringLiteral("宝宝爱学习爸妈好开心*^*bǎo&*&bǎo&*&ài&*&xué&*&xí&*&bà&*&mā&*&"
                                "hǎo&*&kāi&*&xīn&*&"));
        // Nothing is written at start-up.
        QVERIFY(!QFile::exists(m_world.dir->filePath(QStringLiteral("USERdat.ini"))));
        // The characters are drawn in a Kai face, the pinyin in a Song face.
        QCOMPARE(c.Cell(1)->font().pixelSize(), 96);
        QCOMPARE(c.Cell(1001)->font().pixelSize(), 29);
        // QFontInfo reports the family actually resolved, so these checks need those fonts to be
        // installed.
        QCOMPARE(QFontInfo(c.Cell(7)->font()).family(), QStringLiteral("AR PL UKai CN"));
        QCOMPARE(QFontInfo(c.Cell(1007)->font()).family(), QStringLiteral("AR PL UMing CN"));
        QCOMPARE(c.Cell(3)->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    }

    void voiceCheck_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    // answerYes sets what the recording question returns, and asked counts the questions. A Yes
    // opens the installer file from the program directory. A No opens nothing.
    void voiceCheck() {
        QFETCH(bool, yes);
        m_world.answerYes = yes;
        MakeWindow();
        QCOMPARE(m_world.asked, 1);
        if (yes) {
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

    void voiceQuestionBox() {
        // The real question box in place of the recording one, answered No.
        m_world.services.askInstallVoice = MakeProgramServices(nullptr).askInstallVoice;
        bool seen = false;
        // The zero timer fires inside the modal box's event loop. If no modal box is active it
        // returns, seen stays false and the test fails. Clicking No closes the box so that
        // MakeWindow can finish.
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            seen =
                box->windowTitle() == QStringLiteral("系统提示") &&
                box->icon() == QMessageBox::Warning &&
                box->text() == QStringLiteral("您的系统中没有安装中文语音库，您将无法使用　　\r\n"
                                              "部分功能。现在将安装中文语音库，您也可以手\r\n"
                                              "动安装。\r\n\r\n"
                                              "自动安装请按“是”，否则请按“否”") &&
                box->button(QMessageBox::Yes)->text() == QStringLiteral("是(&Y)") &&
                box->button(QMessageBox::No)->text() == QStringLiteral("否(&N)");
            box->button(QMessageBox::No)->click();
        });
        MakeWindow();
        QVERIFY(seen);
        QVERIFY(m_world.opened.isEmpty());
        QCOMPARE(Controls(*m_window).Cell(1)->text(), QStringLiteral("宝"));
    }

    void hasVoiceWithEspeakVoices() {
        // A real engine over silent output is used, so voice names come from the installed voices.
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<SilentOutput>());
        m_engine->Create();
        m_world.services.speech = m_engine.get();
        const SpeechEngine* engine = m_engine.get();
        const std::vector<std::string> voices = m_engine->ListVoices();
        QVERIFY(!voices.empty());
        // HasVoice needs the name byte for byte as listed, so a trailing space or a UTF-8 form of
        // a GBK name does not match.
        QVERIFY(HasVoice(engine, voices.front()));
        // Names are compared as the engine lists them, in GBK: the same name in UTF-8 is
        // another name.
        QVERIFY(!HasVoice(engine, gbk::ToUtf8(voices.front())));
        QVERIFY(!HasVoice(engine, voices.front() + " "));
        QVERIFY(!HasVoice(engine, "Chinese Voice of another platform"));
        // The installer is offered exactly when the engine lacks the standard Chinese voice.
        const bool standard = HasVoice(engine, G(kStandardChineseVoice));
        MakeWindow();
        QCOMPARE(m_world.asked, standard ? 0 : 1);
    }

    // Each row gives the settings file text, the three expected colours, the title, the greeting,
    // the font family, and whether the cells align to the bottom.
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
        // In these integers red is the low byte. 32768 is 0x008000, which gives (0, 128, 0); 65535
        // gives (255, 255, 0); and 16711935 gives (255, 0, 255).
        const QString colours = QStringLiteral("[自定义颜色]\n黑板颜色=32768\n文字颜色=65535\n"
                                               "拼音颜色=16711935\n");
        QTest::newRow("name") << QStringLiteral("[用户信息]\n用户姓名=小明\n") << black << grey
                              << olive << QStringLiteral("小明快乐识字")
                              << QStringLiteral("亲爱的小明，我们来学习啦！") << kai << false;
        QTest::newRow("stored colours")
            << colours + QStringLiteral("使用系统色=NO\n") << QColor(0, 128, 0)
            << QColor(255, 255, 0) << QColor(255, 0, 255) << babyTitle << babyGreeting << kai
            << false;
        // Only the upper-case value NO turns on the stored colours; a lower-case no keeps the
        // system colours.
        QTest::newRow("no in lower case")
            << colours + QStringLiteral("使用系统色=no\n") << black << grey << olive << babyTitle
            << babyGreeting << kai << false;
        // When any one of the three colours is missing or empty, all three fall back to black,
        // grey and olive.
        QTest::newRow("one colour missing")
            << QStringLiteral("[自定义颜色]\n使用系统色=NO\n黑板颜色=32768\n文字颜色=65535\n")
            << black << grey << olive << babyTitle << babyGreeting << kai << false;
        QTest::newRow("one colour empty")
            << QStringLiteral("[自定义颜色]\n使用系统色=NO\n黑板颜色=32768\n文字颜色=\n"
                              "拼音颜色=255\n")
            << black << grey << olive << babyTitle << babyGreeting << kai << false;
        // Unlike a missing value, only the bad board value falls back here, to black. 255.9 reads
        // as 255, which is red, and 16777215 reads as white.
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
        // A value above 0xFFFFFF (16777215), like one below 0, makes all three fall back.
        QTest::newRow("colour above the range")
            << QStringLiteral("[自定义颜色]\n使用系统色=NO\n黑板颜色=99999999999\n"
                              "文字颜色=65535\n拼音颜色=255\n")
            << black << grey << olive << babyTitle << babyGreeting << kai << false;
        // Only the 文鼎习字体 face brings bottom alignment; every other face keeps the text centred
        // vertically.
        QTest::newRow("wending font")
            << QStringLiteral("[系统字体]\n显示字体=文鼎习字体\n") << black << grey << olive
            << babyTitle << babyGreeting << QStringLiteral("文鼎习字体") << true;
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
        // The file is written before MakeWindow so that start-up reads it.
        WriteSettingsFile(m_world.dir->path(), file);
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);

        QCOMPARE(c.标题标签->text(), title);
        QCOMPARE(c.课程标签->text(), greeting);

        QCOMPARE(c.黑板->BackgroundColour(), board);
        QCOMPARE(c.画板背景->BackgroundColour(), board);
        QCOMPARE(BackOf(c.课程标签), board);
        QCOMPARE(BackOf(c.标签时间), board);
        QCOMPARE(TextOf(c.课程标签), pinyin);
        QCOMPARE(TextOf(c.标签时间), characters);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(TextOf(c.Cell(i)), characters);
            QCOMPARE(BackOf(c.Cell(i)), board);
            QCOMPARE(TextOf(c.Cell(1000 + i)), pinyin);
            QCOMPARE(BackOf(c.Cell(1000 + i)), board);
            // The cards take the character colour as their background and stay hidden.
            QCOMPARE(BackOf(c.Cell(2000 + i)), characters);
            QVERIFY(c.Cell(2000 + i)->isHidden());
        }

        const Qt::Alignment expected =
            Qt::AlignHCenter | (bottom ? Qt::AlignBottom : Qt::AlignVCenter);
        for (QLabel* label :
             {static_cast<QLabel*>(c.Cell(1)), static_cast<QLabel*>(c.Cell(10)), c.找字目标}) {
            QCOMPARE(label->font().family(), face);
            QCOMPARE(label->alignment(), expected);
        }
        // Sizes stay as designed; the pinyin keeps its own face.
        QCOMPARE(c.Cell(10)->font().pixelSize(), 96);
        QCOMPARE(c.找字目标->font().pixelSize(), 64);
        QCOMPARE(c.Cell(1010)->font().family(), QStringLiteral("宋体"));
        // The stored settings are only read.
        QFile stored(m_world.dir->filePath(QStringLiteral("USERdat.ini")));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // The file is expected back byte for byte, with CRLF line ends and in GBK, which shows
        // that start-up never rewrote it.
        QString expectedText = file;
        expectedText.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QCOMPARE(stored.readAll(),
                 QByteArray::fromStdString(gbk::FromUtf8(expectedText.toStdString())));
    }

    // Text from the settings file is shown as it is written, never read as markup.
    void markupInTheNameShowsAsText_data() {
        QTest::addColumn<QString>("name");
        // Each row holds markup that a rich-text label would render instead of showing it.
        QTest::newRow("picture") << QStringLiteral("<img src=\"/dev/zero\">明");
        QTest::newRow("font") << QStringLiteral("<font color=red size=7>小明</font>");
    }
    void markupInTheNameShowsAsText() {
        QFETCH(QString, name);
        WriteSettingsFile(m_world.dir->path(), QStringLiteral("[用户信息]\n用户姓名=") + name);
        MakeWindow();
        Controls c(*m_window);
        QCOMPARE(c.标题标签->text(), name + QStringLiteral("快乐识字"));
        QCOMPARE(c.课程标签->text(), QStringLiteral("亲爱的%1，我们来学习啦！").arg(name));
        // Laid out as plain text, the label is as wide as all of its characters.
        for (QLabel* label : {c.标题标签, c.课程标签}) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            // As plain text the size hint spans every character, tags included, so it is at least
            // the advance width of the whole text.
            QVERIFY(label->sizeHint().width() >=
                    label->fontMetrics().horizontalAdvance(label->text()));
        }
        for (int tag : {1, 10, 1001, 1010, 2001}) {
            QCOMPARE(c.Cell(tag)->textFormat(), Qt::PlainText);
        }
        QCOMPARE(c.找字目标->textFormat(), Qt::PlainText);
    }

    // A name whose last byte begins a character that never comes leaves the texts joined to
    // it whole.
    void nameEndingInALeadByte() {
        QFile file(m_world.dir->filePath(QStringLiteral("USERdat.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // G turns the UTF-8 text into GBK. The lone byte 0xC0 after 小 starts a character that the
        // CR LF never finishes.
        file.write(QByteArray::fromStdString(G("[用户信息]\r\n用户姓名=小")) + "\xC0\r\n");
        file.close();
        MakeWindow();
        Controls c(*m_window);
        // QVERIFY2 prints the actual title if the check fails.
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
        // The cells form two rows of five, 140 px apart across and 170 px apart down, with the
        // pinyin 30 px above its character. For example, cell 7 is at (165, 215) with its pinyin
        // at (165, 185).
        const QPoint places[][2] = {{{25, 45}, {25, 15}},     {{165, 45}, {165, 15}},
                                    {{305, 45}, {305, 15}},   {{445, 45}, {445, 15}},
                                    {{585, 45}, {585, 15}},   {{25, 215}, {25, 185}},
                                    {{165, 215}, {165, 185}}, {{305, 215}, {305, 185}},
                                    {{445, 215}, {445, 185}}, {{585, 215}, {585, 185}}};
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
        QVERIFY(ch && p && card);
        QCOMPARE(ch->parentWidget(), static_cast<QWidget*>(c.黑板));
        QCOMPARE(ch->geometry(), QRect(character, QSize(120, 120)));
        QCOMPARE(p->geometry(), QRect(pinyin, QSize(120, 30)));
        // The card covers exactly the rectangle of its character, 120 by 120; the pinyin is 120 by
        // 30.
        QCOMPARE(card->geometry(), QRect(character, QSize(120, 120)));
        QVERIFY(c.黑板->rect().contains(ch->geometry()));
        // The card is drawn above its character.
        const QList<QObject*> order = c.黑板->children();
        QVERIFY(order.indexOf(card) > order.indexOf(ch));
        QCOMPARE(ch->font().pixelSize(), 96);
        QCOMPARE(ch->cursor().shape(), c.学习文字->cursor().shape());
        // Exactly one cell of each group carries the tag.
        int carriers = 0;
        // Counts the board's children whose tag, as a string, equals i, 1000 + i or 2000 + i. A
        // duplicate or a missing tag changes the count from 3.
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
        const QStringList third = {"爷", "奶", "爸", "妈", "儿", "女", "叔", "伯", "姑", "姨"};
        // Rows with fewer than ten syllables leave the rest of the pinyin empty. A missing final
        // separator still gives the tenth syllable. Syllables beyond ten are dropped. Text with no
        // *^* fills only the characters it has and leaves all the pinyin empty.
        QTest::newRow("two syllables")
            << QStringLiteral("爷奶爸妈儿女叔伯姑姨*^*yé&*&nǎi&*&") << third
            << QStringList{"yé", "nǎi", "", "", "", "", "", "", "", ""};
        QTest::newRow("no final separator")
            << QStringLiteral("爷奶爸妈儿女叔伯姑姨*^*yé&*&nǎi&*&bà&*&mā&*&ér&*&nǚ&*&shū&*&bó&*&"
                              "ɡū&*&yí")
            << third << QStringList{"yé", "nǎi", "bà", "mā", "ér", "nǚ", "shū", "bó", "ɡū", "yí"};
        QTest::newRow("twelve syllables")
            << QStringLiteral("爷奶爸妈儿女叔伯姑姨*^*a&*&b&*&c&*&d&*&e&*&f&*&h&*&i&*&j&*&k&*&l&*&"
                              "m&*&")
            << third << QStringList{"a", "b", "c", "d", "e", "f", "h", "i", "j", "k"};
        QTest::newRow("too short")
            << QStringLiteral("爷奶爸") << QStringList{"爷", "奶", "爸", "", "", "", "", "", "", ""}
            << QStringList{"", "", "", "", "", "", "", "", "", ""};
    }
    void malformedStoredLesson() {
        QFETCH(QString, stored);
        QFETCH(QStringList, characters);
        QFETCH(QStringList, pinyin);
        // The lesson is stored under 第三课 in 学习数据, which LoadLesson(3) reads, and it also sets the
        // lesson caption.
        WriteSettingsFile(m_world.dir->path(),
                          QStringLiteral("[学习数据]\n第三课=") + stored + "\n");
        MakeWindow();
        MainWindow& w = *m_window;
        Controls c(w);
        // A test was running: the cards show, the pinyin is hidden, the controls are off.
        c.黑板->SetCellGroup(2000, Qt::white, Qt::white, true);
        c.黑板->SetCellGroup(1000, Qt::white, Qt::black, false);
        c.Cell(4)->setPalette(QPalette(Qt::red));
        w.SetPinyinShown(false);
        c.按钮测试->setEnabled(false);
        c.按钮显隐拼音->setEnabled(false);
        c.测试计时组合框->setEnabled(false);
        c.找字目标->setText(QStringLiteral("爸"));
        c.functions->SetSettingsButtonsDisabled(true);
        c.测试计时时钟->start(1000);

        w.LoadLesson(3);
        QCOMPARE(c.课程标签->text(), QStringLiteral("第三课"));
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
        // After the return the bar's maximum reads 0, unlike the 100 it has at start-up.
        QCOMPARE(c.测试计时进度->maximum(), 0);
        // Buttons 1 to 6 of the functions window come back on, undoing SetSettingsButtonsDisabled.
        for (int tag = 1; tag <= 6; ++tag) {
            QVERIFY(c.functions->Button(tag)->isEnabled());
        }

        // ShowLesson alone writes the same captions and clears a red mark.
        c.Cell(2)->setPalette(QPalette(Qt::red));
        // ShowLesson rewrites the cells from the lesson already loaded, without reading the file
        // again.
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
        // The window is used through its ColourPreview interface, the one the colour window calls.
        ColourPreview& preview = w;
        const QColor black(0, 0, 0), navy(0, 0, 128), yellow(255, 255, 0), white(255, 255, 255);
        c.黑板->SetCellGroup(1000, QColor(128, 128, 0), black, false);

        preview.PreviewBlackboard(navy);
        QCOMPARE(preview.BlackboardColour(), navy);
        QCOMPARE(c.画板背景->BackgroundColour(), navy);
        QCOMPARE(BackOf(c.课程标签), navy);
        QCOMPARE(BackOf(c.标签时间), navy);
        // The cells take the new background with their own colour.
        QCOMPARE(BackOf(c.Cell(1)), black);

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
            // The pinyin cells are expected visible after the previews, even though SetCellGroup
            // above passed false for that group.
            QVERIFY(!c.Cell(1000 + i)->isHidden());
            QVERIFY(c.Cell(2000 + i)->isHidden());
        }
        // Nothing is written; applying the stored colours undoes the preview.
        QVERIFY(!QFile::exists(m_world.dir->filePath(QStringLiteral("USERdat.ini"))));
        // ApplyColours(true) returns to the stored colours. With no settings file these are the
        // defaults: black, grey and olive.
        w.ApplyColours(true);
        QCOMPARE(preview.BlackboardColour(), black);
        QCOMPARE(preview.CharacterColour(), QColor(192, 192, 192));
        QCOMPARE(preview.PinyinColour(), QColor(128, 128, 0));
        QCOMPARE(TextOf(c.标签时间), QColor(192, 192, 192));
        QCOMPARE(BackOf(c.课程标签), black);
    }
};

QTEST_MAIN(MainWindowStartupTest)
#include "MainWindowStartupTest.moc"
