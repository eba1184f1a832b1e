// What the board shows once a window of the function panel has closed: the saved name at
// once, the stored colours back after an abandoned preview, the font unchanged after a
// discarded choice, the stored rate back after a cancelled try-out, and the chosen lesson
// reloaded after the editor. Each window is opened by its ball and left as a parent would.
#include "support/AudioCapture.h"
#include "support/ShownWindow.h"

#include "speech/SpeechEngine.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

#include <memory>

using namespace kivola;
using namespace kivola::test;

class FunctionWindowsTest : public QObject {
    Q_OBJECT

private:
    World m_world;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SpeechEngine> m_engine;
    std::shared_ptr<Capture> m_capture;

    MainWindow& MakeShownWindow() {
        m_window = test::MakeShownWindow(m_world);
        return *m_window;
    }

    // Clicks function ball tag; inside runs in the window it opened, while it is modal, and
    // must close it. Returns whether a window was there.
    bool UseFunctionWindow(int tag, const std::function<void(QWidget*)>& inside) {
        Controls c(*m_window);
        PictureButton* ball = c.functions->Button(tag);
        if (ball == nullptr) {
            return false;
        }
        bool opened = false;
        QTimer::singleShot(0, [&] {
            QWidget* window = QApplication::activeModalWidget();
            opened = window != nullptr;
            if (window != nullptr) {
                inside(window);
            }
        });
        QTest::mouseClick(ball, Qt::LeftButton);
        return opened && QApplication::activeModalWidget() == nullptr;
    }

    static void Click(QWidget* window, const char* button) {
        auto* found = window->findChild<QAbstractButton*>(QString::fromUtf8(button));
        if (found == nullptr) {
            qFatal("no button named %s", button);
        }
        QTest::mouseClick(found, Qt::LeftButton);
    }

