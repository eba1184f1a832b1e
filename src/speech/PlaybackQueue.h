#pragma once
// The speech engine's queue of texts and the thread that works through it. Each text is a
// task that runs on that thread and hands its sound to the output through Write. A Cancel
// moves the generation on: queued tasks are dropped, and once it has returned no sample of
// an older task reaches the output.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kivola {

class AudioOutput;

class PlaybackQueue {
public:
    // A task is given its generation, for Current and Write.
    using Task = std::function<void(std::uint64_t generation)>;

    explicit PlaybackQueue(AudioOutput& output) : m_output(output) {}
    ~PlaybackQueue() { Finish(); }
    PlaybackQueue(const PlaybackQueue&) = delete;
    PlaybackQueue& operator=(const PlaybackQueue&) = delete;

    // Starts the thread; it runs first before any task. Whenever no task waits and Nudge
    // said there is some, the thread calls idleStep, which does a short piece of work and
    // returns whether more is left; a task pushed meanwhile runs after that piece.
    void Start(std::function<void()> first, std::function<bool()> idleStep = {});
    // Cancels everything and ends the thread.
    void Finish();

    // Queues a task at the current generation.
    void Push(Task task);
    // Drops the task under way and everything queued, and silences the output.
    void Cancel();

    // Whether generation is still the current one (nothing cancelled it).
    bool Current(std::uint64_t generation);
    // Hands samples to the output when generation is current; false when it was cancelled.
    bool Write(std::uint64_t generation, const std::int16_t* samples, std::size_t count,
               int sampleRate);

    // There is work for idleStep.
    void Nudge();

    // Waits up to timeoutMs until every task has run; true when idle.
    bool WaitUntilIdle(int timeoutMs);

private:
    void Run();

    AudioOutput& m_output;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::pair<std::uint64_t, Task>> m_queue;
    std::uint64_t m_generation = 0;
    bool m_quit = false;
    bool m_busy = false;
    std::function<bool()> m_idleStep;
    bool m_idleWork = false;
    std::thread m_worker;
};

} // namespace kivola
