// FetchUrl against real HTTP servers on 127.0.0.1 that the tests start themselves.

#include "notices/Http.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using kivola::FetchUrl;
using kivola::Request;
using kivola::test::LoopbackServer;

namespace {

constexpr const char* kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";
constexpr const char* kUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

LoopbackServer::Handler Answer(int status, std::string reason, std::string body,
                               std::string extraHeaders = {}) {
    return [=](LoopbackServer& server, int fd, const std::string&) {
        server.Send(fd, LoopbackServer::Response(status, reason, body, extraHeaders));
    };
}

// Waits (briefly, polling) for something a server thread reports.
template <typename Pred> bool Eventually(Pred pred) {
    for (int i = 0; i < 500 && !pred(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
}

// The request head a server received, split into lines; the body after the blank line.
struct Received {
    std::vector<std::string> lines;
    std::string body;
};

Received Parse(const std::string& request) {
    Received r;
    const std::size_t end = request.find("\r\n\r\n");
    const std::string head = request.substr(0, end);
    r.body = end == std::string::npos ? std::string() : request.substr(end + 4);
    std::size_t start = 0;
    while (start <= head.size()) {
        const std::size_t eol = head.find("\r\n", start);
        r.lines.push_back(head.substr(start, eol - start));
        if (eol == std::string::npos) {
            break;
        }
        start = eol + 2;
    }
    return r;
}

std::string CookieLine(const std::string& request) {
    for (const std::string& line : Parse(request).lines) {
        if (line.rfind("Cookie: ", 0) == 0) {
            return line;
        }
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------------------
// URL helpers

struct UrlCase {
    const char* name;
    const char* url;
    const char* host;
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
// The request as it goes out

struct HeaderCase {
    const char* name;
    const char* callerHeaders;
    std::vector<std::string> extraLines; // after Host and User-Agent, in order
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class GetHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(GetHeaders, ExactRequestBytes) {
    const HeaderCase& c = GetParam();
    LoopbackServer server(Answer(200, "OK", "ok"));
    const std::string url = server.Url("/tz.txt");
    EXPECT_EQ(FetchUrl(url, "", "", c.callerHeaders), "ok");

    std::string expected =
        "GET /tz.txt HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n" +
        kUserAgent + "\r\n";
    for (std::string line : c.extraLines) {
        if (line == "REFERER") {
            line = "Referer: " + url;
        }
        expected += line + "\r\n";
    }
    expected += "\r\n";
    EXPECT_EQ(server.LastRequest(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GetHeaders,
    ::testing::Values(
        HeaderCase{"NoCallerHeaders", "", {kAccept, "REFERER", "Accept-Language: zh-cn"}},
        HeaderCase{"CallerAcceptInLowerCase",
                   "accept: text/plain\r\n",
                   {"accept: text/plain", "REFERER", "Accept-Language: zh-cn"}},
        HeaderCase{"OtherCallerHeader",
                   "X-Kind: notice\r\n",
                   {"X-Kind: notice", kAccept, "REFERER", "Accept-Language: zh-cn"}},
        // Its text holds "Accept: ", so ours is left out; libcurl must not add its own.
        HeaderCase{"AcceptInsideAnotherName",
                   "X-Accept: 1\r\n",
                   {"X-Accept: 1", "REFERER", "Accept-Language: zh-cn"}},
        HeaderCase{"CallerGivesAllThree",
                   "ACCEPT: a/b\r\nreferer: http://elsewhere/\r\nAccept-language: en\r\n",
                   {"ACCEPT: a/b", "referer: http://elsewhere/", "Accept-language: en"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PostCase {
    const char* name;
    const char* body;
    std::vector<std::string> extraLines; // after the three default lines
};

void PrintTo(const PostCase& c, std::ostream* os) {
    *os << c.name;
}

class PostBody : public ::testing::TestWithParam<PostCase> {};

TEST_P(PostBody, ContentHeadersOnlyWithABody) {
    const PostCase& c = GetParam();
    LoopbackServer server(Answer(200, "OK", "posted"));
    const std::string url = server.Url("/form");
    EXPECT_EQ(FetchUrl(url, "POST", "", "", c.body), "posted");

    std::vector<std::string> expected = {"POST /form HTTP/1.1",
                                         "Host: 127.0.0.1:" + std::to_string(server.Port()),
                                         kUserAgent,
                                         kAccept,
                                         "Referer: " + url,
                                         "Accept-Language: zh-cn"};
    expected.insert(expected.end(), c.extraLines.begin(), c.extraLines.end());
    const Received got = Parse(server.LastRequest());
    EXPECT_EQ(got.lines, expected);
    EXPECT_EQ(got.body, c.body);
}

INSTANTIATE_TEST_SUITE_P(Table, PostBody,
                         ::testing::Values(PostCase{"EmptyBody", "", {}},
                                           PostCase{
                                               "ThreeBytes",
                                               "a=b",
                                               {"Content-Type: application/x-www-form-urlencoded",
                                                "Content-Length: 3"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FetchUrl, ProxyTextDecidesTheRoute) {
    LoopbackServer server(Answer(200, "OK", "via"));
    const std::string port = std::to_string(server.Port());

    // Only spaces: a direct connection.
    EXPECT_EQ(FetchUrl(server.Url("/d.txt"), "", "   "), "via");
    EXPECT_EQ(Parse(server.LastRequest()).lines.at(0), "GET /d.txt HTTP/1.1");

    // Through the proxy (our server): the absolute URL of a host that need not resolve.
    EXPECT_EQ(FetchUrl("http://Notice.Example.invalid/tz.txt", "", "127.0.0.1:" + port), "via");
    const Received got = Parse(server.LastRequest());
    EXPECT_EQ(got.lines.at(0), "GET http://notice.example.invalid/tz.txt HTTP/1.1");
    EXPECT_EQ(got.lines.at(1), "Host: notice.example.invalid");
}

// ---------------------------------------------------------------------------------------
// Failing at once

struct RefusedCase {
    const char* name;
    const char* method;
    const char* urlSuffix; // appended to "http://127.0.0.1:PORT"; "@" cases replace it
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedRequest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRequest, EmptyAndNothingSent) {
    const RefusedCase& c = GetParam();
    LoopbackServer server(Answer(200, "OK", "should not be fetched"));
    std::string url = server.Url(c.urlSuffix);
    if (std::string(c.name) == "UserInHost") {
        url = "http://user@127.0.0.1:" + std::to_string(server.Port()) + "/tz.txt";
    }
    EXPECT_EQ(FetchUrl(url, c.method), "");
    EXPECT_FALSE(Request.running);
    EXPECT_TRUE(server.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedRequest,
                         ::testing::Values(RefusedCase{"GetInLowerCase", "get", "/tz.txt"},
                                           RefusedCase{"PostInMixedCase", "Post", "/tz.txt"},
                                           RefusedCase{"OtherMethod", "PUT", "/tz.txt"},
                                           RefusedCase{"LineBreakInUrl", "",
                                                       "/tz.txt\r\nX-Injected: 1"},
                                           RefusedCase{"UserInHost", "", "/tz.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A read error ends the body with what came before it; that is the result.
TEST(FetchUrl, ConnectionClosedMidBodyGivesWhatArrived) {
    LoopbackServer server([](LoopbackServer& s, int fd, const std::string&) {
        s.Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
    });
    EXPECT_EQ(FetchUrl(server.Url("/tz.txt"), "", "", "", "", 10), "abc");
    EXPECT_FALSE(Request.running);
}

// The default notice host lies under .invalid: such a name is never looked up.
TEST(FetchUrl, NamesUnderInvalidFailAtOnce) {
    for (const char* url : {"http://notices.kivola.invalid/tz.txt", "http://INVALID/tz.txt",
                            "http://x.invalid./tz.txt"}) {
        EXPECT_EQ(FetchUrl(url), "") << url;
        EXPECT_FALSE(Request.running);
        EXPECT_EQ(kivola::DownloadUrl(url).status, 0) << url;
    }
}

TEST(FetchUrl, RefusedConnectionIsEmpty) {
    int port = 0;
    {
        LoopbackServer gone(Answer(200, "OK", "x"));
        port = gone.Port();
    }
    EXPECT_EQ(FetchUrl("http://127.0.0.1:" + std::to_string(port) + "/tz.txt", "", "", "", "", 5),
              "");
    EXPECT_FALSE(Request.running);
}

// ---------------------------------------------------------------------------------------
// Responses come back as sent

std::string LongBody() {
    std::string body;
    for (int i = 0; i < 5000; ++i) {
        body += static_cast<char>(i % 256); // zero bytes and GBK lead bytes included
    }
    return body;
}

struct ResponseCase {
    const char* name;
    int status;
    const char* reason;
    std::string body;
    const char* extraHeaders;
};

void PrintTo(const ResponseCase& c, std::ostream* os) {
    *os << c.name;
}

class ResponseBody : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseBody, ReturnedWhole) {
    const ResponseCase& c = GetParam();
    LoopbackServer server(Answer(c.status, c.reason, c.body, c.extraHeaders));
    EXPECT_EQ(FetchUrl(server.Url("/tz.txt")), c.body);
    EXPECT_EQ(Request.response, c.body);
    EXPECT_EQ(server.Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResponseBody,
    ::testing::Values(ResponseCase{"NotFoundPage", 404, "Not Found",
                                   "<html><body><h1>404 Not Found</h1></body></html>", ""},
                      ResponseCase{"LongerThanOneReadBuffer", 200, "OK", LongBody(), ""},
                      ResponseCase{"EmptyBody", 200, "OK", "", ""},
                      // With nowhere to go, a redirect status is an answer like any other.
                      ResponseCase{"RedirectWithoutLocation", 302, "Found", "moved", ""},
                      ResponseCase{"NotModifiedWithLocation", 304, "Not Modified", "",
                                   "Location: /elsewhere\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

void Flood(LoopbackServer& s, int fd, const std::string& chunk);

// ---------------------------------------------------------------------------------------
// Redirects

// The request line's path of a request a server received.
std::string RequestPath(const std::string& request) {
    const std::string first = Parse(request).lines.at(0);
    const std::size_t a = first.find(' ');
    const std::size_t b = first.rfind(' ');
    return first.substr(a + 1, b - a - 1);
}

struct RedirectCase {
    const char* name;
    int status;
    // Request path -> Location sent back; "{port}" stands for the server's port. Any other
    // path but /final answers 404.
    std::vector<std::pair<std::string, std::string>> hops;
    std::string expected;
    std::vector<std::string> requested; // the paths asked for, in order
};

void PrintTo(const RedirectCase& c, std::ostream* os) {
    *os << c.name;
}

// A server that sends each hop of c on and answers /final with "arrived".
LoopbackServer::Handler Redirector(const RedirectCase& c) {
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
                    location.replace(at, 6, std::to_string(s.Port()));
                }
                s.Send(fd, LoopbackServer::Response(c.status, "Moved", "moved body",
                                                    "Location: " + location + "\r\n"));
                return;
            }
        }
        s.Send(fd, LoopbackServer::Response(404, "Not Found", "missing"));
    };
}

class Redirect : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(Redirect, FollowedToPlainHttpOnly) {
    const RedirectCase& c = GetParam();
    LoopbackServer server(Redirector(c));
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
    EXPECT_EQ(download.status, c.expected.empty() ? 0 : c.expected == "missing" ? 404 : 200);
}

const char* const kAbs = "http://127.0.0.1:{port}";

std::vector<std::pair<std::string, std::string>> Chain(int redirects) {
    std::vector<std::pair<std::string, std::string>> hops;
    for (int i = 0; i < redirects; ++i) {
        const std::string from = i == 0 ? "/tz.txt" : "/r" + std::to_string(i);
        const std::string to = i + 1 == redirects ? "/final" : "/r" + std::to_string(i + 1);
        hops.emplace_back(from, kAbs + to);
    }
    return hops;
}

std::vector<std::string> ChainPaths(int requests, bool final) {
    std::vector<std::string> paths{"/tz.txt"};
    for (int i = 1; i < requests; ++i) {
        paths.push_back(final && i + 1 == requests ? "/final" : "/r" + std::to_string(i));
    }
    return paths;
}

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
                     "missing", // "/dir/../final" is sent as it stands; this server knows it not
                     {"/tz.txt", "/dir/next?x=1", "/dir/../final"}},
        RedirectCase{"UserInTheHost",
                     302,
                     {{"/tz.txt", "http://user@127.0.0.1:{port}/final"}},
                     "",
                     {"/tz.txt"}}),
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

struct MethodCase {
    int status;
    const char* secondLine;
    const char* secondBody;
};

// A POST goes on as a GET after 301, 302 and 303, and stays a POST after 307 and 308.
TEST(Redirect, PostBecomesGetExceptAfter307And308) {
    const MethodCase cases[] = {{301, "GET /final HTTP/1.1", ""},
                                {302, "GET /final HTTP/1.1", ""},
                                {303, "GET /final HTTP/1.1", ""},
                                {307, "POST /final HTTP/1.1", "a=b"},
                                {308, "POST /final HTTP/1.1", "a=b"}};
    for (const MethodCase& c : cases) {
        LoopbackServer server(
            Redirector(RedirectCase{"", c.status, {{"/form", "/final"}}, "", {}}));
        EXPECT_EQ(FetchUrl(server.Url("/form"), "POST", "", "", "a=b", 10), "arrived") << c.status;
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u) << c.status;
        const Received second = Parse(requests[1]);
        EXPECT_EQ(second.lines.at(0), c.secondLine) << c.status;
        EXPECT_EQ(second.body, c.secondBody) << c.status;
    }
}

// A cookie set on the way is sent on along the chain and kept. The store lives as long as
// the process: the last answer removes it again, so the other tests never carry it.
TEST(Redirect, CookiesSetOnTheWayAreSentOn) {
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
    EXPECT_EQ(CookieLine(server.Requests()[1]), "Cookie: hop=1");
    EXPECT_EQ(FetchUrl(server.Url("/hop/again")), "again");
    EXPECT_EQ(CookieLine(server.LastRequest()), "Cookie: hop=1");
    EXPECT_EQ(FetchUrl(server.Url("/hop/after")), "arrived");
    EXPECT_EQ(CookieLine(server.LastRequest()), "");
}

// ---------------------------------------------------------------------------------------
// A download of its own

TEST(DownloadUrl, StatusBodyAndBoundsWithoutTouchingTheSharedRecord) {
    LoopbackServer server([](LoopbackServer& s, int fd, const std::string& request) {
        const std::string path = RequestPath(request);
        if (path == "/page.htm") {
            s.Send(fd, LoopbackServer::Response(200, "OK", "<p>page</p>"));
        } else if (path == "/huge") {
            s.Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            Flood(s, fd, std::string(64 * 1024, 'x'));
        } else if (path == "/cut") {
            s.Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
        } else {
            s.Send(fd, LoopbackServer::Response(404, "Not Found", "missing"));
        }
    });
    Request.url = "untouched";
    const kivola::Download page = kivola::DownloadUrl(server.Url("/page.htm"));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<p>page</p>");
    const kivola::Download missing = kivola::DownloadUrl(server.Url("/nothing"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "missing");
    for (const char* path : {"/huge", "/cut"}) {
        const kivola::Download failed = kivola::DownloadUrl(server.Url(path), 10);
        EXPECT_EQ(failed.status, 0) << path;
        EXPECT_EQ(failed.body, "") << path;
    }
    EXPECT_EQ(Request.url, "untouched");
    EXPECT_EQ(server.Requests().size(), 4u);
}

TEST(DownloadUrl, CancelledOrOverTimeGivesNothing) {
    LoopbackServer silent(
        [](LoopbackServer& s, int fd, const std::string&) { s.HoldUntilClosed(fd); });
    std::atomic<bool> cancel{false};
    kivola::Download result{1, "unset"};
    std::thread worker([&] { result = kivola::DownloadUrl(silent.Url("/tz.htm"), 60, &cancel); });
    ASSERT_TRUE(Eventually([&] { return silent.Requests().size() == 1; }));
    cancel = true;
    worker.join();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.body, "");
    EXPECT_TRUE(Eventually([&] { return silent.SawClientClose(); }));

    EXPECT_EQ(kivola::DownloadUrl(silent.Url("/tz.htm"), 1).status, 0);
}

// ---------------------------------------------------------------------------------------
// Cookies

TEST(FetchUrl, CookiesFromShortHeadersAreSentBack) {
    std::mutex lock;
    std::string toSet;
    LoopbackServer server([&](LoopbackServer& s, int fd, const std::string& request) {
        std::string extra;
        if (request.rfind("GET /set ", 0) == 0) {
            std::lock_guard<std::mutex> guard(lock);
            extra = toSet;
        }
        s.Send(fd, LoopbackServer::Response(200, "OK", "c", extra));
    });

    struct CookieStep {
        const char* name;
        std::string setHeaders;
        std::vector<std::string> sent;
        std::vector<std::string> notSent;
    };
    const std::string padding = "X-Padding: " + std::string(1100, 'p') + "\r\n";
    const std::vector<CookieStep> steps = {
        {"TwoCookies",
         "Set-Cookie: k1=one; path=/\r\nSet-Cookie: k2=two\r\n",
         {"k1=one", "k2=two"},
         {}},
        {"HeadersOver1024Bytes", "Set-Cookie: k3=three\r\n" + padding, {"k2=two"}, {"k3="}},
        {"MarkerInLowerCase", "set-cookie: k4=four\r\n", {"k4=four"}, {}},
        {"ExpiredRemoves",
         "Set-Cookie: k1=gone; expires=Thu, 01 Jan 1970 00:00:10 GMT\r\n",
         {"k2=two"},
         {"k1="}},
        {"OtherPath", "Set-Cookie: k5=five; path=/elsewhere\r\n", {"k2=two"}, {"k5="}},
        {"NoEquals", "Set-Cookie: k6\r\n", {"k2=two"}, {"k6"}},
    };
    // The cookie store lives as long as the process: these cookies go to "localhost", so
    // the other tests, which talk to 127.0.0.1, never carry them.
    const std::string origin = "http://localhost:" + std::to_string(server.Port());
    for (const CookieStep& step : steps) {
        SCOPED_TRACE(step.name);
        {
            std::lock_guard<std::mutex> guard(lock);
            toSet = step.setHeaders;
        }
        ASSERT_EQ(FetchUrl(origin + "/set"), "c");
        ASSERT_EQ(FetchUrl(origin + "/probe.txt"), "c");
        const std::string cookies = CookieLine(server.LastRequest());
        for (const std::string& s : step.sent) {
            EXPECT_NE(cookies.find(s), std::string::npos) << cookies;
        }
        for (const std::string& s : step.notSent) {
            EXPECT_EQ(cookies.find(s), std::string::npos) << cookies;
        }
    }

    // The store is keyed by host: another name for the same server gets none of them.
    ASSERT_EQ(FetchUrl(server.Url("/probe.txt")), "c");
    EXPECT_EQ(CookieLine(server.LastRequest()), "");
}

// ---------------------------------------------------------------------------------------
// The wait, the time limit and abandoned requests

TEST(FetchUrl, SilentServerGivesEmptyAtTheLimitWhileEventsRun) {
    LoopbackServer silent(
        [](LoopbackServer& s, int fd, const std::string&) { s.HoldUntilClosed(fd); });
    int calls = 0;
    EXPECT_EQ(FetchUrl(silent.Url("/tz.txt"), "", "", "", "", 2, [&] { ++calls; }), "");
    EXPECT_GT(calls, 20);
    EXPECT_FALSE(Request.running);
    EXPECT_EQ(Request.response, "");
    EXPECT_EQ(silent.Requests().size(), 1u);
    // The abandoned transfer is cancelled, not left hanging on the connection.
    EXPECT_TRUE(Eventually([&] { return silent.SawClientClose(); }));

    // The next request starts afresh and nothing of the old one turns up.
    LoopbackServer fresh(Answer(200, "OK", "fresh"));
    EXPECT_EQ(FetchUrl(fresh.Url("/tz.txt")), "fresh");
    EXPECT_EQ(Request.response, "fresh");
    EXPECT_EQ(Request.url, fresh.Url("/tz.txt"));
}

// Only 0 stands for the default limit: a negative one has passed before the wait begins.
TEST(FetchUrl, NegativeTimeLimitGivesEmptyAtOnce) {
    LoopbackServer silent(
        [](LoopbackServer& s, int fd, const std::string&) { s.HoldUntilClosed(fd); });
    int calls = 0;
    std::string result = "unset";
    // Were the limit taken for the 90-second default, the callback ends the wait instead.
    EXPECT_NO_THROW(result = FetchUrl(silent.Url("/tz.txt"), "", "", "", "", -1, [&] {
                        if (++calls > 300) {
                            throw std::runtime_error("still waiting");
                        }
                    }));
    EXPECT_EQ(result, "");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Request.running);
}

TEST(FetchUrl, ANestedCallWhileWaitingIsRefused) {
    LoopbackServer server([](LoopbackServer& s, int fd, const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s.Send(fd, LoopbackServer::Response(200, "OK", "outer"));
    });
    std::vector<std::string> nested;
    const std::string result = FetchUrl(server.Url("/tz.txt"), "", "", "", "", 10, [&] {
        if (nested.empty()) {
            nested.push_back(FetchUrl(server.Url("/nested.txt")));
        }
    });
    EXPECT_EQ(result, "outer");
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0], "");
    EXPECT_EQ(server.Requests().size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Hostile servers

struct HostileCase {
    const char* name;
    LoopbackServer::Handler handler;
    int timeLimit;
    std::size_t maxBytesSent; // the client must have stopped taking data by then
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileServer : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileServer, EmptyResultAndTheProgramGoesOn) {
    const HostileCase& c = GetParam();
    LoopbackServer server(c.handler);
    EXPECT_EQ(FetchUrl(server.Url("/tz.txt"), "", "", "", "", c.timeLimit), "");
    EXPECT_FALSE(Request.running);
    ASSERT_TRUE(Eventually([&] { return server.Handled() == 1; }));
    EXPECT_LT(server.BytesSent(), c.maxBytesSent);
}

// Sends chunk after chunk until the client goes away.
void Flood(LoopbackServer& s, int fd, const std::string& chunk) {
    while (!s.Stopping() && s.Send(fd, chunk)) {
    }
}

constexpr std::size_t kMiB = 1u << 20;

INSTANTIATE_TEST_SUITE_P(
    Table, HostileServer,
    ::testing::Values(HostileCase{"EndlessBody",
                                  [](LoopbackServer& s, int fd, const std::string&) {
                                      s.Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
                                      Flood(s, fd, std::string(64 * 1024, 'x'));
                                  },
                                  30, 64 * kMiB},
                      HostileCase{
                          "GigabytesDeclared",
                          [](LoopbackServer& s, int fd, const std::string&) {
                              s.Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n\r\n");
                              Flood(s, fd, std::string(64 * 1024, 'x'));
                          },
                          30, 64 * kMiB},
                      HostileCase{"HeadersThatNeverEnd",
                                  [](LoopbackServer& s, int fd, const std::string&) {
                                      s.Send(fd, "HTTP/1.1 200 OK\r\n");
                                      Flood(s, fd, "X-Filler: " + std::string(1000, 'h') + "\r\n");
                                  },
                                  30, 64 * kMiB},
                      HostileCase{"OneHeaderLineThatNeverEnds",
                                  [](LoopbackServer& s, int fd, const std::string&) {
                                      s.Send(fd, "HTTP/1.1 200 OK\r\nX-Filler: ");
                                      Flood(s, fd, std::string(64 * 1024, 'h'));
                                  },
                                  30, 64 * kMiB},
                      HostileCase{"StallsAfterAFewBytes",
                                  [](LoopbackServer& s, int fd, const std::string&) {
                                      s.Send(fd,
                                             "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
                                      s.HoldUntilClosed(fd);
                                  },
                                  1, kMiB}),
    [](const auto& info) { return std::string(info.param.name); });
