#include "speech/DecodeAhead.h"

#include <algorithm>
#include <chrono>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kivola {
namespace {

// Below the program's own threads: decoding ahead never takes a core from the sound.
constexpr int kNiceness = 10;

} // namespace

void DecodeAhead::Add(const std::vector<std::string>& syllables) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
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
        if (m_waiting.empty()) {
            return;
        }
        if (!m_running) {
            // A thread that ran dry has ended, or ends without the lock: joined at once.
            if (m_worker.joinable()) {
                m_worker.join();
            }
            m_quit = false;
            m_running = true;
            m_worker = std::thread([this] { Run(); });
        }
    }
}

void DecodeAhead::Finish() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
        m_waiting.clear();
    }
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_idle.notify_all();
}

bool DecodeAhead::WaitUntilIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return m_waiting.empty() && !m_busy; });
}

void DecodeAhead::Run() {
    // The nice value of this thread alone (Linux gives each thread its own).
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kNiceness);
    std::unique_lock<std::mutex> lock(m_mutex);
    // The thread ends once nothing waits: its decoder and buffers go with it, and the next
    // board starts another.
    while (!m_quit && !m_waiting.empty()) {
        const std::string syllable = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_busy = true;
        lock.unlock();
        m_decode(syllable);
        lock.lock();
        m_busy = false;
    }
    m_running = false;
    m_idle.notify_all();
}

} // namespace kivola
