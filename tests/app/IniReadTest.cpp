// IniRead: the rules by which a value is found, its length cap, a very large file, and the
// way section and key names are compared.
#include "app/Gbk.h"
#include "app/IniFile.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

using namespace kivola;
using kivola::test::ReadBytes;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

namespace {

// Builds the long values and lines below by appending piece times times; reserving first keeps the
// multi-megabyte strings from reallocating as they grow.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// ---- Reading -------------------------------------------------------------------------------

struct ReadCase {
    // Used as the gtest parameter name, so each must be unique and a valid identifier.
    const char* name;
    // Raw bytes written to the file as they are, with no line-break conversion, so CR-only,
    // LF-only and CRLF files are all exercised.
    std::string file;
    std::string section;
    std::string key;
    std::string expected; // the default is always "DEF"
};

// Each parameter gets a fresh fixture, so m_dir gives every case its own empty directory.
class IniReadRules : public testing::TestWithParam<ReadCase> {
protected:
    TestDir m_dir;
};

TEST_P(IniReadRules, ReadsAsWindowsDoes) {
    const ReadCase& c = GetParam();
    const std::string path = m_dir.File("USERdat.ini");
    WriteBytes(path, c.file);
    // The "DEF" default tells a missing value apart from a present empty one, which is why
    // emptyValueIsNotMissing expects "".
    EXPECT_EQ(IniRead(path, c.section, c.key, "DEF"), c.expected);
}

const std::string kData = G("学习数据");
const std::string kLesson1 = G("第一课");

// In the trailByte cases the byte after 0x81 is the second byte of a pair and is not case-folded,
// even where that byte alone would be a Latin letter. In closingBracketAsTrailByte the ']' is that
// second byte, so the header never closes. The explicit length 12 in nulInValue keeps the embedded
// NUL, where a plain char pointer would stop.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniReadRules,
    testing::Values(
        ReadCase{"crlf", G("[学习数据]\r\n第一课=一二\r\n"), kData, kLesson1, G("一二")},
        ReadCase{"lfOnly", G("[a]\nx=1\n[学习数据]\n第一课=一二\n"), kData, kLesson1, G("一二")},
        ReadCase{"crOnly", "[a]\rx=1\r[b]\ry=2\r", "b", "y", "2"},
        ReadCase{"noFinalLineBreak", "[a]\r\nx=1", "a", "x", "1"},
        ReadCase{"emptyFile", "", "a", "x", "DEF"},
        ReadCase{"missingSection", "[a]\r\nx=1\r\n", "b", "x", "DEF"},
        ReadCase{"missingKey", "[a]\r\nx=1\r\n", "a", "y", "DEF"},
        ReadCase{"keyInOtherSection", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n", "a", "y", "DEF"},
        ReadCase{"emptyValueIsNotMissing", "[a]\r\nx=\r\n", "a", "x", ""},
        ReadCase{"latinCaseIgnored", "[Voice]\r\nRate=3\r\n", "vOICE", "RATE", "3"},
        ReadCase{"latinCaseNextToChinese", G("[学A]\r\n键b=1\r\n"), G("学a"), G("键B"), "1"},
        ReadCase{"trailByteCaseInSection", "[\x81\x41]\r\nk=1\r\n", "\x81\x61", "k", "DEF"},
        ReadCase{"trailByteCaseInKey", "[s]\r\n\x81\x41=1\r\n", "s", "\x81\x61", "DEF"},
        ReadCase{"trailByteExact", "[\x81\x41]\r\n\x81\x61=1\r\n", "\x81\x41", "\x81\x61", "1"},
        ReadCase{"blanksAroundKeyAndValue", "[s]\r\n \t key \t= \t a b \t \r\n", "s", "key", "a b"},
        ReadCase{"blanksInsideSectionBrackets", G("  [ 学习数据 ]\r\n第一课=x\r\n"), kData,
                 kLesson1, "x"},
        ReadCase{"equalsInValue", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
        ReadCase{"firstDuplicateKeyWins", "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "1"},
        ReadCase{"firstDuplicateSectionWins", "[s]\r\nx=1\r\n[s]\r\nk=2\r\n", "s", "k", "DEF"},
        ReadCase{"commentIsNotAKey", "[s]\r\n;k=1\r\n", "s", ";k", "DEF"},
        ReadCase{"lineWithoutEqualsIsNotAKey", "[s]\r\nk\r\n", "s", "k", "DEF"},
        ReadCase{"keyBeforeAnySection", "k=1\r\n[s]\r\n", "s", "k", "DEF"},
        ReadCase{"unclosedHeaderIsNotASection", "[s\r\nk=1\r\n", "s", "k", "DEF"},
        ReadCase{"closingBracketAsTrailByte", "[\x81]\r\nk=1\r\n", "\x81", "k", "DEF"},
        ReadCase{"doubleByteBeforeClosingBracket", "[\x81]]\r\nk=1\r\n", "\x81]", "k", "1"},
        ReadCase{"invalidGbkValueKeptAsBytes", "[s]\r\nk=\x80\xFF\x81\r\n", "s", "k",
                 "\x80\xFF\x81"},
        ReadCase{"oddByteCountFile", "[s]\r\nk=v\xD1", "s", "k", "v\xD1"},
        ReadCase{"nulInValue", std::string("[s]\r\nk=a\0b\r\n", 12), "s", "k",
                 std::string("a\0b", 3)}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(IniRead, MissingFileOrDirectoryReadsAsDefault) {
    TestDir dir;
    EXPECT_EQ(IniRead(dir.File("absent.ini"), "s", "k", "DEF"), "DEF");
    // With the default argument left out, a missing value reads as an empty string.
    EXPECT_EQ(IniRead(dir.File("no/such/dir.ini"), "s", "k"), "");
    // A path naming a directory, and an empty path, also read as missing.
    EXPECT_EQ(IniRead(dir.Path(), "s", "k", "DEF"), "DEF");
    EXPECT_EQ(IniRead("", "s", "k", "DEF"), "DEF");
}

struct LengthCase {
    const char* name;
    std::string value;
    // Byte count after capping; it may fall one short of kMaxValueBytes when the cap would split a
    // pair.
    std::size_t expectedBytes;
};

class IniValueLength : public testing::TestWithParam<LengthCase> {};

// At most kMaxValueBytes come back, and never half a double-byte character.
TEST_P(IniValueLength, IsCappedAtACharacterBoundary) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    // The key after the long value checks that the cap only shortens what is returned and does not
    // upset where the next line is found.
    WriteBytes(path, "[s]\r\nk=" + GetParam().value + "\r\nnext=1\r\n");
    const std::string got = IniRead(path, "s", "k");
    EXPECT_EQ(got.size(), GetParam().expectedBytes);
    EXPECT_EQ(got, GetParam().value.substr(0, GetParam().expectedBytes));
    EXPECT_EQ(IniRead(path, "s", "next"), "1");
}

// For doubleByte, pairs starting at offset 0 end on even offsets. The expected kMaxValueBytes - 1
// means the cap lands inside a pair, whose first half is dropped. One leading 'a' shifts every
// pair end to an odd offset, so all kMaxValueBytes fit.
INSTANTIATE_TEST_SUITE_P(
    Values, IniValueLength,
    testing::Values(LengthCase{"exactlyTheLimit", std::string(kMaxValueBytes, 'a'), kMaxValueBytes},
                    LengthCase{"ascii", std::string(30000, 'a'), kMaxValueBytes},
                    LengthCase{"doubleByte", Repeat("\xD1\xA7", 20000), kMaxValueBytes - 1},
                    LengthCase{"doubleByteAfterOneAscii", "a" + Repeat("\xD1\xA7", 20000),
                               kMaxValueBytes},
                    LengthCase{"hugeValue", std::string(5'000'000, 'x'), kMaxValueBytes}),
    [](const testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

// A 50 MB file reads and writes in linear time; a quadratic scan would not finish.
TEST(IniFile, FiftyMegabyteFile) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    std::string file = "[big]\r\n";
    const std::string line = "key=" + std::string(40, 'v') + "\r\n";
    // Roughly 25 MB of 46-byte lines, all in section big.
    while (file.size() < 25'000'000) {
        file += line;
    }
    // Each ']' here follows 0x81 and counts as its second byte, so this roughly 24 MB line never
    // closes a header. A search that restarted at every ']' would go quadratic.
    file += "[\x81]\x81]\x81]" + Repeat("\x81]", 12'000'000) + "\r\n"; // one long bracket line
    // The million-byte value must come back capped, and k follows it as the last line of section
    // s.
    file += "[s]\r\nlong=" + std::string(1'000'000, ']') + "\r\nk=found\r\n";
    ASSERT_GT(file.size(), 50'000'000u);
    WriteBytes(path, file);
    EXPECT_EQ(IniRead(path, "s", "k", "DEF"), "found");
    EXPECT_EQ(IniRead(path, "big", "key"), std::string(40, 'v'));
    EXPECT_EQ(IniRead(path, "s", "long").size(), kMaxValueBytes);
    EXPECT_EQ(IniRead(path, "none", "k", "DEF"), "DEF");
    // s is the last section and k its last non-empty line, so the new key goes at the very end.
    // The exact byte comparison checks that everything before it is untouched.
    ASSERT_TRUE(IniWrite(path, "s", "added", "1"));
    EXPECT_EQ(ReadBytes(path), file + "added=1\r\n");
}

TEST(IniFile, ManyWritesAndReadsAgree) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    const std::string sections[] = {G("用户信息"), G("语音设置"), G("学习数据"), "\x81\x41",
                                    "\x81\x61"};
    // Three rounds overwrite the same twenty keys; the last round (2) leaves values ending in 20
    // to 23.
    for (int round = 0; round < 3; ++round) {
        for (const std::string& s : sections) {
            for (int k = 0; k < 4; ++k) {
                ASSERT_TRUE(IniWrite(path, s, "key" + std::to_string(k),
                                     s + std::to_string(round * 10 + k)));
            }
        }
    }
    for (const std::string& s : sections) {
        for (int k = 0; k < 4; ++k) {
            // Reads spell the key "KEY", which checks Latin case folding on keys. The two sections
            // that differ only in their second byte must still stay apart.
            EXPECT_EQ(IniRead(path, s, "KEY" + std::to_string(k)), s + std::to_string(20 + k));
        }
    }
}

TEST(IniNamesEqual, FoldsOnlyLatinLetters) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    // Only standalone ASCII letters fold. After 0x81 the 'A' is a pair's second byte and stays
    // distinct. '[' and '{' differ in the same bit as letter case but are not letters. A lone 0xD1
    // still compares equal to itself.
    const Case cases[] = {
        {"abc", "ABC", true},
        {"a", "b", false},
        {"\x81\x41", "\x81\x61", false},
        {"\x81\x41", "\x81\x41", true},
        {"A\x81\x41", "a\x81\x41", true},
        {"\x81"
         "A",
         "\x81"
         "a",
         false},
        {"[", "{", false},
        {"", "", true},
        {"ab", "abc", false},
        {"\xD1", "\xD1", true},
    };
    for (const Case& c : cases) {
        // The rows have no names, so printing both strings identifies which one failed.
        EXPECT_EQ(IniNamesEqual(c.a, c.b), c.equal)
            << testing::PrintToString(c.a) << " " << testing::PrintToString(c.b);
    }
}

} // namespace
