/*
 * Keeps a bounded queue of syllables under one mutex. Add puts new ones in front, Step takes the
 * front one out and decodes it, Clear empties the queue, and WaitUntilIdle sleeps on m_idle until
 * the queue is empty and no decode runs.
 */
#include "speech/DecodeAhead.h"

#include <algorithm>
#include <chrono>

namespace kivola {

bool DecodeAhead::Add(const std::vector<std::string>& syllables) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Walking backwards with push_front keeps the given order: adding {a, b} to [c] gives [a, b,
    // c].
    for (auto it = syllables.rbegin(); it != syllables.rend(); ++it) {
        if (it->empty()) {
            continue;
        }
        m_waiting.erase(std::remove(m_waiting.begin(), m_waiting.end(), *it), m_waiting.end());
        m_waiting.push_front(*it);
    }
    while (m_waiting.size() > kLongest) {
        m_waiting.pop_back();
    }
    return !m_waiting.empty();
}

bool DecodeAhead::Step() {
    std::string syllable;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiting.empty()) {
            return false;
        }
        syllable = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_busy = true;
    }
    // Decoding runs without the lock, so Add and Clear are not held up meanwhile; m_busy keeps
    // WaitUntilIdle waiting until it ends.
    m_decode(syllable);
    bool more = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_busy = false;
        more = !m_waiting.empty();
    }
    if (!more) {
        m_idle.notify_all();
    }
    return more;
}

void DecodeAhead::Clear() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.clear();
    }
    // A waiter wakes to check again, but still waits while a decode runs.
    m_idle.notify_all();
}

bool DecodeAhead::WaitUntilIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return m_waiting.empty() && !m_busy; });
}

} // namespace kivola
