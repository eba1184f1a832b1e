// FetchUrl against real HTTP servers on 127.0.0.1 that the tests start themselves.

#include "notices/Http.h"
#include "notices/HttpTestSupport.h"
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
using kivola::test::Answer;
using kivola::test::CookieLine;
using kivola::test::Eventually;
using kivola::test::LoopbackServer;
using kivola::test::Parse;
using kivola::test::Received;
using kivola::test::RequestPath;

namespace {

// The Accept line FetchUrl adds unless the caller's headers hold the text "Accept: " in any letter
// case. The table below expects it after the caller's lines and before the Referer.
constexpr const char* kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*";
// The User-Agent line every case here expects right after Host, in both the GET and the POST
// tables. No case lets the caller's headers replace it.
constexpr const char* kUserAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

} // namespace

// ---------------------------------------------------------------------------------------
// The request as it goes out

struct HeaderCase {
    // Names the generated test through the lambda at the end of the instantiation, and is what
    // PrintTo shows.
    const char* name;
    // Passed as FetchUrl's fourth argument, each line ending in CRLF as it goes on the wire. An
    // empty string means the caller adds nothing.
    const char* callerHeaders;
    // The marker "REFERER" in this list stands for a Referer line naming the request's own URL.
    // That URL holds the server's port, which is only known once the server runs.
    std::vector<std::string> extraLines; // after Host and User-Agent, in order
};

// gtest prints a failing parameter through this. Printing the name alone keeps the output readable
// instead of a dump of the struct's bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class GetHeaders : public ::testing::TestWithParam<HeaderCase> {};

// Compares the whole request byte for byte, so a reordered header, a line the library adds on its
// own or a missing blank line each fails the case.
TEST_P(GetHeaders, ExactRequestBytes) {
    const HeaderCase& c = GetParam();
    // Each case starts its own server, so LastRequest holds this case's request and nothing older.
    LoopbackServer server(Answer(200, "OK", "ok"));
    const std::string url = server.Url("/tz.txt");
    // An empty method and empty proxy text give a direct GET.
    EXPECT_EQ(FetchUrl(url, "", "", c.callerHeaders), "ok");

    // Host carries the port exactly as the URL does, followed by the fixed User-Agent.
    std::string expected =
        "GET /tz.txt HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n" +
        kUserAgent + "\r\n";
    // The line is taken by value so the REFERER marker can be replaced without touching the shared
    // table.
    for (std::string line : c.extraLines) {
        if (line == "REFERER") {
            line = "Referer: " + url;
        }
        expected += line + "\r\n";
    }
    // The blank line ends the head. A GET carries no body, so nothing may follow it.
    expected += "\r\n";
    EXPECT_EQ(server.LastRequest(), expected);
}

// CallerInLowerCase keeps the Referer and Accept-Language defaults and drops only ours for Accept.
// CallerGivesAllThree shows each default is dropped whenever the caller already sends that header
// in any letter case.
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
    // Sent as FetchUrl's fifth argument. An empty body means no Content-Type or Content-Length
    // line at all.
    const char* body;
    std::vector<std::string> extraLines; // after the three default lines
};

void PrintTo(const PostCase& c, std::ostream* os) {
    *os << c.name;
}

class PostBody : public ::testing::TestWithParam<PostCase> {};

// Compares the head as Parse's list of lines and the body apart. The expected list is built from
// the request line and the defaults, and then the case's lines are added.
TEST_P(PostBody, ContentHeadersOnlyWithABody) {
    const PostCase& c = GetParam();
    LoopbackServer server(Answer(200, "OK", "posted"));
    const std::string url = server.Url("/form");
    // The method "POST" is given in capitals, which the refused cases below show is required.
    EXPECT_EQ(FetchUrl(url, "POST", "", "", c.body), "posted");

    // For a POST with no caller headers, the defaults come in one fixed order, and the Referer
    // names the URL itself.
    std::vector<std::string> expected = {"POST /form HTTP/1.1",
                                         "Host: 127.0.0.1:" + std::to_string(server.Port()),
                                         kUserAgent,
                                         kAccept,
                                         "Referer: " + url,
                                         "Accept-Language: zh-cn"};
    // Any content headers come after the defaults, so an empty case adds nothing here.
    expected.insert(expected.end(), c.extraLines.begin(), c.extraLines.end());
    const Received got = Parse(server.LastRequest());
    EXPECT_EQ(got.lines, expected);
    // With an empty body, Parse yields an empty string, since nothing follows the blank line.
    EXPECT_EQ(got.body, c.body);
}

