#pragma once
// Pieces shared by the HTTP routine's tests: canned answers and a look at the requests a
// loopback server received.

#include "support/LoopbackServer.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kivola::test {

inline LoopbackServer::Handler Answer(int status, std::string reason, std::string body,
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

inline Received Parse(const std::string& request) {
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

inline std::string CookieLine(const std::string& request) {
    for (const std::string& line : Parse(request).lines) {
        if (line.rfind("Cookie: ", 0) == 0) {
            return line;
        }
    }
    return {};
}

// The request line's path of a request a server received.
inline std::string RequestPath(const std::string& request) {
    const std::string first = Parse(request).lines.at(0);
    const std::size_t a = first.find(' ');
    const std::size_t b = first.rfind(' ');
    return first.substr(a + 1, b - a - 1);
}

} // namespace kivola::test
