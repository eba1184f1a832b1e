// Where a redirect leads and how FetchUrl and DownloadUrl follow it, against real HTTP
// servers on 127.0.0.1 that the tests start themselves; the URL helpers beside it.

#include "notices/Http.h"
#include "notices/HttpTestSupport.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using kivola::FetchUrl;
using kivola::Request;
using kivola::test::CookieLine;
using kivola::test::LoopbackServer;
using kivola::test::Parse;
using kivola::test::Received;
using kivola::test::RequestPath;

// ---------------------------------------------------------------------------------------
// URL helpers

struct UrlCase {
    const char* name;
    const char* url;
    const char* host;
    // 0 when the text after the colon is not a number, as PortNotANumber shows.
    int port;
    const char* path;
};

void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

class UrlHelpers : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlHelpers, SplitTheUrl) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(kivola::UrlHost(c.url), c.host);
    EXPECT_EQ(kivola::UrlPort(c.url), c.port);
    EXPECT_EQ(kivola::UrlPath(c.url), c.path);
}

// The scheme is matched in any letter case and may be missing. The host comes back lower-cased,
// the port defaults to 80, the path defaults to "/", and the query stays in the path.
INSTANTIATE_TEST_SUITE_P(
    Table, UrlHelpers,
    ::testing::Values(
        UrlCase{"PrefixInCapitalsPortQuery", "HTTP://WwW.Example.COM:8080/a/b.txt?x=1",
                "www.example.com", 8080, "/a/b.txt?x=1"},
        UrlCase{"BareHost", "Notice.Example.com", "notice.example.com", 80, "/"},
        UrlCase{"NoPrefixWithPath", "example.com/dir/tz.txt", "example.com", 80, "/dir/tz.txt"},
        UrlCase{"NoPath", "http://example.com", "example.com", 80, "/"},
        UrlCase{"PortNoPath", "hTtP://Example.com:8080", "example.com", 8080, "/"},
        UrlCase{"SlashesInQuery", "http://example.com/tz.txt?a=1&b=/c", "example.com", 80,
                "/tz.txt?a=1&b=/c"},
        // Regression: the host used to be looked for from the start of the URL, so "h" and
        // "tp" were found inside "http://" and the path came out as "//h/x.txt".
        UrlCase{"HostInsideScheme", "http://h/x.txt", "h", 80, "/x.txt"},
        UrlCase{"HostTpInsideScheme", "http://tp:81/tz.txt", "tp", 81, "/tz.txt"},
        UrlCase{"PortNotANumber", "http://example.com:abc/x", "example.com", 0, "/x"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Redirects

struct RedirectCase {
    const char* name;
    int status;
    // Request path -> Location sent back; "{port}" stands for the server's port. Any other
    // path but /final answers 404.
    std::vector<std::pair<std::string, std::string>> hops;
    // The body FetchUrl returns. "missing" means the chain ended at a 404, and an empty string
    // means the fetch failed.
    std::string expected;
    std::vector<std::string> requested; // the paths asked for, in order
};

void PrintTo(const RedirectCase& c, std::ostream* os) {
    *os << c.name;
}

// A server that sends each hop of c on and answers /final with "arrived".
LoopbackServer::Handler Redirector(const RedirectCase& c) {
    // c is captured by value so the handler keeps its own copy of the hops.
    return [c](LoopbackServer& s, int fd, const std::string& request) {
        const std::string path = RequestPath(request);
        if (path == "/final") {
            s.Send(fd, LoopbackServer::Response(200, "OK", "arrived"));
            return;
        }
        for (const auto& [from, to] : c.hops) {
            if (from == path) {
                std::string location = to;
                const std::size_t at = location.find("{port}");
                if (at != std::string::npos) {
                    // 6 is the length of "{port}", which is swapped for the port the server really
                    // got.
                    location.replace(at, 6, std::to_string(s.Port()));
                }
                s.Send(fd, LoopbackServer::Response(c.status, "Moved", "moved body",
                                                    "Location: " + location + "\r\n"));
                return;
            }
        }
        // A path that matches no hop gets 404 with the body "missing".
        s.Send(fd, LoopbackServer::Response(404, "Not Found", "missing"));
    };
}

class Redirect : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(Redirect, FollowedToPlainHttpOnly) {
    const RedirectCase& c = GetParam();
    LoopbackServer server(Redirector(c));
    // A 10-second limit; each case's chain ends well before it.
    EXPECT_EQ(FetchUrl(server.Url("/tz.txt"), "", "", "", "", 10), c.expected);
    EXPECT_FALSE(Request.running);
    std::vector<std::string> paths;
    for (const std::string& request : server.Requests()) {
        paths.push_back(RequestPath(request));
    }
    EXPECT_EQ(paths, c.requested);

    // The same rules hold for a download of its own.
    const kivola::Download download = kivola::DownloadUrl(server.Url("/tz.txt"), 10);
    EXPECT_EQ(download.body, c.expected);
    // Maps the body to a status: empty means failure (0), "missing" means 404, and anything else
    // is the final 200.
    EXPECT_EQ(download.status, c.expected.empty() ? 0 : c.expected == "missing" ? 404 : 200);
}

// An absolute http URL on this server; Redirector fills in {port}.
const char* const kAbs = "http://127.0.0.1:{port}";

// Chain(3) gives /tz.txt to /r1, /r1 to /r2 and /r2 to /final, all as absolute URLs.
std::vector<std::pair<std::string, std::string>> Chain(int redirects) {
    std::vector<std::pair<std::string, std::string>> hops;
    for (int i = 0; i < redirects; ++i) {
        const std::string from = i == 0 ? "/tz.txt" : "/r" + std::to_string(i);
        const std::string to = i + 1 == redirects ? "/final" : "/r" + std::to_string(i + 1);
        hops.emplace_back(from, kAbs + to);
    }
    return hops;
}

// ChainPaths(6, true) gives /tz.txt, /r1 to /r4 and then /final. With false, the last one is /r5
// instead.
std::vector<std::string> ChainPaths(int requests, bool final) {
    std::vector<std::string> paths{"/tz.txt"};
    for (int i = 1; i < requests; ++i) {
        paths.push_back(final && i + 1 == requests ? "/final" : "/r" + std::to_string(i));
    }
    return paths;
}

// At most five redirects are followed, so six requests at most: loops end empty after six.
// Redirects to other schemes, to "http:" without slashes or to a URL with a user part are not
// followed, so only the first request is made. A fragment is dropped from the path.
INSTANTIATE_TEST_SUITE_P(
    Table, Redirect,
    ::testing::Values(
        RedirectCase{"One", 302, Chain(1), "arrived", {"/tz.txt", "/final"}},
        RedirectCase{"Five", 302, Chain(5), "arrived", ChainPaths(6, true)},
        // The sixth redirect is not followed: the request ends empty.
        RedirectCase{"Six", 302, Chain(6), "", ChainPaths(6, false)},
        RedirectCase{"LoopToItself",
                     301,
                     {{"/tz.txt", "/tz.txt"}},
                     "",
                     std::vector<std::string>(6, "/tz.txt")},
        RedirectCase{"LoopBetweenTwo",
                     307,
                     {{"/tz.txt", "/b"}, {"/b", "/tz.txt"}},
                     "",
                     {"/tz.txt", "/b", "/tz.txt", "/b", "/tz.txt", "/b"}},
        RedirectCase{
            "ToHttps", 302, {{"/tz.txt", "https://127.0.0.1:{port}/final"}}, "", {"/tz.txt"}},
        RedirectCase{"ToFtp", 302, {{"/tz.txt", "ftp://127.0.0.1:{port}/final"}}, "", {"/tz.txt"}},
        RedirectCase{"ToFile", 301, {{"/tz.txt", "file:///etc/passwd"}}, "", {"/tz.txt"}},
        RedirectCase{"SchemeWithoutSlashes", 302, {{"/tz.txt", "http:final"}}, "", {"/tz.txt"}},
        RedirectCase{"PrefixInCapitals",
                     303,
                     {{"/tz.txt", "HTTP://127.0.0.1:{port}/final"}},
                     "arrived",
                     {"/tz.txt", "/final"}},
        RedirectCase{"SchemeRelative",
                     308,
                     {{"/tz.txt", "//127.0.0.1:{port}/final"}},
                     "arrived",
                     {"/tz.txt", "/final"}},
        RedirectCase{"RelativeToTheDirectory",
                     302,
                     {{"/tz.txt", "dir/next?x=1#frag"}, {"/dir/next?x=1", "../final"}},
                     "arrived",
                     {"/tz.txt", "/dir/next?x=1", "/final"}},
        RedirectCase{"UserInTheHost",
                     302,
                     {{"/tz.txt", "http://user@127.0.0.1:{port}/final"}},
                     "",
                     {"/tz.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where one redirect from /d/e/tz.txt?q=1 leads on the wire: the server answers every other
// request with its own path, so the body tells which request arrived.
struct TargetCase {
    const char* name;
    const char* location; // "{port}" stands for the server's port
    const char* next;     // the request that follows; empty when the redirect is refused
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

class RedirectTargetOnTheWire : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RedirectTargetOnTheWire, ResolvedAgainstTheRequestUrl) {
    const TargetCase& c = GetParam();
    // Starts two folders deep with a query, so relative targets resolve against /d/e/.
    const std::string start = "/d/e/tz.txt?q=1";
    // Captures by reference: c and start outlive the server inside this test. Any path other than
    // start gets itself back as the body.
    LoopbackServer server([&](LoopbackServer& s, int fd, const std::string& request) {
        const std::string path = RequestPath(request);
        if (path != start) {
            s.Send(fd, LoopbackServer::Response(200, "OK", path));
            return;
        }
        std::string location = c.location;
        const std::size_t at = location.find("{port}");
        if (at != std::string::npos) {
            location.replace(at, 6, std::to_string(s.Port()));
        }
        s.Send(fd,
               LoopbackServer::Response(302, "Found", "moved", "Location: " + location + "\r\n"));
    });
    const std::string next = c.next;
    // The body is the path of the second request, so it shows exactly where the redirect led.
    EXPECT_EQ(FetchUrl(server.Url(start), "", "", "", "", 10), next);
    std::vector<std::string> expected{start};
    if (!next.empty()) {
        expected.push_back(next);
    }
    std::vector<std::string> paths;
    for (const std::string& request : server.Requests()) {
        paths.push_back(RequestPath(request));
    }
    EXPECT_EQ(paths, expected);

    // DownloadUrl follows the same target, with status 200 on success and 0 on refusal.
    const kivola::Download download = kivola::DownloadUrl(server.Url(start), 10);
    EXPECT_EQ(download.body, next);
    EXPECT_EQ(download.status, next.empty() ? 0 : 200);
}

// Dot segments are removed and cannot climb above the root. The query is kept as it came, even
// when it holds "../". A location holding only a query keeps the request's path. A fragment is
// dropped. Any scheme other than http is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, RedirectTargetOnTheWire,
    ::testing::Values(
        TargetCase{"AbsoluteUrl", "http://127.0.0.1:{port}/final", "/final"},
        TargetCase{"AbsoluteUrlWithDots", "http://127.0.0.1:{port}/a/./b/../final", "/a/final"},
        TargetCase{"SchemeRelativeWithDots", "//127.0.0.1:{port}/x/../final", "/final"},
        TargetCase{"AbsolutePath", "/final", "/final"},
        TargetCase{"AbsolutePathWithDots", "/d/./e/../../final", "/final"},
        TargetCase{"AbsolutePathAboveTheRoot", "/../final", "/final"},
        TargetCase{"BesideTheRequest", "final", "/d/e/final"},
        TargetCase{"DotSlash", "./final", "/d/e/final"},
        TargetCase{"DotDot", "../final", "/d/final"},
        TargetCase{"DotDotTwice", "../../final", "/final"},
        TargetCase{"DotDotAboveTheRoot", "../../../../final", "/final"},
        TargetCase{"DotsMixed", "./x/.././../final", "/d/final"},
        TargetCase{"DotAlone", ".", "/d/e/"}, TargetCase{"DotDotAlone", "..", "/d/"},
        TargetCase{"DotsInsideNames", "..final/.x/y..", "/d/e/..final/.x/y.."},
        TargetCase{"QueryKeptAsItCame", "../final?a=1&b=../c", "/d/final?a=1&b=../c"},
        TargetCase{"QueryAlone", "?r=2", "/d/e/tz.txt?r=2"},
        TargetCase{"FragmentDropped", "../final#top", "/d/final"},
        TargetCase{"Https", "https://127.0.0.1:{port}/final", ""},
        TargetCase{"Ftp", "ftp://127.0.0.1:{port}/final", ""},
        TargetCase{"Mailto", "mailto:a@127.0.0.1", ""},
        TargetCase{"Javascript", "javascript:location='../final'", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RedirectTargetCase {
    const char* from;
    const char* location;
    const char* target;
};

TEST(RedirectTarget, ResolvesAgainstTheUrlItCameFrom) {
    const RedirectTargetCase cases[] = {
        {"http://a.example/d/tz.txt?q=1", "/x", "http://a.example/x"},
        {"http://a.example:8080/d/tz.txt", "x.txt", "http://a.example:8080/d/x.txt"},
        {"http://a.example/d/tz.txt?q=/1", "?r=2", "http://a.example/d/tz.txt?r=2"},
        {"http://a.example/tz.txt", "http://b.example/y", "http://b.example/y"},
        {"http://a.example/tz.txt", "//b.example/y#top", "http://b.example/y"},
        {"http://a.example/d/tz.txt?q=1", "../x?y=./z", "http://a.example/x?y=./z"},
        {"HTTP://A.example:81/d/e/", "./../x", "http://a.example:81/d/x"},
        {"http://a.example/tz.txt", "http://b.example", "http://b.example"},
        {"http://a.example/tz.txt", "http://b.example?q=/../x", "http://b.example?q=/../x"},
        {"a.example/tz.txt", "y", "http://a.example/y"},
        {"http://a.example/tz.txt", "https://b.example/y", ""},
        {"http://a.example/tz.txt", "javascript:alert(1)", ""},
        {"http://a.example/tz.txt", "", ""},
        {"http://a.example/tz.txt", "/a\r\nX-Injected: 1", ""},
    };
    for (const RedirectTargetCase& c : cases) {
        EXPECT_EQ(kivola::RedirectTarget(c.from, c.location), c.target)
            << c.from << " + " << c.location;
    }
}

// The reference resolution examples of RFC 3986 (5.4.1 and 5.4.2) against its base URL;
// other schemes are refused, fragments dropped, and a fragment alone leads nowhere.
TEST(RedirectTarget, ResolvesTheReferenceExamples) {
    // The base path ends in "d;p", so relative references resolve against /b/c/.
    const char* const base = "http://a/b/c/d;p?q";
    // The results differ from plain resolution in four places: "g:h" and "http:g" are refused,
    // "#s" leads nowhere, and every fragment is dropped from the target.
    const std::pair<const char*, const char*> cases[] = {
        {"g:h", ""},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", ""},
        {"g#s", "http://a/b/c/g"},
        {"g?y#s", "http://a/b/c/g?y"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g"},
        {"http:g", ""},
        {"http://a/b/c/./../g", "http://a/b/g"},
    };
    for (const auto& [location, target] : cases) {
        EXPECT_EQ(kivola::RedirectTarget(base, location), target) << location;
    }
}

struct MethodCase {
    int status;
    const char* secondLine;
    const char* secondBody;
};

// A POST goes on as a GET after 301, 302 and 303, and stays a POST after 307 and 308.
TEST(Redirect, PostBecomesGetExceptAfter307And308) {
    // Each row gives the second request's line and body: the body goes with the method, so after a
    // switch to GET nothing follows the head.
    const MethodCase cases[] = {{301, "GET /final HTTP/1.1", ""},
                                {302, "GET /final HTTP/1.1", ""},
                                {303, "GET /final HTTP/1.1", ""},
                                {307, "POST /final HTTP/1.1", "a=b"},
                                {308, "POST /final HTTP/1.1", "a=b"}};
    for (const MethodCase& c : cases) {
        // A new server per status, so Requests holds just this POST and its one follow-up.
        LoopbackServer server(
            Redirector(RedirectCase{"", c.status, {{"/form", "/final"}}, "", {}}));
        // The POST carries "a=b" as its body, and each status leads to /final, which answers
        // "arrived".
        EXPECT_EQ(FetchUrl(server.Url("/form"), "POST", "", "", "a=b", 10), "arrived") << c.status;
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u) << c.status;
        const Received second = Parse(requests[1]);
        EXPECT_EQ(second.lines.at(0), c.secondLine) << c.status;
        // The body goes along only when the method stays POST.
        EXPECT_EQ(second.body, c.secondBody) << c.status;
    }
}

// A cookie set on the way is sent on along the chain and kept. The store lives as long as
// the process: the last answer removes it again, so the other tests never carry it.
TEST(Redirect, CookiesSetOnTheWayAreSentOn) {
    // /hop/tz.txt redirects to the relative "final" and sets hop=1; /hop/again deletes it with
    // Max-Age=0.
    LoopbackServer server([](LoopbackServer& s, int fd, const std::string& request) {
        const std::string path = RequestPath(request);
        if (path == "/hop/tz.txt") {
            s.Send(fd, LoopbackServer::Response(302, "Found", "",
                                                "Location: final\r\nSet-Cookie: hop=1\r\n"));
        } else if (path == "/hop/again") {
            s.Send(fd, LoopbackServer::Response(200, "OK", "again",
                                                "Set-Cookie: hop=gone; Max-Age=0\r\n"));
        } else {
            s.Send(fd, LoopbackServer::Response(200, "OK", "arrived"));
        }
    });
    EXPECT_EQ(FetchUrl(server.Url("/hop/tz.txt")), "arrived");
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(RequestPath(server.Requests()[1]), "/hop/final");
    // The cookie set by the redirect answer already goes out on the next hop.
    EXPECT_EQ(CookieLine(server.Requests()[1]), "Cookie: hop=1");
    EXPECT_EQ(FetchUrl(server.Url("/hop/again")), "again");
    // The request that deletes the cookie still carries it, since the deletion only comes in its
    // answer.
    EXPECT_EQ(CookieLine(server.LastRequest()), "Cookie: hop=1");
    EXPECT_EQ(FetchUrl(server.Url("/hop/after")), "arrived");
    // Once deleted, the cookie is no longer sent.
    EXPECT_EQ(CookieLine(server.LastRequest()), "");
}
