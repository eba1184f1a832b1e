#include "notices/Http.h"

#include "notices/HttpText.h"

#include "notices/CurlLibrary.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace kivola {

using namespace httptext;

RequestState Request;

namespace {

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr std::string_view kAcceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";
constexpr std::string_view kAcceptLanguageLine = "Accept-Language: zh-cn\r\n";
constexpr std::string_view kContentTypeLine = "Content-Type: application/x-www-form-urlencoded\r\n";
constexpr std::string_view kCookieMarker = "Set-Cookie: ";
constexpr int kDefaultTimeLimit = 90;
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

// State shared by the caller and every worker, abandoned ones included. It is never freed:
// an abandoned worker may still be winding down while the process exits.
struct Shared {
    std::mutex lock;
    std::condition_variable finished;
    // Bumped for every new request and at every abandonment; a worker whose number is no
    // longer current cancels its transfer and discards whatever it produced.
    std::atomic<std::uint64_t> generation{0};
    // The process-wide cookie store: a libcurl handle that never performs a transfer.
    CURL* cookieJar = nullptr;
};

Shared& TheShared() {
    static Shared* shared = new Shared;
    return *shared;
}

thread_local std::uint64_t t_generation = 0;
bool g_fetching = false;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl::Library().global_init(CURL_GLOBAL_DEFAULT); });
}

// The headers text completed with the default lines the caller did not give.
std::string CompleteHeaders(std::string headers, const std::string& url) {
    if (FindNoCase(headers, "Accept: ") == std::string::npos) {
        headers += kAcceptLine;
    }
    if (FindNoCase(headers, "Referer: ") == std::string::npos) {
        headers += "Referer: " + url + "\r\n";
    }
    if (FindNoCase(headers, "Accept-Language: ") == std::string::npos) {
        headers += kAcceptLanguageLine;
    }
    return headers;
}

// One "Set-Cookie: " line's rest ("name=data") as a line of libcurl's cookie-file format,
// host-only for host; empty when the cookie is unusable.
std::string CookieFileLine(const std::string& host, std::string_view rest) {
    const std::size_t eq = rest.find('=');
    if (eq == std::string_view::npos) {
        return {};
    }
    const std::string_view name = Trim(rest.substr(0, eq));
    const std::string_view data = rest.substr(eq + 1);
    const std::size_t semi = data.find(';');
    const std::string_view value = Trim(data.substr(0, semi));
    if (name.empty() || name.find(';') != std::string_view::npos || HasControlBytes(name) ||
        HasControlBytes(value)) {
        return {};
    }
    std::string path = "/";
    bool secure = false;
    bool haveMaxAge = false;
    long long expires = 0; // 0: a session cookie
    std::size_t from = semi;
    while (from != std::string_view::npos) {
        const std::size_t next = data.find(';', from + 1);
        const std::string_view attr = Trim(data.substr(from + 1, next - from - 1));
        from = next;
        const std::size_t aeq = attr.find('=');
        const std::string key = ToLower(Trim(attr.substr(0, aeq)));
        const std::string_view val =
            aeq == std::string_view::npos ? std::string_view{} : Trim(attr.substr(aeq + 1));
        if (key == "path" && !val.empty() && val.front() == '/' && !HasControlBytes(val)) {
            path = std::string(val);
        } else if (key == "secure") {
            secure = true;
        } else if (key == "max-age" && !val.empty()) {
            const long long seconds = LeadingNumber(val);
            expires = seconds <= 0 ? 1 : static_cast<long long>(std::time(nullptr)) + seconds;
            haveMaxAge = true;
        } else if (key == "expires" && !haveMaxAge && !val.empty()) {
            const time_t when = curl::Library().getdate(std::string(val).c_str(), nullptr);
            if (when != -1) {
                expires = when <= 0 ? 1 : static_cast<long long>(when);
            }
        }
    }
    return host + "\tFALSE\t" + path + "\t" + (secure ? "TRUE" : "FALSE") + "\t" +
           std::to_string(expires) + "\t" + std::string(name) + "\t" + std::string(value);
}

