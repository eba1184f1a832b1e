#pragma once
// Recordings decoded ahead of the clicks that play them: a short list of syllables, the
// newest asked for first, that the engine's thread works through one syllable at a time
// whenever it has nothing to say, so that a click finds its syllable decoded and costs no
// decoding. A click that comes meanwhile waits for one syllable's decoding at most.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kivola {

class DecodeAhead {
public:
    // decode decodes one syllable and keeps it; Step calls it.
    explicit DecodeAhead(std::function<void(const std::string&)> decode)
        : m_decode(std::move(decode)) {}
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The syllables go before those still waiting, in their order; a syllable already
    // waiting moves up, and the oldest beyond the list's length are dropped. True when any
    // wait.
    bool Add(const std::vector<std::string>& syllables);
    // Decodes the first syllable waiting, if any; true when more wait.
    bool Step();
    // Drops what is waiting.
    void Clear();
    // Waits up to timeoutMs until nothing waits and nothing is decoding; true when so.
    bool WaitUntilIdle(int timeoutMs);

    // The most syllables that wait: as many as the recordings keep decoded.
    static constexpr std::size_t kLongest = 32;

private:
    std::function<void(const std::string&)> m_decode;
    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::deque<std::string> m_waiting;
    bool m_busy = false;
};

} // namespace kivola
