// Which font names the font window offers: the rules on names, and the fonts installed here
// (fontconfig), each of whose listed names really draws in its own face.
#include "ui/settings/ChineseFonts.h"

#include "ui/main/LabelStyle.h"

#include <QFont>
#include <QFontInfo>
#include <QtTest>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kivola;

namespace {

using Names = std::vector<std::string>;

// Bridges the std::string lists of the font functions and the Qt string lists of the test data.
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
    // Asks fontconfig for every installed font whose family matches name, keeping only the family
    // property. A font's pattern can carry several family names, and index k counts them until
    // there is no match. All of them are collected, so a Chinese name's font also yields the Latin
    // family Qt may report for it.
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
    // The font set is freed only when FcFontList gave one; the object set and the pattern, both
    // created above, are freed here.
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
    // Runs once before the first test function, so every test here runs with the substitutes
    // installed.
    void initTestCase() { InstallFontSubstitutes(); }

    void halfWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full-width letters")
            << QStringLiteral("文鼎ＰＬ简中楷") << QStringLiteral("文鼎PL简中楷");
        QTest::newRow("full-width at sign and digits")
            << QStringLiteral("＠宋体１２") << QStringLiteral("@宋体12");
        // Ｐ is U+FF30, and U+FF30 − U+FEE0 = U+0050, P. The range ends U+FF01 and U+FF5E map to
        // U+0021 ! and U+007E ~, and the ideographic space U+3000 maps to a plain space.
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
        // The literal is split so that A is not read into the hex escape, since \x96A would be one
        // escape. The bytes are a cut-off three-byte UTF-8 sequence, then A, then 0xFF, which
        // UTF-8 never uses.
        const std::string broken = "\xE6\x96"
                                   "A\xFF";
        QCOMPARE(ToHalfWidth(broken), broken);
        QVERIFY(!IsChineseFontName(broken));
        QVERIFY(!IsChineseFontName(""));
    }

    void chineseName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("chinese");
        // The rows show the rule: a name counts when its first character is a Chinese character
        // and GBK can write every character. Latin or full-width letters are allowed after the
        // first character but not as it, and @ vertical names never count.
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

    // Fonts as "name|language" entries, one list per font; faces as "name=sub1,sub2".
    void listedNames_data() {
        QTest::addColumn<QList<QStringList>>("fonts");
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<QStringList>("listed");
        // Names are kept once, in order of first appearance and in their full-width form, not
        // passed through ToHalfWidth; Latin and @ names are dropped.
        QTest::newRow("Chinese names once, unconverted; Latin and vertical ones not")
            << QList<QStringList>{{"AR PL KaitiM GB"}, {"文鼎ＰＬ简中楷"}, {"文鼎ＰＬ简中楷"},
                                  {"@宋体"},           {"宋体"},           {"宋体"},
                                  {"DejaVu Sans"},     {"黑体"},           {"宋体"}}
            << QStringList() << QStringList{"文鼎ＰＬ简中楷", "宋体", "黑体"};
        // Each font gives one name, its zh-cn one, even though its zh-tw name is Chinese too.
        QTest::newRow("traditional and simplified names of a font: the simplified one")
            << QList<QStringList>{{"WenQuanYi Zen Hei|en", "文泉驛正黑|zh-tw", "文泉驿正黑|zh-cn"},
                                  {"WenQuanYi Zen Hei Mono|en", "文泉驛等寬正黑|zh-tw",
                                   "文泉驿等宽正黑|zh-cn"},
                                  {"AR PL KaitiM GB|en", "文鼎ＰＬ简中楷|zh-cn"}}
            << QStringList() << QStringList{"文泉驿正黑", "文泉驿等宽正黑", "文鼎ＰＬ简中楷"};
        QTest::newRow("simplified also by zh-SG and zh-Hans")
            << QList<QStringList>{{"A|en", "甲體|zh-tw", "甲体|zh-SG"},
                                  {"B|en", "乙體|zh-hk", "乙体|zh-Hans"}}
            << QStringList() << QStringList{"甲体", "乙体"};
        // Without a simplified name, the font's first other Chinese name wins: 明體 comes before the
        // ja name, and 丙体, which has no language, still counts.
        QTest::newRow("no simplified name: the first other Chinese one")
            << QList<QStringList>{{"Ming|en", "明體|zh-tw", "明体|ja"}, {"C|en", "丙体"}}
            << QStringList() << QStringList{"明體", "丙体"};
        QTest::newRow("a simplified name GBK cannot write is passed over")
            << QList<QStringList>{{"X|en", "😀体|zh-cn", "宋體|zh-tw"}} << QStringList()
            << QStringList{"宋體"};
        QTest::newRow("no Chinese name, no font")
            << QList<QStringList>{{"DejaVu Sans|en"}, {}} << QStringList() << QStringList();
        // 楷体_GB2312 is listed because its first substitute matches a given font name, and 宋体 is
        // not because none of its substitutes does; faces follow the fonts' own names.
        QTest::newRow("the program's faces through an installed substitute, after the fonts")
            << QList<QStringList>{{"AR PL UKai CN|en"}, {"黑体|zh-cn"}}
            << QStringList{"楷体_GB2312=AR PL UKai CN,WenQuanYi Zen Hei",
                           "宋体=AR PL UMing CN,WenQuanYi Zen Hei"}
            << QStringList{"黑体", "楷体_GB2312"};
        // The lowercase second substitute of 宋体 matches WenQuanYi Zen Hei, so substitutes match in
        // any case and any one of them suffices.
        QTest::newRow("a later substitute counts, in any case; none installed: not listed")
            << QList<QStringList>{{"WenQuanYi Zen Hei|en", "文泉驿正黑|zh-cn"}}
            << QStringList{"宋体=ar pl uming cn,wenquanyi zen hei", "仿宋=FangSong"}
            << QStringList{"文泉驿正黑", "宋体"};
        // 宋体 is already a font's own name, so its face, whose substitute is installed here, adds
        // no second entry.
        QTest::newRow("a face a font already bears is listed once")
            << QList<QStringList>{{"宋体"}, {"AR PL UMing CN"}}
            << QStringList{"宋体=AR PL UMing CN"} << QStringList{"宋体"};
    }
    void listedNames() {
        QFETCH(QList<QStringList>, fonts);
        QFETCH(QStringList, faces);
        QFETCH(QStringList, listed);
        std::vector<FontNames> given;
        for (const QStringList& font : fonts) {
            FontNames names;
            for (const QString& entry : font) {
                const QStringList parts = entry.split(QLatin1Char('|'));
                // An entry without | gives an empty language, since QStringList::value returns an
                // empty string past the end.
                names.push_back({parts.value(0).toStdString(), parts.value(1).toStdString()});
            }
            given.push_back(names);
        }
        std::vector<SubstitutedFace> substituted;
        for (const QString& face : faces) {
            const QStringList parts = face.split(QLatin1Char('='));
            substituted.push_back(
                {parts.value(0).toStdString(), FromQ(parts.value(1).split(QLatin1Char(',')))});
        }
        QCOMPARE(ToQ(ListedFontNames(given, substituted)), listed);
    }

    // Each font comes with each of its names' languages; another style of the font just
    // before is not repeated.
    void installedFontsNameTheirLanguages() {
        // InstalledFonts reads this machine's fonts, so the test needs WenQuanYi Zen Hei installed
        // with exactly these three names in this order.
        const std::vector<FontNames> fonts = InstalledFonts();
        QVERIFY(!fonts.empty());
        bool wenQuanYi = false;
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            QStringList names;
            for (const FamilyName& name : fonts[i]) {
                names << QString::fromStdString(name.name + "|" + name.language);
            }
            wenQuanYi = wenQuanYi || names == QStringList{"WenQuanYi Zen Hei|en",
                                                          "文泉驛正黑|zh-tw", "文泉驿正黑|zh-cn"};
            if (i > 0) {
                // Neighbouring fonts may not carry the same sequence of names, with languages
                // ignored. The size check comes first because the three-iterator std::equal reads
                // as many elements from the earlier font as the later one has.
                QVERIFY2(fonts[i].size() != fonts[i - 1].size() ||
                             !std::equal(fonts[i].begin(), fonts[i].end(), fonts[i - 1].begin(),
                                         [](const FamilyName& a, const FamilyName& b) {
                                             return a.name == b.name;
                                         }),
                         qPrintable(names.join(QLatin1Char(','))));
            }
        }
        QVERIFY(wenQuanYi);
    }

    // The Kai and Song faces and the WenQuanYi faces are offered; Latin names are not.
    void installedChineseFonts() {
        const QStringList names = ToQ(InstalledChineseFontNames());
        // Each of these must be offered, the AR PL fonts under their full-width Chinese names.
        for (const char* expected : {"文鼎ＰＬ简中楷", "文鼎ＰＬ简报宋", "文泉驿正黑",
                                     "文泉驿等宽正黑", "文泉驿点阵正黑"}) {
            QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
        }
        for (const QString& name : names) {
            QVERIFY2(IsChineseFontName(name.toStdString()), qPrintable(name));
        }
        QVERIFY(!names.contains(QStringLiteral("AR PL UKai CN")));
        QVERIFY(!names.contains(QStringLiteral("DejaVu Sans")));
        // One name a font: the traditional ones are not listed beside the simplified ones.
        for (const char* traditional : {"文泉驛正黑", "文泉驛等寬正黑", "文泉驛點陣正黑"}) {
            QVERIFY2(!names.contains(QString::fromUtf8(traditional)), traditional);
        }
        // removeDuplicates works on a copy, since names is const, and returns how many entries it
        // removed, which must be 0.
        QCOMPARE(QStringList(names).removeDuplicates(), 0);
    }

    // Qt draws each offered name in the font that bears it, not in a fallback.
    void eachNameDrawsInItsOwnFace() {
        const QStringList names = ToQ(InstalledChineseFontNames());
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QFont font(name);
            font.setPixelSize(128);
            // QFontInfo reports the family Qt actually matched, which must be one of the family
            // names fontconfig gives for the requested name and not a fallback's.
            const QString drawn = QFontInfo(font).family();
            QVERIFY2(FamilyNamesOfFontsNamed(name).contains(drawn),
                     qPrintable(name + QStringLiteral(" draws in ") + drawn));
        }
        // The full-width Chinese name must resolve to the Latin family of that same font.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("文鼎ＰＬ简中楷"))).family(),
                 QStringLiteral("AR PL KaitiM GB"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("文鼎ＰＬ简报宋"))).family(),
                 QStringLiteral("AR PL SungtiL GB"));
    }
};

QTEST_MAIN(ChineseFontsTest)
#include "ChineseFontsTest.moc"