// The cookies of one response, from its raw headers, in libcurl's cookie-file format.
std::vector<std::string> CookiesFromHeaders(const std::string& host, const std::string& raw) {
    std::vector<std::string> cookies;
    // The raw headers count only when they fit the header buffer with its terminating zero.
    if (raw.size() >= kCookieHeaderBytes || FindNoCase(raw, kCookieMarker) == std::string::npos) {
        return cookies;
    }
    for (const std::string& line : SplitLines(raw)) {
        if (line.size() >= kCookieMarker.size() &&
            ToLower(line.substr(0, kCookieMarker.size())) == ToLower(kCookieMarker)) {
            std::string cookie = CookieFileLine(host, std::string_view(line).substr(12));
            if (!cookie.empty()) {
                cookies.push_back(std::move(cookie));
            }
        }
    }
    return cookies;
}

std::vector<std::string> JarLines(CURL* jar) {
    std::vector<std::string> lines;
    struct curl_slist* list = nullptr;
    if (jar != nullptr &&
        curl::Library().easy_getinfo(jar, CURLINFO_COOKIELIST, &list) == CURLE_OK) {
        for (struct curl_slist* item = list; item != nullptr; item = item->next) {
            lines.emplace_back(item->data);
        }
        curl::Library().slist_free_all(list);
    }
    return lines;
}

// What one transfer collects; the callbacks see only this.
struct Transfer {
    // Whether the request has been given up (time limit, cancellation): the transfer stops
    // and its result is discarded.
    const std::function<bool()>* abandoned = nullptr;
    std::string body;
    std::string rawHeaders; // of the final response
    std::size_t headerBytes = 0;
    bool bodyStarted = false;
    bool overLimit = false;

    bool Abandoned() const { return (*abandoned)(); }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (t->Abandoned()) {
        return 0;
    }
    if (t->body.size() + length > kMaxResponseBytes) {
        t->overLimit = true;
        return 0;
    }
    t->bodyStarted = true;
    t->body.append(data, length);
    return length;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    t->headerBytes += length;
    if (t->Abandoned()) {
        return 0;
    }
    if (t->headerBytes > kMaxHeaderBytes) {
        t->overLimit = true;
        return 0;
    }
    const std::string_view line(data, length);
    if (t->bodyStarted) {
        return length; // trailers after the body are not the response's headers
    }
    if (line.substr(0, 5) == "HTTP/") {
        t->rawHeaders.clear(); // an interim response came before: keep only the last
    }
    t->rawHeaders.append(line);
    return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->Abandoned() ? 1 : 0;
}

struct Outcome {
    std::string response;
    std::string headers; // completed headers text; empty when never completed
    std::vector<std::string> cookies;
    long status = 0; // of the final response; 0 when none came whole
};

std::string EscapePath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ') {
            out += "%20";
        } else {
            out += c;
        }
    }
    return out;
}

bool IsReservedInvalid(const std::string& host) {
    constexpr std::string_view kInvalid = ".invalid";
    std::string name = host;
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    return name == "invalid" ||
           (name.size() > kInvalid.size() &&
            name.compare(name.size() - kInvalid.size(), kInvalid.size(), kInvalid) == 0);
}

// One hop of a request: the request as it goes out, and what came back.
struct Hop {
    std::string url;
    bool post = false;
    std::string body;
};

struct HopResult {
    bool usable = false; // neither over a bound nor abandoned
    bool complete = false;
    long status = 0;
    std::string body;
    std::string rawHeaders;
};