// ThreeBytes: Content-Length 3 is the byte count of "a=b", sent as form data.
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
    // Only the path in the request line shows a direct connection: proxy text made only of spaces
    // counts as none.
    EXPECT_EQ(Parse(server.LastRequest()).lines.at(0), "GET /d.txt HTTP/1.1");

    // Through the proxy (our server): the absolute URL of a host that need not resolve.
    EXPECT_EQ(FetchUrl("http://Notice.Example.invalid/tz.txt", "", "127.0.0.1:" + port), "via");
    // Through a proxy, the request line holds the absolute URL with the host lowered in case. The
    // made-up host under .invalid is never looked up, because the proxy gets the whole URL.
    const Received got = Parse(server.LastRequest());
    EXPECT_EQ(got.lines.at(0), "GET http://notice.example.invalid/tz.txt HTTP/1.1");
    // Host names the target, not the proxy, and carries no port, since the URL gave none.
    EXPECT_EQ(got.lines.at(1), "Host: notice.example.invalid");
}

// ---------------------------------------------------------------------------------------
// Failing at once

struct RefusedCase {
    const char* name;
    // The refused values show the method must match exactly in case: "get" and "Post" are turned
    // away just like PUT.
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
    // For LineBreakInUrl, the suffix brings a CR LF and a second header line into the URL.
    std::string url = server.Url(c.urlSuffix);
    // A user@ part cannot be built from a suffix, so this case rebuilds the whole URL and leaves
    // its urlSuffix unused.
    if (std::string(c.name) == "UserInHost") {
        url = "http://user@127.0.0.1:" + std::to_string(server.Port()) + "/tz.txt";
    }
    // Each refusal returns an empty string.
    EXPECT_EQ(FetchUrl(url, c.method), "");
    // A cleared running flag shows no transfer was left marked as under way.
    EXPECT_FALSE(Request.running);
    // The server saw no request at all, so each refusal happens before any connection is made.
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
    // Declares 100 bytes, sends 3 and returns without the rest.
    LoopbackServer server([](LoopbackServer& s, int fd, const std::string&) {
        s.Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
    });
    // The sixth argument is the time limit in seconds. FetchUrl gives back the 3 bytes that came,
    // while DownloadUrl with the same answer reports status 0 and an empty body.
    EXPECT_EQ(FetchUrl(server.Url("/tz.txt"), "", "", "", "", 10), "abc");
    EXPECT_FALSE(Request.running);
}

// The default notice host lies under .invalid: such a name is never looked up.
TEST(FetchUrl, NamesUnderInvalidFailAtOnce) {
    // Three spellings of the rule: a subdomain, the bare name in capitals, and a name ending in
    // the root dot.
    for (const char* url : {"http://notices.kivola.invalid/tz.txt", "http://INVALID/tz.txt",
                            "http://x.invalid./tz.txt"}) {
        EXPECT_EQ(FetchUrl(url), "") << url;
        EXPECT_FALSE(Request.running);
        // DownloadUrl refuses the same names with status 0, its sign of failure.
        EXPECT_EQ(kivola::DownloadUrl(url).status, 0) << url;
    }
}

TEST(FetchUrl, RefusedConnectionIsEmpty) {
    int port = 0;
    {
        // The server lives only in this block, so its port is free and nothing listens there when
        // the fetch runs.
        LoopbackServer gone(Answer(200, "OK", "x"));
        port = gone.Port();
    }
    // The connection is refused, and the 5-second limit bounds how long the test can wait.
    EXPECT_EQ(FetchUrl("http://127.0.0.1:" + std::to_string(port) + "/tz.txt", "", "", "", "", 5),
              "");
    EXPECT_FALSE(Request.running);
}

// ---------------------------------------------------------------------------------------
// Responses come back as sent

std::string LongBody() {
    std::string body;
    // 5000 bytes run through every byte value 0 to 255 about twenty times, so a body handled as
    // text rather than bytes would show up.
    for (int i = 0; i < 5000; ++i) {
        body += static_cast<char>(i % 256); // zero bytes and GBK lead bytes included
    }
    return body;
}

struct ResponseCase {
    const char* name;
    int status;
    const char* reason;
    // A std::string rather than a char pointer, so the zero bytes of LongBody are kept.
    std::string body;
    // Added to the response head after the standard lines, each ending in CRLF.
    const char* extraHeaders;
};

void PrintTo(const ResponseCase& c, std::ostream* os) {
    *os << c.name;
}

