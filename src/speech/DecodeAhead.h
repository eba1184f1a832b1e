#pragma once
// Recordings decoded ahead of the clicks that play them: a thread of its own, at a low
// priority, works through a short list of syllables, the newest asked for first, so the
// engine's thread finds them decoded and a click costs no decoding. The thread ends when the
// list is done, and the next list starts another. On a busy machine the
// list simply waits: a click whose syllable is not decoded yet decodes it itself.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kivola {

class DecodeAhead {
public:
    // decode decodes one syllable and keeps it; it runs on the thread of this object.
    explicit DecodeAhead(std::function<void(const std::string&)> decode)
        : m_decode(std::move(decode)) {}
    ~DecodeAhead() { Finish(); }
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The syllables go before those still waiting, in their order; a syllable already
    // waiting moves up, and the oldest beyond the list's length are dropped. A thread starts
    // when none is running.
    void Add(const std::vector<std::string>& syllables);
    // Drops what is waiting, lets the syllable under way end and waits for the thread.
    void Finish();
    // Waits up to timeoutMs until nothing waits and nothing is decoding; true when so.
    bool WaitUntilIdle(int timeoutMs);

    // The most syllables that wait: as many as the recordings keep decoded.
    static constexpr std::size_t kLongest = 32;

private:
    void Run();

    std::function<void(const std::string&)> m_decode;
    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::deque<std::string> m_waiting;
    bool m_busy = false;
    bool m_quit = false;
    bool m_running = false; // a thread works through the list
    std::thread m_worker;
};

} // namespace kivola
