// The parents' centre with a family: adding a child leaves the first child's file as it was,
// the chooser and the title follow the child chosen, the switches are that child's and the
// lock the whole family's, and a removal asked twice moves the files aside.
#include "app/Gbk.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "ui/parents/ParentsDialogs.h"
#include "ui/parents/ParentsPages.h"
#include "ui/parents/ParentsWindow.h"

#include "support/TestDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace kivola;
using kivola::test::ReadBytes;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

class ParentsFamilyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDir> m_dir;
    // Replies the asker returns in order, one per question; once the list is empty it answers no.
    QList<bool> m_answers;
    // How many questions the asker was given since init.
    int m_asked = 0;

    // Reads a key from the 家长设置 section of a file in the test folder; the section and key go
    // through G, like the bytes written in init.
    std::string Setting(const std::string& file, const char* key) {
        return IniRead(m_dir->File(file), G("家长设置"), G(key));
    }

private slots:
    void init() {
        // Each test gets a fresh folder holding one child's settings, with the name 小明.
        m_dir = std::make_unique<TestDir>();
        WriteBytes(m_dir->File("USERdat.ini"), G("[用户信息]\r\n用户姓名=小明\r\n"));
        // The shower does nothing, so no message box can block the test.
        SetParentsMessageShower([](QWidget*, QMessageBox::Icon, const QString&, const QString&) {});
        m_asked = 0;
        SetParentsAsker([this](QWidget*, const QString&, const QString&) {
            ++m_asked;
            return m_answers.isEmpty() ? false : m_answers.takeFirst();
        });
    }
    void cleanup() {
        // Restores the default shower and asker, and clears the global SettingsPath, so the next
        // test does not start on a child's file chosen here.
        SetParentsMessageShower({});
        SetParentsAsker({});
        SettingsPath.clear();
        m_dir.reset();
    }

    void aFamilyOfTwoIsMadeChosenAndUndone() {
        ParentsWindow window({m_dir->File("学习记录.db"), m_dir->File("汉字库.db"), m_dir->Path()});
        // With one child the chooser is hidden and the title names no child.
        QVERIFY(!window.ChildChooser()->isVisibleTo(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("快乐识字 · 家长中心"));
        FamilyPage* family = window.FamilyView();
        family->NameEdit()->setText(QStringLiteral("小红"));
        family->ChooseAnimal(1);
        // Adding 小红 leaves the first child's file byte for byte as init wrote it, and brings up
        // the chooser with two entries.
        QVERIFY(family->AddChild());
        QCOMPARE(ReadBytes(m_dir->File("USERdat.ini")), G("[用户信息]\r\n用户姓名=小明\r\n"));
        QVERIFY(window.ChildChooser()->isVisibleTo(&window));
        QCOMPARE(window.ChildChooser()->count(), 2);
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("小明的学习")));

        // A picture of the page 家庭 for a look, in the test's folder of the build.
        window.ShowPage(ParentsWindow::FamilyTab);
        // The pictures go to the working directory; nothing below reads them.
        window.resize(980, 700);
        window.grab().save(QStringLiteral("parents-family.png"));
        window.ShowPage(ParentsWindow::Settings);
        window.grab().save(QStringLiteral("parents-settings.png"));
        // Children are numbered from 1, so 2 is 小红, whose settings live in 孩子2/USERdat.ini.
        window.ChooseChild(2);
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("小红的学习")));
        QCOMPARE(SettingsPath, m_dir->File("孩子2/USERdat.ini"));
        // The switches are the child's; the lock the family's.
        window.SettingsView()->EyeRest()->setChecked(true);
        window.SettingsView()->Lock()->setChecked(true);
        QCOMPARE(Setting("孩子2/USERdat.ini", "护眼提醒"), "YES");
        QCOMPARE(Setting("USERdat.ini", "护眼提醒"), "");
        QCOMPARE(Setting("孩子2/USERdat.ini", "家长锁"), "YES");
        QCOMPARE(Setting("USERdat.ini", "家长锁"), "YES");
        window.SettingsView()->PinEdit()->setText(QStringLiteral("2580"));
        // The PIN is stored in the top file with a "$6$" prefix and never as the digits
        // themselves.
        QVERIFY(window.SettingsView()->SetPin());
        QVERIFY(Setting("USERdat.ini", "家长密码").rfind("$6$", 0) == 0);
        QCOMPARE(Setting("USERdat.ini", "家长密码").find("2580"), std::string::npos);

        // A removal needs two yes.
        family->Children()->setCurrentRow(1);
        // Yes, then no: both questions are asked, and the folder stays.
        m_answers = {true, false};
        QVERIFY(!family->RemoveChild());
        QCOMPARE(m_asked, 2);
        QVERIFY(QDir(QString::fromStdString(m_dir->File("孩子2"))).exists());
        // Two yeses move 孩子2 into 已移除的孩子, under a name ending in "-孩子2"; the rest of that name is
        // not checked.
        m_answers = {true, true};
        QVERIFY(family->RemoveChild());
        QVERIFY(!QDir(QString::fromStdString(m_dir->File("孩子2"))).exists());
        const QStringList removed = QDir(QString::fromStdString(m_dir->File("已移除的孩子")))
                                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(removed.size(), 1);
        QVERIFY(removed.front().endsWith(QStringLiteral("-孩子2")));
        // Back to one child: the chooser is hidden, child 1 is current and SettingsPath is the top
        // file again.
        QVERIFY(!window.ChildChooser()->isVisibleTo(&window));
        QCOMPARE(window.CurrentChild(), 1);
        QCOMPARE(SettingsPath, m_dir->File("USERdat.ini"));
    }
};

QTEST_MAIN(ParentsFamilyTest)
#include "ParentsFamilyTest.moc"
