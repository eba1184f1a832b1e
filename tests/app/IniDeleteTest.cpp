// IniDelete: which lines a removal takes, what it keeps byte for byte, and its failures.
#include "app/IniFile.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace kivola;
using kivola::test::ReadBytes;
using kivola::test::TestDir;
using kivola::test::WriteBytes;

namespace {

// One removal: the file's bytes before, the section and key passed, and the exact bytes expected
// after.
struct DeleteCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string after;
};

class IniDeleteRules : public testing::TestWithParam<DeleteCase> {
protected:
    // A fresh directory for each case, so the cases share no file.
    TestDir m_dir;
};

TEST_P(IniDeleteRules, RemovesTheKeysLinesOnly) {
    const DeleteCase& c = GetParam();
    const std::string path = m_dir.File("USERdat.ini");
    WriteBytes(path, c.before);
    ASSERT_TRUE(IniDelete(path, c.section, c.key));
    EXPECT_EQ(ReadBytes(path), c.after);
    // Reading the key back must give the default, so no line of the key is left in the section.
    EXPECT_EQ(IniRead(path, c.section, c.key, "DEF"), "DEF");
}

// Section and key names match without regard to case, and blanks around the key and value do not
// matter. CRLF and LF line breaks are kept as written. A missing key leaves even a byte outside
// ASCII untouched. The name field becomes each case's test name.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniDeleteRules,
    testing::Values(
        DeleteCase{"middleKey", "; top\r\n[a]\r\nx=1\r\nk=v\r\nz=2\r\n[b]\r\nk=3\r\n", "a", "k",
                   "; top\r\n[a]\r\nx=1\r\nz=2\r\n[b]\r\nk=3\r\n"},
        DeleteCase{"otherSpellingAndBlanks", "[Voice]\r\n  Rate = 1 \r\n", "VOICE", "rate",
                   "[Voice]\r\n"},
        DeleteCase{"lastLineWithoutLineBreak", "[a]\r\nx=1\r\nk=v", "a", "k", "[a]\r\nx=1\r\n"},
        DeleteCase{"lfOnlyFile", "[a]\nk=v\nx=1\n", "a", "k", "[a]\nx=1\n"},
        DeleteCase{"blankLinesAfterStay", "[a]\r\nk=v\r\n\r\n[b]\r\n", "a", "k",
                   "[a]\r\n\r\n[b]\r\n"},
        DeleteCase{"everyCopyOfTheKey", "[a]\r\nk=1\r\nx=0\r\nk=2\r\n", "a", "k", "[a]\r\nx=0\r\n"},
        DeleteCase{"missingKeyChangesNothing", "[a]\r\nx=1\r\n\x80junk\r\n", "a", "k",
                   "[a]\r\nx=1\r\n\x80junk\r\n"},
        DeleteCase{"sameKeyInAnotherSectionStays", "[b]\r\nk=1\r\n", "a", "k", "[b]\r\nk=1\r\n"}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return info.param.name; });

TEST(IniDelete, AMissingFileStaysMissing) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    // Removing from a missing file counts as success, and no file is created for it.
    EXPECT_TRUE(IniDelete(path, "a", "k"));
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}

// A read-only file is left as it was: no removal behind its owner's back.
TEST(IniDelete, ReadOnlyFileFailsUnchanged) {
    TestDir dir;
    const std::string path = dir.File("USERdat.ini");
    const std::string before = "[a]\r\nk=v\r\n";
    WriteBytes(path, before);
    // The file's mode is set to read-only, so the removal must fail and leave the bytes exactly as
    // they were.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(IniDelete(path, "a", "k"));
    EXPECT_EQ(ReadBytes(path), before);
}

} // namespace
