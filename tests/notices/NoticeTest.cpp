// The notice text and the notice server's URLs, without a network.

#include "notices/Notice.h"
#include "notices/Http.h"

#include <gtest/gtest.h>

#include <string>

using kivola::NoticeText;
using kivola::ParseNotice;

namespace {

struct ParseCase {
    const char* name;
    // The raw bytes as fetched, possibly with zero bytes, which is why some cases below use the s
    // suffix.
    std::string fetched;
    std::string caption;
    // Whether the four letters tcck, in any letter case, appear anywhere before the first zero
    // byte.
    bool openWindow;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, CaptionAndWindow) {
    const ParseCase& c = GetParam();
    // ParseNotice needs no network: it only reads the bytes it is given.
    const NoticeText notice = ParseNotice(c.fetched);
    EXPECT_EQ(notice.caption, c.caption);
    EXPECT_EQ(notice.openWindow, c.openWindow);
}

using namespace std::string_literals;

// The caption always skips the first four bytes and keeps the first line after them.
// MarkerAcrossTheBoundary: "xxtcck line" still opens the window but shows "ck line". ThreeLines: a
// marker on a later line still counts. ZeroByteInTheMarker: the cut leaves "ab", under four bytes,
// so there is no caption and no marker.
INSTANTIATE_TEST_SUITE_P(
    Table, Parse,
    ::testing::Values(
        ParseCase{"MarkerThenLine", "tcck新课程上线了", "新课程上线了", true},
        ParseCase{"OtherLettersThenLine", "abcd新课程上线了", "新课程上线了", false},
        ParseCase{"MarkerInCapitals", "TCCKline", "line", true},
        ParseCase{"MarkerInMixedCase", "tCcKline", "line", true},
        ParseCase{"MarkerInTheLine", "abcdsee tcck here", "see tcck here", true},
        ParseCase{"MarkerAcrossTheBoundary", "xxtcck line", "ck line", true},
        ParseCase{"MarkerAlone", "tcck", "", true}, ParseCase{"FourOtherBytes", "abcd", "", false},
        ParseCase{"ThreeBytes", "abc", "", false}, ParseCase{"Empty", "", "", false},
        ParseCase{"CutAtTheFirstZeroByte", "abcdline\0tcck more"s, "line", false},
        ParseCase{"ZeroByteInTheMarker", "ab\0dtcckline"s, "", false},
        ParseCase{"MarkupStaysBytes", "abcd<img src=http://x/y.png>", "<img src=http://x/y.png>",
                  false},
        // GBK bytes are passed on as they are; a broken character is the display's business.
        ParseCase{"GbkBytes", "tcck\xD0\xC2\xBF\xCE", "\xD0\xC2\xBF\xCE", true},
        ParseCase{"FourthByteALeadByte", "abc\xD0\xC2line", "\xC2line", false},
        // The label shows one line: the first, without its line break.
        ParseCase{"EndsInCrLf", "tcck新课程上线了\r\n", "新课程上线了", true},
        ParseCase{"EndsInLf", "abcdline\n", "line", false},
        ParseCase{"EndsInCr", "abcdline\r", "line", false},
        ParseCase{"ThreeLines", "abcdfirst\r\nsecond\r\nthird tcck\r\n", "first", true},
        ParseCase{"LineBreakRightAfterTheMarker", "tcck\r\nline", "", true},
        ParseCase{"GbkLineThenBreak", "tcck\xD0\xC2\xBF\xCE\n", "\xD0\xC2\xBF\xCE", true},
        // A long line comes whole; the label fits it to its width.
        ParseCase{"LongLineWhole", "abcd" + std::string(300, 'x'), std::string(300, 'x'), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoticeServer, BothFilesOnThePlainHttpHost) {
    // Both files are plain http URLs on the given host, and a port in the host is kept as given.
    const kivola::NoticeServer server = kivola::NoticeServerAt("notices.example.org");
    EXPECT_EQ(server.textUrl, "http://notices.example.org/tz.txt");
    EXPECT_EQ(server.pageUrl, "http://notices.example.org/tz.htm");
    EXPECT_EQ(kivola::NoticeServerAt("127.0.0.1:8080").textUrl, "http://127.0.0.1:8080/tz.txt");
}

TEST(NoticeServer, TheBuiltOneIsTheConfiguredHostOnItsPort) {
    const kivola::NoticeServer server = kivola::DefaultNoticeServer();
    // The built-in host, whatever it is set to, gives the same two paths.
    const std::string host = kivola::notices::kNoticeHost;
    EXPECT_EQ(server.textUrl, "http://" + host + "/tz.txt");
    EXPECT_EQ(server.pageUrl, "http://" + host + "/tz.htm");
    EXPECT_EQ(kivola::UrlPath(server.textUrl), "/tz.txt");
    EXPECT_EQ(kivola::UrlPath(server.pageUrl), "/tz.htm");
    // Host and port are only checked when the configured host carries no port.
    if (host.find(':') == std::string::npos) {
        EXPECT_EQ(kivola::UrlHost(server.textUrl), host);
        EXPECT_EQ(kivola::UrlPort(server.textUrl), 80);
    }
    const std::string home = kivola::notices::kHomePage;
    // The home page may be http or https, unlike the notice files.
    EXPECT_TRUE(home.rfind("http://", 0) == 0 || home.rfind("https://", 0) == 0) << home;
}

} // namespace
