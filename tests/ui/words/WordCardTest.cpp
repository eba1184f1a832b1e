// The word card on the real board: which word and picture a click brings, where the card
// lies (over no cell), when it comes and goes, the parent's switch, the test, and the word
// book's and pictures' faults. The card's timers are shortened; no test waits seconds.
#include "support/AudioCapture.h"
#include "support/ShownWindow.h"

#include "library/WordBook.h"
#include "speech/SpeechEngine.h"
#include "ui/words/WordCard.h"

#include <QDir>

#include <sys/stat.h>

using namespace kivola;
using namespace kivola::test;

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// The greeting board: 宝宝爱学习 / 爸妈好开心. 爱 and 习 have no line.
const char kWordBook[] = "# the word card's test\n"
                         "学\tbook.svg\t学习\txue2 xi2\txuéxí\t学校\txue2 xiao4\txuéxiào\n"
                         "宝\t\t宝宝\tbao3 bao3\tbǎobǎo\n"
                         "爸\tmissing.svg\t爸爸\tba4 ba5\tbàba\n"
                         "妈\tbroken.svg\t妈妈\tma1 ma5\tmāma\n"
                         "好\tfifo.svg\t你好\tni3 hao3\tnǐhǎo\n"
                         "开\t../outside.svg\t开心\tkai1 xin1\tkāixīn\n"
                         "心\theart.svg\n";