class ResponseBody : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseBody, ReturnedWhole) {
    const ResponseCase& c = GetParam();
    LoopbackServer server(Answer(c.status, c.reason, c.body, c.extraHeaders));
    // The body comes back both as the result and in Request.response, the shared record.
    EXPECT_EQ(FetchUrl(server.Url("/tz.txt")), c.body);
    EXPECT_EQ(Request.response, c.body);
    // Exactly one request per case: no retry, and neither the 302 without a Location nor the 304
    // with one is followed.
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

// Declared here so the download test can use it; it is defined beside the hostile-server cases.
void Flood(LoopbackServer& s, int fd, const std::string& chunk);

// ---------------------------------------------------------------------------------------
// A download of its own

TEST(DownloadUrl, StatusBodyAndBoundsWithoutTouchingTheSharedRecord) {
    // One server serves all four paths, and the request path picks the answer.
    LoopbackServer server([](LoopbackServer& s, int fd, const std::string& request) {
        const std::string path = RequestPath(request);
        if (path == "/page.htm") {
            s.Send(fd, LoopbackServer::Response(200, "OK", "<p>page</p>"));
        } else if (path == "/huge") {
            // A body with no length that only ends when the client leaves, kept open by Flood.
            s.Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            Flood(s, fd, std::string(64 * 1024, 'x'));
        } else if (path == "/cut") {
            s.Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
        } else {
            s.Send(fd, LoopbackServer::Response(404, "Not Found", "missing"));
        }
    });
    // A marker in the shared record proves that DownloadUrl, unlike FetchUrl, leaves Request
    // alone.
    Request.url = "untouched";
    const kivola::Download page = kivola::DownloadUrl(server.Url("/page.htm"));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<p>page</p>");
    const kivola::Download missing = kivola::DownloadUrl(server.Url("/nothing"));
    // A 404 is still a download: its status and body come back as sent.
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "missing");
    for (const char* path : {"/huge", "/cut"}) {
        // Both an endless body and a cut-short one give status 0 and an empty body, not a partial
        // one.
        const kivola::Download failed = kivola::DownloadUrl(server.Url(path), 10);
        EXPECT_EQ(failed.status, 0) << path;
        EXPECT_EQ(failed.body, "") << path;
    }
    EXPECT_EQ(Request.url, "untouched");
    // Four requests, one per path asked: nothing is retried.
    EXPECT_EQ(server.Requests().size(), 4u);
}

TEST(DownloadUrl, CancelledOrOverTimeGivesNothing) {
    LoopbackServer silent(
        [](LoopbackServer& s, int fd, const std::string&) { s.HoldUntilClosed(fd); });
    std::atomic<bool> cancel{false};
    // Starts with values a failure must overwrite, so status 0 and an empty body prove DownloadUrl
    // returned.
    kivola::Download result{1, "unset"};
    // DownloadUrl blocks, so it runs on its own thread while this thread sets the cancel flag, its
    // third argument.
    std::thread worker([&] { result = kivola::DownloadUrl(silent.Url("/tz.htm"), 60, &cancel); });
    // Waits until the request has reached the server, so the cancel lands during the transfer and
    // not before it.
    ASSERT_TRUE(Eventually([&] { return silent.Requests().size() == 1; }));
    cancel = true;
    worker.join();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.body, "");
    // Cancelling closes the connection rather than leaving it open to the silent server.
    EXPECT_TRUE(Eventually([&] { return silent.SawClientClose(); }));

    // Without a cancel flag, the 1-second limit alone ends the wait with status 0.
    EXPECT_EQ(kivola::DownloadUrl(silent.Url("/tz.htm"), 1).status, 0);
}

// ---------------------------------------------------------------------------------------
// Cookies

