/*
 * Runs tasks one at a time on a single worker thread, with every field guarded by m_mutex. Push
 * tags each task with the generation current at that moment. Cancel and Finish bump the
 * generation, clear the queue and discard output under that same lock, and Write checks the
 * generation under it too, so no stale sample passes a finished Cancel. Run sleeps on m_wake until
 * there is a quit, a task or idle work, and signals m_idle after each task for WaitUntilIdle.
 * Start clears the queue, so tasks pushed before it are dropped.
 */
#include "speech/PlaybackQueue.h"

#include "speech/AudioOutput.h"

#include <chrono>

namespace kivola {

void PlaybackQueue::Start(std::function<void()> first, std::function<bool()> idleStep) {
    // Joins any earlier worker first: assigning to a std::thread that is still joinable calls
    // std::terminate.
    Finish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = false;
        m_queue.clear();
        m_idleStep = std::move(idleStep);
        m_idleWork = false;
    }
    // No task or idle step runs until first returns.
    m_worker = std::thread([this, first = std::move(first)] {
        if (first) {
            first();
        }
        Run();
    });
}

void PlaybackQueue::Finish() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Without a running thread Finish does nothing, not even clearing the queue.
        if (!m_worker.joinable()) {
            return;
        }
        m_quit = true;
        // Bumping the generation lets a task running now fail its next Current or Write and
        // return, so join does not wait for all of its text.
        ++m_generation;
        m_queue.clear();
        m_output.Discard();
    }
    m_wake.notify_all();
    m_worker.join();
}

void PlaybackQueue::Push(Task task) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A Cancel between this push and the task's turn makes Run skip it, because its tag no
        // longer matches.
        m_queue.emplace_back(m_generation, std::move(task));
    }
    m_wake.notify_one();
}

void PlaybackQueue::Nudge() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idleWork = true;
    }
    m_wake.notify_one();
}

void PlaybackQueue::Cancel() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Does not wait for the running task; that task stops at its next Current or Write check.
    ++m_generation;
    m_queue.clear();
    m_output.Discard();
}

bool PlaybackQueue::Current(std::uint64_t generation) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return generation == m_generation;
}

bool PlaybackQueue::Write(std::uint64_t generation, const std::int16_t* samples, std::size_t count,
                          int sampleRate) {
    // Under the lock: once Cancel has moved the generation on, nothing older gets through.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (generation != m_generation) {
        return false;
    }
    if (samples != nullptr && count > 0) {
        m_output.Write(samples, count, sampleRate);
    }
    return true;
}

bool PlaybackQueue::WaitUntilIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // m_busy is set under the lock in the same step as the pop, so there is never a moment when a
    // task is taken but this predicate holds. Idle work does not count as busy.
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return !m_busy && m_queue.empty(); });
}

void PlaybackQueue::Run() {
    for (;;) {
        std::pair<std::uint64_t, Task> task;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(
                lock, [this] { return m_quit || !m_queue.empty() || (m_idleWork && m_idleStep); });
            if (m_quit) {
                return;
            }
            if (m_queue.empty()) {
                // Nothing to say: a piece of the idle work, then a look at the queue again.
                // A Nudge while it runs sets the flag again.
                m_idleWork = false;
                lock.unlock();
                const bool more = m_idleStep();
                lock.lock();
                // If a Nudge lands during the step, the flag stays true even when the step returns
                // false.
                m_idleWork = m_idleWork || more;
                continue;
            }
            task = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
        }
        // Checked outside the lock. A Cancel after this check is caught by the task's own Current
        // and Write calls.
        if (Current(task.first)) {
            task.second(task.first);
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
    }
}

} // namespace kivola