// A tiny picture: a red disc on a 72x72 view, as the picture set draws them.
const char kPicture[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 72 72">)"
                        R"(<circle cx="36" cy="36" r="30" fill="#d22f27" stroke="#000"/></svg>)";

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class WordCardTest : public QObject {
    Q_OBJECT

private:
    World m_world;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SpeechEngine> m_engine;
    std::shared_ptr<Capture> m_capture;

    QString ProgramFile(const char* name) const {
        return m_world.dir->path() + QLatin1Char('/') + QString::fromUtf8(name);
    }

    // The word book and its pictures beside the program.
    void WriteWords() {
        WriteFile(ProgramFile(kWordBookFileName), kWordBook);
        const QString pictures = ProgramFile(kPictureFolderName);
        QVERIFY(QDir().mkpath(pictures));
        WriteFile(pictures + QStringLiteral("/book.svg"), kPicture);
        WriteFile(pictures + QStringLiteral("/heart.svg"), kPicture);
        WriteFile(pictures + QStringLiteral("/broken.svg"), "<svg this is not");
        WriteFile(m_world.dir->path() + QStringLiteral("/outside.svg"), kPicture);
        QCOMPARE(::mkfifo((pictures + QStringLiteral("/fifo.svg")).toLocal8Bit().constData(), 0600),
                 0);
    }

    WordCard* Card() const { return Child<WordCard>(m_window.get(), "词语卡片"); }

    void MakeWindow() {
        m_window = MakeShownWindow(m_world);
        // The card comes at once and stays until the test lets it go.
        Card()->SetPauseMs(1);
        Card()->HideTimer()->setInterval(60000);
    }

    void ClickCell(int tag) { QTest::mouseClick(Controls(*m_window).Cell(tag), Qt::LeftButton); }

    // Clicks the cell and waits for its card.
    bool CardCameFor(int tag) {
        ClickCell(tag);
        return QTest::qWaitFor([this] { return Card()->isVisible(); }, 2000);
    }

private slots:
    void init() {
        m_world.Install();
        WriteWords();
    }

    void cleanup() {
        m_window.reset();
        m_engine.reset();
        m_world.Remove();
    }

    void cardShowsTheCharactersWordAndPicture_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("word");
        QTest::addColumn<std::vector<std::string>>("pinyin");
        QTest::addColumn<bool>("picture");
        using P = std::vector<std::string>;
        QTest::newRow("宝, no picture") << 1 << "宝宝" << P{"bǎo", "bǎo"} << false;
        // Of two words, the first that reads the character as the board shows it.
        QTest::newRow("学 with its picture") << 4 << "学习" << P{"xué", "xí"} << true;
        QTest::newRow("爸, picture missing") << 6 << "爸爸" << P{"bà", "ba"} << false;
        QTest::newRow("妈, picture broken") << 7 << "妈妈" << P{"mā", "ma"} << false;
        QTest::newRow("好, picture a FIFO") << 8 << "你好" << P{"nǐ", "hǎo"} << false;
        QTest::newRow("开, picture outside its folder") << 9 << "开心" << P{"kāi", "xīn"} << false;
        // A picture and no word: the character with the board's pinyin.
        QTest::newRow("心, a picture alone") << 10 << "心" << P{"xīn"} << true;
    }
    void cardShowsTheCharactersWordAndPicture() {
        QFETCH(int, tag);
        QFETCH(QString, word);
        QFETCH(std::vector<std::string>, pinyin);
        QFETCH(bool, picture);
        MakeWindow();
        Controls controls(*m_window);
        ClickCell(tag);
        // The syllable first: the card waits.
        QVERIFY(Card()->Coming());
        QVERIFY(!Card()->isVisible());
        QTRY_VERIFY(Card()->isVisible());
        QCOMPARE(QString::fromStdString(Card()->ShownWord().text), word);
        QCOMPARE(Card()->PinyinPieces(), pinyin);
        QCOMPARE(Card()->HasPicture(), picture);

        // It covers no cell and none of the main buttons: it lies above the blackboard, on
        // the canvas, on top of what is there.
        const QRect card = Card()->geometry();
        QCOMPARE(Card()->parentWidget(), controls.主窗口底板);
        QVERIFY(QRect(0, 0, 800, 600).contains(card));
        const QRect blackboard(controls.黑板->mapTo(controls.主窗口底板, QPoint()),
                               controls.黑板->size());
        QVERIFY2(card.bottom() < blackboard.top(), qPrintable(QString::number(card.bottom())));
        for (int t : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1001, 1005, 1006, 1010}) {
            const ClickLabel* cell = controls.Cell(t);
            QVERIFY(
                !card.intersects(QRect(cell->mapTo(controls.主窗口底板, QPoint()), cell->size())));
        }
        for (const PictureButton* button : {controls.按钮帮助, controls.按钮关于}) {
            QVERIFY(!card.intersects(button->geometry()));
        }
        QCOMPARE(controls.主窗口底板->childAt(card.center()), Card());
        // Above the clicked column, as far as the room allows.
        const int column = controls.Cell(tag)->mapTo(controls.主窗口底板, QPoint()).x() + 60;
        QVERIFY(std::abs(card.center().x() - column) <= 2 ||
                card.left() == WordCard::kArea.left() || card.right() == WordCard::kArea.right());
    }

    // The clicked character stands in its own colour on the card.
    void clickedCharacterIsColouredOnTheCard() {
        MakeWindow();
        QVERIFY(CardCameFor(4));
        const QImage image = Card()->grab().toImage();
        int reddish = 0, brown = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                reddish += c.red() > 200 && c.green() < 110 && c.blue() < 70 ? 1 : 0;
                brown += c.red() < 110 && c.green() < 80 && c.blue() < 50 ? 1 : 0;
            }
        }
        // 学 in red-orange beside 习 in brown ink (and the picture's red disc).
        QVERIFY2(reddish > 300 && brown > 300,
                 qPrintable(QStringLiteral("%1 red, %2 brown").arg(reddish).arg(brown)));
    }

    void noCard_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("book"); // written over the fixture's; "FIFO": a FIFO
        QTest::newRow("爱 has no word") << 3 << QString() << QString();
        QTest::newRow("the parent's switch off")
            << 4 << QStringLiteral("[家长设置]\n点字时显示词语=NO\n") << QString();
        QTest::newRow("no word book") << 4 << QString() << QStringLiteral("none");
        QTest::newRow("a word book of comments") << 4 << QString() << QStringLiteral("# 学\n\n");
        QTest::newRow("the word book a FIFO") << 4 << QString() << QStringLiteral("FIFO");
    }
    void noCard() {
        QFETCH(int, tag);
        QFETCH(QString, settings);
        QFETCH(QString, book);
        if (!settings.isEmpty()) {
            WriteSettingsFile(m_world.dir->path(), settings);
        }
        const QString path = ProgramFile(kWordBookFileName);
        if (!book.isEmpty()) {
            QFile::remove(path);
        }
        if (book == QStringLiteral("FIFO")) {
            QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        } else if (book != QStringLiteral("none") && !book.isEmpty()) {
            WriteFile(path, book.toUtf8());
        }
        MakeWindow();
        ClickCell(tag);
        QVERIFY(!Card()->Coming());
        QTest::qWait(30);
        QVERIFY(!Card()->isVisible());
        // The click itself went on as always.
        QVERIFY(m_window->isVisible());
    }

    // The card goes after its time, at the next click anywhere but on itself, and when the
    // next character brings its own.
    void cardGoes() {
        MakeWindow();
        Controls controls(*m_window);
        Card()->HideTimer()->setInterval(50);
        QVERIFY(CardCameFor(1));
        QTRY_VERIFY(!Card()->isVisible());

        Card()->HideTimer()->setInterval(60000);
        QVERIFY(CardCameFor(1));
        QTest::mouseClick(Card(), Qt::LeftButton);
        QVERIFY(Card()->isVisible());
        QTest::mouseClick(controls.主窗口底板, Qt::LeftButton, {}, QPoint(400, 530));
        QVERIFY(!Card()->isVisible());

        QVERIFY(CardCameFor(1));
        ClickCell(4);
        QVERIFY(!Card()->isVisible());
        QTRY_VERIFY(Card()->isVisible());
        QCOMPARE(Card()->ShownWord().text, std::string("学习"));

        // A click on another character before the card came: only the second one's comes.
        Card()->SetPauseMs(200);
        ClickCell(1);
        QVERIFY(!Card()->isVisible());
        ClickCell(7);
        QTRY_VERIFY(Card()->isVisible());
        QCOMPARE(Card()->ShownWord().text, std::string("妈妈"));
    }

    // In a test the clicks are the test's: no card comes, and one on the board goes.
    void noCardDuringATest() {
        MakeWindow();
        Controls controls(*m_window);
        QVERIFY(CardCameFor(4));
        m_window->RunMainCommand(993);
        QVERIFY(!Card()->isVisible());
        emit controls.黑板->CharacterClicked(controls.Cell(4));
        QVERIFY(!Card()->Coming());
        // One coming when the test starts does not come.
        m_window->RunMainCommand(995);
        Card()->SetPauseMs(200);
        ClickCell(1);
        QVERIFY(Card()->Coming());
        m_window->RunMainCommand(993);
        QVERIFY(!Card()->Coming());
        QTest::qWait(300);
        QVERIFY(!Card()->isVisible());
        // Back to learning, the cards come again.
        m_window->RunMainCommand(995);
        Card()->SetPauseMs(1);
        QVERIFY(CardCameFor(4));
    }

    // The card reads its word when it comes, once the syllable before it has been heard: after
    // the recording, on a fresh stream (Stop first); after espeak-ng's syllable, whose length
    // is not known, queued behind it. A touch reads the word again from its start.
    void cardReadsItsWord_data() {
        QTest::addColumn<bool>("recorded");
        QTest::newRow("the recorded voice") << true;
        QTest::newRow("espeak-ng") << false;
    }
    void cardReadsItsWord() {
        QFETCH(bool, recorded);
        m_capture = std::make_shared<Capture>();
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<CaptureOutput>(m_capture), "",
                                                  recorded ? KIVOLA_VOICE_PACK : "none.pack");
        m_engine->Create();
        m_world.services.speech = m_engine.get();
        MakeWindow();
        const int discards = m_capture->Discards();
        ClickCell(4);
        QCOMPARE(m_capture->Discards(), discards + 1);
        QVERIFY(m_engine->WaitUntilIdle(10000));
        const Pcm syllable = m_capture->Last();
        QTRY_VERIFY(Card()->isVisible());
        QVERIFY(m_engine->WaitUntilIdle(10000));
        QCOMPARE(m_capture->Discards(), discards + (recorded ? 2 : 1));
        // The syllable whole, then the word: on a stream of its own, or behind it.
        const std::vector<Pcm> pieces = m_capture->pieces; // the engine is idle
        const Pcm& last = pieces.back();
        if (recorded) {
            QCOMPARE(pieces[pieces.size() - 2], syllable);
        } else {
            QVERIFY(last.size() > syllable.size());
            QVERIFY(std::equal(syllable.begin(), syllable.end(), last.begin()));
        }
        const Pcm first = m_capture->Last();

        QTest::mouseClick(Card(), Qt::LeftButton);
        QCOMPARE(m_capture->Discards(), discards + (recorded ? 3 : 2));
        QVERIFY(m_engine->WaitUntilIdle(10000));
        const Pcm again = m_capture->Last();
        QVERIFY(CountLoud(again) > 1000);
        // The word alone, as it was read when the card came.
        if (recorded) {
            QCOMPARE(again, first);
        } else {
            QVERIFY(CountLoud(again) < CountLoud(first));
        }
    }
};

QTEST_MAIN(WordCardTest)
#include "WordCardTest.moc"