TEST(FetchUrl, CookiesFromShortHeadersAreSentBack) {
    // The handler runs on the server's thread while the loop below changes toSet, so both take
    // this lock.
    std::mutex lock;
    std::string toSet;
    LoopbackServer server([&](LoopbackServer& s, int fd, const std::string& request) {
        std::string extra;
        // Only answers to /set carry Set-Cookie lines, so each /probe.txt request shows what the
        // store kept.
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
    // 1100 bytes of padding push the response head past 1024 bytes for the HeadersOver1024Bytes
    // step.
    const std::string padding = "X-Padding: " + std::string(1100, 'p') + "\r\n";
    // The steps build on each other: k2 set in the first step is still expected at the end.
    // HeadersOver1024Bytes: a cookie in a head that long is not kept. ExpiredRemoves: an expiry
    // date in the past deletes k1. OtherPath: a path that does not match /probe.txt keeps k5 off
    // the probe. NoEquals: a cookie with no "=" is not kept.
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
        // The first fetch sets the cookies, and the second lets the Cookie line show what was
        // stored.
        ASSERT_EQ(FetchUrl(origin + "/set"), "c");
        ASSERT_EQ(FetchUrl(origin + "/probe.txt"), "c");
        // Cookie order in the line is not fixed, so each check looks for a piece of text anywhere
        // in it.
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
    // An empty string means the request had no Cookie line at all.
    EXPECT_EQ(CookieLine(server.LastRequest()), "");
}

// ---------------------------------------------------------------------------------------
// The wait, the time limit and abandoned requests

TEST(FetchUrl, SilentServerGivesEmptyAtTheLimitWhileEventsRun) {
    LoopbackServer silent(
        [](LoopbackServer& s, int fd, const std::string&) { s.HoldUntilClosed(fd); });
    int calls = 0;
    // A 2-second limit, and a seventh argument the wait calls again and again until it ends.
    EXPECT_EQ(FetchUrl(silent.Url("/tz.txt"), "", "", "", "", 2, [&] { ++calls; }), "");
    // More than 20 calls in 2 seconds show the wait keeps handing control to the callback rather
    // than blocking.
    EXPECT_GT(calls, 20);
    EXPECT_FALSE(Request.running);
    // A timeout leaves the shared response empty.
    EXPECT_EQ(Request.response, "");
    EXPECT_EQ(silent.Requests().size(), 1u);
    // The abandoned transfer is cancelled, not left hanging on the connection.
    EXPECT_TRUE(Eventually([&] { return silent.SawClientClose(); }));

    // The next request starts afresh and nothing of the old one turns up.
    LoopbackServer fresh(Answer(200, "OK", "fresh"));
    // A new server and a successful fetch show the record is refilled: response and url both
    // belong to this request.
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
    // Exactly one callback runs before the spent limit ends the wait.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Request.running);
}

TEST(FetchUrl, ANestedCallWhileWaitingIsRefused) {
    LoopbackServer server([](LoopbackServer& s, int fd, const std::string&) {
        // The 100 ms delay keeps the outer request waiting, so the callback runs while it is in
        // progress.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s.Send(fd, LoopbackServer::Response(200, "OK", "outer"));
    });
    std::vector<std::string> nested;
    const std::string result = FetchUrl(server.Url("/tz.txt"), "", "", "", "", 10, [&] {
        // Only the first callback tries a nested fetch, so exactly one attempt is made.
        if (nested.empty()) {
            nested.push_back(FetchUrl(server.Url("/nested.txt")));
        }
    });
    EXPECT_EQ(result, "outer");
    ASSERT_EQ(nested.size(), 1u);
    // The nested call is refused with an empty result, and the outer one still gets its answer.
    EXPECT_EQ(nested[0], "");
    // The server saw only the outer request, so the nested one was never sent.
    EXPECT_EQ(server.Requests().size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Hostile servers

struct HostileCase {
    const char* name;
    LoopbackServer::Handler handler;
    // The time limit in seconds passed to FetchUrl.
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
    // Every hostile answer ends in an empty result.
    EXPECT_EQ(FetchUrl(server.Url("/tz.txt"), "", "", "", "", c.timeLimit), "");
    EXPECT_FALSE(Request.running);
    // Flood only returns once the client has gone, so the handler finishing shows the client
    // dropped the connection.
    ASSERT_TRUE(Eventually([&] { return server.Handled() == 1; }));
    // Bytes the server managed to send before the client stopped reading, which shows how much it
    // took in.
    EXPECT_LT(server.BytesSent(), c.maxBytesSent);
}

// Sends chunk after chunk until the client goes away.
void Flood(LoopbackServer& s, int fd, const std::string& chunk) {
    // The loop ends when Send fails because the client closed, or when the server is shutting
    // down.
    while (!s.Stopping() && s.Send(fd, chunk)) {
    }
}

// 1 MiB, 1048576 bytes. The bounds below are 64 MiB for floods and 1 MiB for the stalled case.
constexpr std::size_t kMiB = 1u << 20;

// EndlessBody has no length and never closes. GigabytesDeclared declares 5000000000 bytes, more
// than 32 bits can count. The two header cases never reach the blank line. StallsAfterAFewBytes
// sends 3 of 100 bytes and then holds the connection, so its 1-second limit ends the fetch and it
// cannot send more than 1 MiB.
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
