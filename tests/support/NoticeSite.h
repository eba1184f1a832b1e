/*
 * Wraps LoopbackServer so each request's path, the text between the first two spaces of the
 * request line, picks an answer from a locked table that tests fill with Set. Any path not in the
 * table gets a 404 page. The server thread reads the table while tests write it.
 */
#pragma once
// A notice server for the tests: a real HTTP server on 127.0.0.1 that answers each path
// from a table (anything else 404) and records the paths asked for.

#include "notices/Notice.h"
#include "support/LoopbackServer.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kivola::test {

class NoticeSite {
public:
    struct Answer {
        int status = 200;
        std::string body;
        // Slept on the server thread, which serves one connection at a time, so a delay also holds
        // back any later request.
        int delayMs = 0;
    };

    NoticeSite()
        : m_server([this](LoopbackServer& s, int fd, const std::string& request) {
              Serve(s, fd, request);
          }) {}

    void Set(const std::string& path, Answer answer) {
        std::lock_guard<std::mutex> guard(m_lock);
        // A second Set for the same path replaces the first answer.
        m_answers[path] = std::move(answer);
    }

    // The paths asked for, in order.
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const std::string& request : m_server.Requests()) {
            const std::size_t a = request.find(' ');
            const std::size_t b = request.find(' ', a + 1);
            // For "GET /a.html HTTP/1.1", a is 3 and b is 11, so the path is "/a.html".
            paths.push_back(request.substr(a + 1, b - a - 1));
        }
        return paths;
    }

    std::string Host() const { return "127.0.0.1:" + std::to_string(m_server.Port()); }
    std::string Url(const std::string& path) const { return m_server.Url(path); }
    NoticeServer Server() const { return NoticeServerAt(Host()); }
    LoopbackServer& Loopback() { return m_server; }

private:
    void Serve(LoopbackServer& s, int fd, const std::string& request) {
        const std::size_t a = request.find(' ');
        const std::string path = request.substr(a + 1, request.find(' ', a + 1) - a - 1);
        Answer answer{404, "<html><body>404 Not Found</body></html>", 0};
        {
            std::lock_guard<std::mutex> guard(m_lock);
            auto it = m_answers.find(path);
            if (it != m_answers.end()) {
                answer = it->second;
            }
        }
        if (answer.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        }
        // The reason phrase is "Answer" whatever the status.
        s.Send(fd, LoopbackServer::Response(answer.status, "Answer", answer.body));
    }

    std::mutex m_lock;
    std::map<std::string, Answer> m_answers;
    LoopbackServer m_server; // last: its thread stops before the table goes
};

} // namespace kivola::test
