#pragma once
// The writer of the learning record. The window thread only queues an event: a node pushed
// onto a list without a lock or a system call, so it never waits for the writer, even when
// the machine is busy and the writer has lost the processor. A thread of the record's own
// takes the queue every tenth of a second and writes it to the file in WAL mode.
//
// Whatever happens to the file (locked, read-only, a full disk, damaged, a later program's),
// the calls behave the same and never wait on it: events the file cannot take are kept in
// memory and written when it can again; a damaged file is moved aside and a new one begun.
//
// One row of sessions per record: begun when the file is first opened, its end moved forward
// with every write, every beat and at Close.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kivola {

struct RecordOptions {
    // How often the session's end is moved forward while nothing else is written.
    std::chrono::milliseconds beat{15'000};
    // How often the writer thread looks at the queue; an event is written at most this long
    // after it was queued (plus the time the write takes).
    std::chrono::milliseconds look{100};
    // How long after a failure the file is tried again.
    std::chrono::milliseconds retry{3'000};
    // How many events are kept while the file cannot take them; beyond, the oldest go.
    std::size_t keptAtMost = 20'000;
};

// The two tests: find the heard character among the visible ones, or turn cards to find
// the character shown in the target box.
enum class RoundKind { ByEar, Cards };

// One round of the test. Texts are UTF-8.
struct RoundEvent {
    std::string target;
    std::string reading;
    int wrongCards = 0; // cards turned (or characters picked) that were not the target
    double seconds = 0; // from the start of the round to its end
    bool won = false;   // found; false: the time ran out (or the round was left)
    int timeLimit = 0;  // seconds, 0: none
    RoundKind kind = RoundKind::Cards;
    std::vector<std::string> wrongPicks{}; // by ear: the characters picked in the target's place
    bool abandoned = false; // left unfinished (a lesson change, 重新学习, the exit)
};

// What the writer thread last found.
enum class RecordState {
    Opening,     // not yet tried
    Writing,     // the file is open and takes events
    Unavailable, // it could not be opened or written; tried again after a while
    Newer,       // a later program's file: left alone, events are not kept
    Closed,
};

class LearningRecord {
public:
    // The file at path (UTF-8 file name); its folder is created when missing. The writer
    // thread starts at once.
    explicit LearningRecord(std::string path, RecordOptions options = {});
    // Close().
    ~LearningRecord();
    LearningRecord(const LearningRecord&) = delete;
    LearningRecord& operator=(const LearningRecord&) = delete;

    // A click on a character: the character and the reading its pinyin cell shows (UTF-8).
    void Heard(std::string_view character, std::string_view reading);
    // A round of the test has ended.
    void Round(RoundEvent round);
    // The child used the mouse or the keyboard at this moment. Minutes with input are the
    // child's active time; more than a minute without any does not count. Cheap enough for
    // every input event: within a second of the last, a call does nothing.
    void Active();
    // Input at the moment at (milliseconds since 1970), as Active() records it, without the
    // second's coalescing. Moments come in order.
    void ActiveAt(std::int64_t at);

    // Returns once everything queued before the call has been tried once (written, or kept
    // for later); a file in trouble is tried at once rather than after the retry time.
    void Flush();
    // Writes what is queued and the session's end, closes the file and ends the thread.
    // Events after it are dropped. Waits at most for one attempt.
    void Close();

    RecordState State() const;
    const std::string& Path() const { return m_path; }

private:
    enum class EventKind { Heard, Round, Active };
    struct Event {
        std::int64_t at;
        EventKind kind;
        RoundEvent data; // for a click: target is the character, reading its reading
    };
    struct Writer;
    struct Node {
        Event event;
        Node* next;
    };

    void Push(Event event);
    // Moves the queued events, oldest first, to the end of into.
    void TakeIncoming(std::deque<Event>& into);
    // Tells the writer thread to look at the queue; never waits.
    void Wake();
    // The writer thread's sleep: until woken or the time has passed.
    void WaitForWake(int milliseconds);
    void Run();

    const std::string m_path;
    const RecordOptions m_options;
    const std::int64_t m_started;
    const int m_wakeFd; // an eventfd; -1 when none could be made

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    // Events queued, newest first; the writer takes the whole list at once.
    std::atomic<Node*> m_incoming{nullptr};
    std::atomic<bool> m_closing{false};
    std::atomic<std::int64_t> m_lastActive{0}; // the moment Active() last pushed
    std::uint64_t m_flushWanted = 0;
    std::uint64_t m_flushDone = 0;
    bool m_stopping = false;
    bool m_closed = false;
    RecordState m_state = RecordState::Opening;
    std::thread m_thread;
};

// Milliseconds since 1970 (UTC), as the record stores times.
std::int64_t RecordNow();

// The child's active time in the record at path between the moments from and to, in minutes;
// 0 when the record is missing or cannot be read. Reads only.
double ActiveMinutesBetween(const std::string& path, std::int64_t from, std::int64_t to);

} // namespace kivola