HopResult PerformHop(const std::function<bool()>& abandoned, const Hop& hop,
                     const std::string& completedHeaders, const std::string& proxyText,
                     const std::vector<std::string>& jarLines) {
    HopResult result;
    std::string host;
    int port = 0;
    if (!UrlEndpoint(hop.url, host, port)) {
        return result;
    }
    const std::string proxy(Trim(proxyText));
    // Names under .invalid never resolve: asking the name servers for one could only cost
    // the caller time (a proxy may know better).
    if (proxy.empty() && IsReservedInvalid(host)) {
        return result;
    }
    const std::string path = UrlPath(hop.url);
    std::string headers = completedHeaders;
    if (hop.post && !hop.body.empty()) {
        headers += kContentTypeLine;
        headers += "Content-Length: " + std::to_string(hop.body.size()) + "\r\n";
    }

    CURL* curl = curl::Library().easy_init();
    if (curl == nullptr) {
        return result;
    }
    struct curl_slist* list = nullptr;
    for (const std::string& line : SplitLines(headers)) {
        list = curl::Library().slist_append(list, line.c_str());
    }
    // A header named with nothing after its colon keeps libcurl from sending its own.
    list = curl::Library().slist_append(list, "Accept:");
    list = curl::Library().slist_append(list, "Expect:");
    if (hop.post && hop.body.empty()) {
        list = curl::Library().slist_append(list, "Content-Type:");
        list = curl::Library().slist_append(list, "Content-Length:");
    }

    const std::string portText = std::to_string(port);
    const std::string target = EscapePath(
        proxy.empty() ? path
                      : "http://" + host + (port == kDefaultHttpPort ? "" : ":" + portText) + path);
    const std::string curlUrl = "http://" + host + ":" + portText + "/";

    Transfer transfer;
    transfer.abandoned = &abandoned;
    curl::Library().easy_setopt(curl, CURLOPT_URL, curlUrl.c_str());
    curl::Library().easy_setopt(curl, CURLOPT_REQUEST_TARGET, target.c_str());
    curl::Library().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl::Library().easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl::Library().easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl::Library().easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // Set even when empty, so that proxy settings from the environment never apply.
    const std::string proxyUrl = proxy.empty() ? std::string() : "http://" + proxy;
    curl::Library().easy_setopt(curl, CURLOPT_PROXY, proxyUrl.c_str());
    curl::Library().easy_setopt(curl, CURLOPT_NOPROXY, "");
    // Redirects are followed by the caller, hop by hop, under its own rules.
    curl::Library().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl::Library().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl::Library().easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(kMaxResponseBytes));
    curl::Library().easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl::Library().easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl::Library().easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl::Library().easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl::Library().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl::Library().easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl::Library().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (hop.post) {
        curl::Library().easy_setopt(curl, CURLOPT_POST, 1L);
        curl::Library().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(hop.body.size()));
        curl::Library().easy_setopt(curl, CURLOPT_POSTFIELDS, hop.body.data());
    } else {
        curl::Library().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    // The stored cookies ride on this transfer's own copy of the store; whatever the
    // response sets there dies with the handle, and only the header rule below stores.
    for (const std::string& line : jarLines) {
        curl::Library().easy_setopt(curl, CURLOPT_COOKIELIST, line.c_str());
    }

    // A send or read error leaves what was received.
    result.complete = curl::Library().easy_perform(curl) == CURLE_OK;
    curl::Library().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl::Library().easy_cleanup(curl);
    curl::Library().slist_free_all(list);

    if (transfer.overLimit || transfer.Abandoned()) {
        return result;
    }
    result.usable = true;
    result.body = std::move(transfer.body);
    result.rawHeaders = std::move(transfer.rawHeaders);
    return result;
}

bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The value of the response's Location header; empty when it has none.
std::string LocationHeader(const std::string& rawHeaders) {
    for (const std::string& line : SplitLines(rawHeaders)) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && ToLower(Trim(line.substr(0, colon))) == "location") {
            return std::string(Trim(std::string_view(line).substr(colon + 1)));
        }
    }
    return {};
}

// One request with its redirects: up to kMaxRedirects hops to plain-http URLs are followed.
// A redirect beyond them or to any other scheme ends the request with an empty result.
Outcome Perform(const std::function<bool()>& abandoned, const RequestState& in,
                std::vector<std::string> jarLines) {
    Outcome out;
    std::string host;
    int port = 0;
    if (!UrlEndpoint(in.url, host, port)) {
        return out;
    }

    const std::string headers = CompleteHeaders(in.headers, in.url);
    out.headers = headers;
    const bool isGet = in.method.empty() || in.method == "GET";
    const bool isPost = in.method == "POST";
    if (!isGet && !isPost) {
        return out;
    }

    Hop hop{in.url, isPost, in.body};
    for (int redirects = 0;; ++redirects) {
        HopResult result = PerformHop(abandoned, hop, headers, in.proxy, jarLines);
        if (!result.usable) {
            return out;
        }
        for (std::string& cookie : CookiesFromHeaders(UrlHost(hop.url), result.rawHeaders)) {
            jarLines.push_back(cookie); // sent on along the chain
            out.cookies.push_back(std::move(cookie));
        }
        const std::string location = LocationHeader(result.rawHeaders);
        if (!IsRedirectStatus(result.status) || location.empty()) {
            out.response = std::move(result.body);
            out.status = result.complete ? result.status : 0;
            return out;
        }
        const std::string next = RedirectTarget(hop.url, location);
        if (redirects == kMaxRedirects || next.empty()) {
            return out;
        }
        // As browsers do: a 303, and a 301 or 302 answering a POST, go on as a plain GET.
        if (result.status == 303 || (hop.post && result.status != 307 && result.status != 308)) {
            hop.post = false;
            hop.body.clear();
        }
        hop.url = next;
    }
}

