// Which font names the font window offers: the rules on names, and the fonts installed here
// (fontconfig), each of whose listed names really draws in its own face.
#include "ui/settings/ChineseFonts.h"

#include "ui/main/LabelStyle.h"

#include <QFont>
#include <QFontInfo>
#include <QtTest>

#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

using namespace kivola;

namespace {

using Names = std::vector<std::string>;

QStringList ToQ(const Names& names) {
    QStringList list;
    for (const std::string& name : names) {
        list << QString::fromStdString(name);
    }
    return list;
}

Names FromQ(const QStringList& list) {
    Names names;
    for (const QString& name : list) {
        names.push_back(name.toStdString());
    }
    return names;
}

// Every family name of the installed fonts that fontconfig finds under name.
QStringList FamilyNamesOfFontsNamed(const QString& name) {
    QStringList names;
    const QByteArray utf8 = name.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    for (int f = 0; fonts != nullptr && f < fonts->nfont; ++f) {
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(fonts->fonts[f], FC_FAMILY, k, &family) == FcResultMatch;
             ++k) {
            names << QString::fromUtf8(reinterpret_cast<const char*>(family));
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return names;
}

} // namespace

class ChineseFontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void halfWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full-width letters")
            << QStringLiteral("文鼎ＰＬ简中楷") << QStringLiteral("文鼎PL简中楷");
        QTest::newRow("full-width at sign and digits")
            << QStringLiteral("＠宋体１２") << QStringLiteral("@宋体12");
        QTest::newRow("range ends ！ and ～") << QStringLiteral("！～") << QStringLiteral("!~");
        QTest::newRow("ideographic space") << QStringLiteral("　黑体") << QStringLiteral(" 黑体");
        QTest::newRow("Chinese and Latin unchanged")
            << QStringLiteral("楷体_GB2312 Kai") << QStringLiteral("楷体_GB2312 Kai");
    }
    void halfWidth() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(ToHalfWidth(text.toStdString())), expected);
    }

    void invalidUtf8IsKept() {
        const std::string broken = "\xE6\x96"
                                   "A\xFF";
        QCOMPARE(ToHalfWidth(broken), broken);
        QVERIFY(!IsChineseFontName(broken));
        QVERIFY(!IsChineseFontName(""));
    }

    void chineseName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chinese");
        QTest::newRow("宋体") << QStringLiteral("宋体") << true;
        QTest::newRow("楷体_GB2312") << QStringLiteral("楷体_GB2312") << true;
        QTest::newRow("full-width Latin inside") << QStringLiteral("文鼎ＰＬ简中楷") << true;
        QTest::newRow("traditional characters GBK writes") << QStringLiteral("文泉驛正黑") << true;
        QTest::newRow("Latin name") << QStringLiteral("AR PL UKai CN") << false;
        QTest::newRow("vertical variant") << QStringLiteral("@宋体") << false;
        QTest::newRow("full-width at sign") << QStringLiteral("＠宋体") << false;
        QTest::newRow("digit first") << QStringLiteral("1宋体") << false;
        QTest::newRow("full-width Latin first") << QStringLiteral("Ｗ文泉驿") << false;
        QTest::newRow("ideographic space first") << QStringLiteral("　宋体") << false;
        QTest::newRow("Hangul, which GBK cannot write") << QStringLiteral("나눔고딕") << false;
        QTest::newRow("a later character GBK cannot write") << QStringLiteral("宋体😀") << false;
    }
    void chineseName() {
        QFETCH(QString, name);
        QFETCH(bool, chinese);
        QCOMPARE(IsChineseFontName(name.toStdString()), chinese);
    }

    void listKeepsChineseNamesOnceUnconverted() {
        const QStringList enumerated{"AR PL KaitiM GB", "文鼎ＰＬ简中楷", "文鼎ＰＬ简中楷",
                                     "@宋体",           "宋体",           "宋体",
                                     "DejaVu Sans",     "黑体",           "宋体"};
        QCOMPARE(ToQ(ChineseFontNames(FromQ(enumerated))),
                 (QStringList{"文鼎ＰＬ简中楷", "宋体", "黑体"}));
        QVERIFY(ChineseFontNames({}).empty());
        QVERIFY(ChineseFontNames({"DejaVu Sans", "@宋体"}).empty());
    }

    void enumerationDropsImmediateRepeats() {
        const Names names = InstalledFamilyNames();
        QVERIFY(!names.empty());
        for (std::size_t i = 1; i < names.size(); ++i) {
            QVERIFY2(names[i] != names[i - 1], names[i].c_str());
        }
        QVERIFY(ToQ(names).contains(QStringLiteral("AR PL UKai CN")));
    }

    // The Kai and Song faces and the WenQuanYi faces are offered; Latin names are not.
    void installedChineseFonts() {
        const QStringList names = ToQ(InstalledChineseFontNames());
        for (const char* expected : {"文鼎ＰＬ简中楷", "文鼎ＰＬ简报宋", "文泉驿正黑",
                                     "文泉驿等宽正黑", "文泉驿点阵正黑"}) {
            QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
        }
        for (const QString& name : names) {
            QVERIFY2(IsChineseFontName(name.toStdString()), qPrintable(name));
        }
        QVERIFY(!names.contains(QStringLiteral("AR PL UKai CN")));
        QVERIFY(!names.contains(QStringLiteral("DejaVu Sans")));
    }

    // Qt draws each offered name in the font that bears it, not in a fallback.
    void eachNameDrawsInItsOwnFace() {
        const QStringList names = ToQ(InstalledChineseFontNames());
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QFont font(name);
            font.setPixelSize(128);
            const QString drawn = QFontInfo(font).family();
            QVERIFY2(FamilyNamesOfFontsNamed(name).contains(drawn),
                     qPrintable(name + QStringLiteral(" draws in ") + drawn));
        }
        QCOMPARE(QFontInfo(QFont(QStringLiteral("文鼎ＰＬ简中楷"))).family(),
                 QStringLiteral("AR PL KaitiM GB"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("文鼎ＰＬ简报宋"))).family(),
                 QStringLiteral("AR PL SungtiL GB"));
    }
};

QTEST_MAIN(ChineseFontsTest)
#include "ChineseFontsTest.moc"