    QByteArray StoredBytes() const {
        QFile file(m_world.dir->filePath(QStringLiteral("USERdat.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What a click on the first character cell reads aloud.
    Pcm ClickCharacter() {
        QTest::mouseClick(Controls(*m_window).Cell(1), Qt::LeftButton);
        if (!m_engine->WaitUntilIdle(10000)) {
            return {};
        }
        return m_capture->Last();
    }

private slots:
    void init() {
        m_world.Install();
        QVERIFY(m_world.dir->isValid());
    }

    void cleanup() {
        m_window.reset();
        m_engine.reset();
        m_world.Remove();
    }

    // A new name shows in the title at once; the greeting keeps the name it was made with.
    void acceptedNameShowsInTheTitle() {
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        QCOMPARE(c.标题标签->text(), QStringLiteral("宝宝快乐识字"));
        QVERIFY(UseFunctionWindow(1, [](QWidget* window) {
            window->findChild<QLineEdit*>(QStringLiteral("编辑框用户名"))
                ->setText(QStringLiteral("小红"));
            Click(window, "按钮确定用户名");
        }));
        QCOMPARE(c.标题标签->text(), QStringLiteral("小红快乐识字"));
        QCOMPARE(c.课程标签->text(), QStringLiteral("亲爱的宝宝，我们来学习啦！"));
        QVERIFY(StoredBytes().contains(QByteArray::fromStdString(G("用户姓名=小红\r\n"))));
    }

    // Leaving the colour window after a preview puts the file's colours back, with the
    // pinyin shown again even when the switch had hidden it.
    void abandonedColourPreview_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QColor>("board");
        QTest::addColumn<QColor>("characters");
        QTest::addColumn<QColor>("pinyin");
        const QString colours = QStringLiteral("[自定义颜色]\n黑板颜色=32768\n文字颜色=65535\n"
                                               "拼音颜色=16711935\n");
        QTest::newRow("stored colours chosen")
            << colours + QStringLiteral("使用系统色=NO\n") << QColor(0, 128, 0)
            << QColor(255, 255, 0) << QColor(255, 0, 255);
        QTest::newRow("system colours chosen")
            << colours + QStringLiteral("使用系统色=YES\n") << QColor(0, 0, 0)
            << QColor(192, 192, 192) << QColor(128, 128, 0);
        // The window's way back reads a missing choice as the system colours.
        QTest::newRow("no choice stored")
            << colours << QColor(0, 0, 0) << QColor(192, 192, 192) << QColor(128, 128, 0);
    }
    void abandonedColourPreview() {
        QFETCH(QString, file);
        QFETCH(QColor, board);
        QFETCH(QColor, characters);
        QFETCH(QColor, pinyin);
        WriteSettingsFile(m_world.dir->path(), file);
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        QTest::mouseClick(c.按钮显隐拼音, Qt::LeftButton);
        QVERIFY(c.Cell(1001)->isHidden());
        const QByteArray before = StoredBytes();

        QVERIFY(UseFunctionWindow(4, [&w](QWidget* window) {
            ColourPreview& preview = w;
            preview.PreviewBlackboard(QColor(0, 0, 128));
            preview.PreviewCharacters(QColor(255, 255, 255));
            preview.PreviewPinyin(QColor(255, 0, 0));
            Click(window, "退出颜色设置");
        }));
        QCOMPARE(c.黑板->BackgroundColour(), board);
        QCOMPARE(c.画板背景->BackgroundColour(), board);
        QCOMPARE(TextOf(c.标签时间), characters);
        QCOMPARE(TextOf(c.课程标签), pinyin);
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(TextOf(c.Cell(i)), characters);
            QCOMPARE(TextOf(c.Cell(1000 + i)), pinyin);
            QVERIFY(!c.Cell(1000 + i)->isHidden());
        }
        QCOMPARE(StoredBytes(), before);
    }

    // A face chosen in the font window and then discarded leaves the board as it was.
    void discardedFontLeavesTheBoard() {
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        const QFont face = c.Cell(1)->font();
        bool chose = false;
        QVERIFY(UseFunctionWindow(3, [&chose](QWidget* window) {
            auto* list = window->findChild<QListWidget*>(QStringLiteral("字体选择列表框"));
            if (list != nullptr && list->count() > 0) {
                list->setCurrentRow(list->count() - 1);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualItemRect(list->currentItem()).center());
                chose = true;
            }
            Click(window, "按钮放弃设置");
        }));
        QVERIFY(chose);
        QCOMPARE(c.Cell(1)->font().family(), face.family());
        QCOMPARE(c.找字目标->font().family(), face.family());
        QVERIFY(!QFile::exists(m_world.dir->filePath(QStringLiteral("USERdat.ini"))));
    }

    // A rate tried out and cancelled is gone: the next character is read at the stored rate.
    void cancelledSpeechReadsAtTheStoredRate() {
        WriteSettingsFile(m_world.dir->path(), QStringLiteral("[语音设置]\n朗读语速=-2\n"));
        m_capture = std::make_shared<Capture>();
        m_engine = std::make_unique<SpeechEngine>(std::make_unique<CaptureOutput>(m_capture));
        m_engine->Create();
        m_world.services.speech = m_engine.get();
        MakeShownWindow();
        const Pcm stored = ClickCharacter();
        QVERIFY(!stored.empty());

        QVERIFY(UseFunctionWindow(2, [](QWidget* window) {
            window->findChild<QSlider*>(QStringLiteral("滑块条语速"))->setValue(0); // rate -10
            Click(window, "按钮取消");
        }));
        const Pcm again = ClickCharacter();
        QVERIFY2(Similar(again, stored), Describe(again, stored).c_str());
    }

    // After the editor the chosen lesson is read again from the file; with none chosen the
    // greeting stays.
    void editorReloadsTheChosenLesson_data() {
        QTest::addColumn<int>("chosen"); // 0: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("characters");
        QTest::newRow("lesson 3 retyped")
            << 3 << QStringLiteral("第三课") << QStringLiteral("天地人你我他上中下日");
        QTest::newRow("no lesson chosen") << 0 << QStringLiteral("亲爱的宝宝，我们来学习啦！")
                                          << QStringLiteral("宝宝爱学习爸妈好开心");
    }
    void editorReloadsTheChosenLesson() {
        QFETCH(int, chosen);
        QFETCH(QString, title);
        QFETCH(QString, characters);
        MainWindow& w = MakeShownWindow();
        Controls c(w);
        if (chosen != 0) {
            w.MouseTrigger(795);
            auto* slide = Child<QTimer>(c.lessons, "时钟显示课程面板");
            for (int tick = 0; tick < 100 && slide->isActive(); ++tick) {
                c.lessons->OnShowTick();
            }
            QTest::mouseClick(c.lessons->Button(chosen), Qt::LeftButton);
            QCOMPARE(c.lessons->FindChosenLesson(), chosen);
        }
        const QString dir = m_world.dir->path();
        QVERIFY(UseFunctionWindow(5, [&dir](QWidget* window) {
            // What a save in the editor leaves in the file.
            WriteSettingsFile(
                dir, QStringLiteral("[学习数据]\n第三课=天地人你我他上中下日*^*tiān&*&dì&*&"
                                    "rén&*&nǐ&*&wǒ&*&tā&*&shànɡ&*&zhōnɡ&*&xià&*&rì&*&\n"));
            Click(window, "按钮退出");
        }));
        QCOMPARE(c.课程标签->text(), title);
        QCOMPARE(c.Captions(1).join(QString()), characters);
        QCOMPARE(c.Cell(1010)->text(), chosen != 0 ? QStringLiteral("rì") : QStringLiteral("xīn"));
    }
};

QTEST_MAIN(FunctionWindowsTest)
#include "FunctionWindowsTest.moc"