void StoreCookies(Shared& shared, const std::vector<std::string>& cookies) {
    if (!cookies.empty() && shared.cookieJar == nullptr) {
        shared.cookieJar = curl::Library().easy_init();
    }
    for (const std::string& cookie : cookies) {
        curl::Library().easy_setopt(shared.cookieJar, CURLOPT_COOKIELIST, cookie.c_str());
    }
}

} // namespace

void RunRequest() {
    GlobalInit();
    Shared& shared = TheShared();
    RequestState in;
    std::uint64_t generation = 0;
    std::vector<std::string> jarLines;
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        generation = t_generation != 0 ? t_generation : shared.generation.load();
        if (generation != shared.generation.load()) {
            return; // abandoned before it began
        }
        in = Request;
        jarLines = JarLines(shared.cookieJar);
    }

    const std::function<bool()> abandoned = [&shared, generation] {
        return shared.generation.load() != generation;
    };
    Outcome out = Perform(abandoned, in, std::move(jarLines));

    {
        std::lock_guard<std::mutex> guard(shared.lock);
        if (generation != shared.generation.load()) {
            return; // abandoned: its result belongs to nobody
        }
        if (!out.headers.empty()) {
            Request.headers = out.headers;
        }
        Request.response = std::move(out.response);
        StoreCookies(shared, out.cookies);
        Request.running = false;
    }
    shared.finished.notify_all();
}

std::string FetchUrl(const std::string& url, const std::string& method, const std::string& proxy,
                     const std::string& headers, const std::string& body, int timeLimit,
                     const std::function<void()>& processEvents) {
    if (g_fetching) {
        return {}; // called from an event handler while a request runs
    }
    g_fetching = true;
    struct Reset {
        ~Reset() { g_fetching = false; }
    } reset;

    GlobalInit();
    Shared& shared = TheShared();
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        generation = ++shared.generation;
        Request.url = url;
        Request.method = method;
        Request.proxy = proxy;
        Request.headers = headers;
        Request.body = body;
        Request.response.clear();
        Request.running = true;
    }

    // Only 0 stands for the default; a negative limit has passed before the wait begins.
    const auto limit = std::chrono::seconds(timeLimit != 0 ? timeLimit : kDefaultTimeLimit);
    const auto start = std::chrono::steady_clock::now();
    std::thread worker;
    try {
        worker = std::thread([generation] {
            t_generation = generation;
            RunRequest();
        });
    } catch (...) {
        std::lock_guard<std::mutex> guard(shared.lock);
        ++shared.generation;
        Request.response.clear();
        Request.running = false;
        return {};
    }

    bool abandoned = false;
    auto abandon = [&] {
        std::lock_guard<std::mutex> guard(shared.lock);
        if (Request.running && shared.generation.load() == generation) {
            ++shared.generation; // the worker sees this, cancels and discards its result
            Request.response.clear();
            Request.running = false;
            abandoned = true;
        }
    };
    try {
        while (Request.running) {
            if (processEvents) {
                processEvents();
            }
            {
                std::unique_lock<std::mutex> guard(shared.lock);
                shared.finished.wait_for(guard, kWaitSlice, [] { return !Request.running; });
            }
            if (std::chrono::steady_clock::now() - start > limit) {
                abandon();
            }
        }
    } catch (...) {
        abandon();
        abandoned ? worker.detach() : worker.join();
        throw;
    }
    if (abandoned) {
        worker.detach();
    } else {
        worker.join();
    }
    std::lock_guard<std::mutex> guard(shared.lock);
    return Request.response;
}

Download DownloadUrl(const std::string& url, int timeLimit, const std::atomic<bool>* cancel) {
    GlobalInit();
    Shared& shared = TheShared();
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::seconds(timeLimit != 0 ? timeLimit : kDefaultTimeLimit);
    const std::function<bool()> abandoned = [cancel, deadline] {
        return (cancel != nullptr && cancel->load()) || std::chrono::steady_clock::now() > deadline;
    };
    RequestState in;
    in.url = url;
    std::vector<std::string> jarLines;
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        jarLines = JarLines(shared.cookieJar);
    }
    Outcome out = Perform(abandoned, in, std::move(jarLines));
    if (abandoned()) {
        return {};
    }
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        StoreCookies(shared, out.cookies);
    }
    if (out.status == 0) {
        return {};
    }
    return Download{out.status, std::move(out.response)};
}

} // namespace kivola
