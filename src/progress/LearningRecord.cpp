#include "progress/LearningRecord.h"

#include "progress/RecordFile.h"
#include "progress/RecordSchema.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace kivola {

std::int64_t RecordNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The writer thread's side: the open file and what it could not take yet. Only Run uses it.
struct LearningRecord::Writer {
    explicit Writer(const LearningRecord& record) : owner(record) {}
    ~Writer() { CloseFile(); }

    const LearningRecord& owner;
    sqlite3* db = nullptr;
    sqlite3_stmt* heard = nullptr;
    sqlite3_stmt* round = nullptr;
    sqlite3_stmt* beat = nullptr;
    sqlite3_stmt* wrongPick = nullptr;
    sqlite3_stmt* spanBegin = nullptr;
    sqlite3_stmt* spanMove = nullptr;
    std::int64_t session = 0; // 0: no row yet
    // The span of active time being drawn out: its row (0: none) and its end.
    std::int64_t span = 0;
    std::int64_t spanEnd = 0;
    std::deque<Event> pending;
    RecordState state = RecordState::Opening;
    bool beatDue = false;
    bool reopening = false; // a damaged file was just moved aside: a new one is being begun
    // The file written: the record's own place, or the user's data folder when that place
    // cannot take it. Empty until the first open.
    std::string current;
    std::string movedAside; // the damaged file just set aside, to be salvaged

    void CloseFile() {
        for (sqlite3_stmt** statement :
             {&heard, &round, &beat, &wrongPick, &spanBegin, &spanMove}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db != nullptr) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }

    // A failure: a damaged file is moved aside and a new one begun at once, with every row
    // that can be read of the old one; a place that cannot take the record hands it to the
    // user's data folder; anything else waits for the retry.
    void Fail(int code) {
        CloseFile();
        state = RecordState::Unavailable;
        if (reopening) {
            return;
        }
        if (IsDamagedCode(code)) {
            movedAside = MoveAside(current, std::time(nullptr));
            if (!movedAside.empty()) {
                session = 0;
                span = 0;
                reopening = true;
                Open();
                reopening = false;
                return;
            }
        }
        if (IsPlaceCode(code) || IsDamagedCode(code)) {
            Fallback();
        }
    }

    static bool IsPlaceCode(int code) {
        const int primary = code & 0xFF;
        return primary == SQLITE_READONLY || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
               primary == SQLITE_PERM || primary == SQLITE_IOERR;
    }

    // Moves to the user's data folder when the record's own place cannot take it; a new file
    // there begins with every row that can be read of the record left behind, and says whose
    // record it continues.
    bool Fallback() {
        const std::string fallback = RecordFallbackPath(owner.m_path);
        if (fallback.empty() || current == fallback ||
            WhyRecordUnwritable(owner.m_path) == RecordPlaceProblem::None) {
            return false;
        }
        current = fallback;
        session = 0;
        span = 0;
        reopening = true;
        const bool opened = Open();
        reopening = false;
        if (!opened) {
            // Neither place takes it now: both are tried again after a while.
            current = owner.m_path;
            return false;
        }
        bool continues = false;
        for (const RecordNote& note : ReadRecordNotes(current)) {
            continues = continues || (note.kind == "stands-for" && note.file == owner.m_path);
        }
        if (!continues) {
            const std::vector<CopiedTable> copied = CopyReadableRows(owner.m_path, db);
            AddRecordNote(db, {RecordNow(), "stands-for", owner.m_path, CopiedText(copied)});
        }
        return true;
    }

    // What can be read of the damaged file just set aside goes into the new one.
    void Salvage() {
        if (movedAside.empty() || db == nullptr) {
            return;
        }
        const std::vector<CopiedTable> copied = CopyReadableRows(movedAside, db);
        AddRecordNote(db, {RecordNow(), "salvaged", movedAside, CopiedText(copied)});
        movedAside.clear();
    }

    bool Prepare(const char* sql, sqlite3_stmt** statement, int* code) {
        *code = sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
        return *code == SQLITE_OK;
    }

    bool Exec(const char* sql, int* code) {
        *code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return *code == SQLITE_OK;
    }

    // Opens the file, checks it, brings its schema forward and begins the session's row.
    bool Open() {
        if (current.empty()) {
            current = RecordInUse(owner.m_path);
        }
        // A place that cannot take the record: the user's data folder takes it.
        const auto placeFailure = [this] {
            CloseFile();
            state = RecordState::Unavailable;
            return !reopening && Fallback();
        };
        // Only a regular file: SQLite's open of a FIFO would wait for a writer for ever.
        struct stat st {};
        if (stat(current.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            return placeFailure();
        }
        if (!MakeFolderFor(current)) {
            return placeFailure();
        }
        int code = sqlite3_open_v2(current.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
        if (code != SQLITE_OK) {
            return placeFailure();
        }
        sqlite3_extended_result_codes(db, 1);
        // Another program holding the file: the writer waits a little, never the board.
        sqlite3_busy_timeout(db, 200);
        if (sqlite3_db_readonly(db, "main") == 1) {
            return placeFailure();
        }
        // A damaged page or a file that is not a database shows here.
        sqlite3_stmt* check = nullptr;
        if (!Prepare("PRAGMA quick_check(1)", &check, &code)) {
            sqlite3_finalize(check);
            Fail(code);
            return db != nullptr;
        }
        code = sqlite3_step(check);
        const bool healthy =
            code == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        if (!healthy) {
            Fail(code == SQLITE_ROW ? SQLITE_CORRUPT : code);
            return db != nullptr;
        }
        // A later program's file is left as it is, its journal mode too.
        sqlite3_stmt* version = nullptr;
        if (!Prepare("PRAGMA user_version", &version, &code) ||
            (code = sqlite3_step(version)) != SQLITE_ROW) {
            sqlite3_finalize(version);
            Fail(code);
            return db != nullptr;
        }
        const bool newer = sqlite3_column_int(version, 0) > kRecordSchemaVersion;
        sqlite3_finalize(version);
        if (newer) {
            CloseFile();
            state = RecordState::Newer;
            return false;
        }
        // WAL before the schema, so that even a new file's first tables are written there and
        // a process killed while making them leaves a file any reader can open.
        sqlite3_stmt* mode = nullptr;
        if (!Prepare("PRAGMA journal_mode = WAL", &mode, &code) ||
            (code = sqlite3_step(mode)) != SQLITE_ROW) {
            sqlite3_finalize(mode);
            Fail(code);
            return db != nullptr;
        }
        sqlite3_finalize(mode);
        const MigrationResult migrated = MigrateRecord(db, RecordMigrations(), nullptr, &code);
        if (migrated == MigrationResult::Newer) {
            CloseFile();
            state = RecordState::Newer;
            return false;
        }
        if (migrated == MigrationResult::Failed) {
            Fail(code);
            return db != nullptr;
        }
        // In WAL mode a commit is safe from a killed process without waiting for the disk.
        if (!Exec("PRAGMA synchronous = NORMAL", &code) ||
            !Prepare("INSERT INTO heard(at, character, reading) VALUES(?, ?, ?)", &heard, &code) ||
            !Prepare("INSERT INTO rounds(at, target, reading, wrong_cards, seconds, won, "
                     "time_limit, kind, abandoned) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     &round, &code) ||
            !Prepare("INSERT INTO wrong_picks(round, picked) VALUES(?, ?)", &wrongPick, &code) ||
            !Prepare("INSERT INTO active(started, ended) VALUES(?1, ?1)", &spanBegin, &code) ||
            !Prepare("UPDATE active SET ended = ? WHERE id = ?", &spanMove, &code) ||
            !Prepare("UPDATE sessions SET ended = ? WHERE id = ?", &beat, &code)) {
            Fail(code);
            return db != nullptr;
        }
        state = RecordState::Writing;
        Salvage();
        return true;
    }

    static void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }

    // A click or a round with its wrong picks.
    bool Bind(sqlite3_stmt* statement, const Event& event) {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, event.at);
        BindText(statement, 2, event.data.target);
        BindText(statement, 3, event.data.reading);
        if (event.kind == EventKind::Round) {
            sqlite3_bind_int(statement, 4, event.data.wrongCards);
            sqlite3_bind_double(statement, 5, event.data.seconds);
            sqlite3_bind_int(statement, 6, event.data.won ? 1 : 0);
            sqlite3_bind_int(statement, 7, event.data.timeLimit);
            sqlite3_bind_text(statement, 8, event.data.kind == RoundKind::ByEar ? "ear" : "cards",
                              -1, SQLITE_STATIC);
            sqlite3_bind_int(statement, 9, event.data.abandoned ? 1 : 0);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            return false;
        }
        if (event.kind != EventKind::Round) {
            return true;
        }
        const std::int64_t row = sqlite3_last_insert_rowid(db);
        for (const std::string& picked : event.data.wrongPicks) {
            sqlite3_reset(wrongPick);
            sqlite3_bind_int64(wrongPick, 1, row);
            BindText(wrongPick, 2, picked);
            if (sqlite3_step(wrongPick) != SQLITE_DONE) {
                return false;
            }
        }
        return true;
    }

    // Input at the event's moment: the span under way is drawn out to it, or, after more than
    // kActiveGapMillis without input, a new one begins.
    bool Activity(const Event& event, std::int64_t& row, std::int64_t& end) {
        const bool joins = row != 0 && event.at <= end + kActiveGapMillis;
        if (joins && event.at <= end) {
            return true;
        }
        sqlite3_stmt* statement = joins ? spanMove : spanBegin;
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, event.at);
        if (joins) {
            sqlite3_bind_int64(statement, 2, row);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            return false;
        }
        if (!joins) {
            row = sqlite3_last_insert_rowid(db);
        }
        end = event.at;
        return true;
    }

    // Writes the pending events and moves the session's end forward, in one transaction.
    void Write() {
        if (db == nullptr || (pending.empty() && !beatDue && session != 0)) {
            return;
        }
        int code = SQLITE_OK;
        if (!Exec("BEGIN IMMEDIATE", &code)) {
            Fail(code);
            return;
        }
        bool ok = true;
        const std::int64_t now = RecordNow();
        std::int64_t newSession = session;
        std::int64_t newSpan = span;
        std::int64_t newSpanEnd = spanEnd;
        if (session == 0) {
            sqlite3_stmt* insert = nullptr;
            ok = Prepare("INSERT INTO sessions(started, ended) VALUES(?, ?)", &insert, &code);
            if (ok) {
                sqlite3_bind_int64(insert, 1, owner.m_started);
                sqlite3_bind_int64(insert, 2, now);
                ok = (code = sqlite3_step(insert)) == SQLITE_DONE;
                newSession = sqlite3_last_insert_rowid(db);
            }
            sqlite3_finalize(insert);
        }
        for (const Event& event : pending) {
            if (!ok) {
                break;
            }
            ok = event.kind == EventKind::Active
                     ? Activity(event, newSpan, newSpanEnd)
                     : Bind(event.kind == EventKind::Round ? round : heard, event);
            if (!ok) {
                code = sqlite3_errcode(db);
            }
        }
        if (ok) {
            sqlite3_reset(beat);
            sqlite3_bind_int64(beat, 1, now);
            sqlite3_bind_int64(beat, 2, newSession);
            ok = (code = sqlite3_step(beat)) == SQLITE_DONE;
        }
        ok = ok && Exec("COMMIT", &code);
        if (!ok) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            // The file keeps its lock holder's wait short; a busy file keeps its connection.
            if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED) {
                state = RecordState::Unavailable;
            } else {
                Fail(code);
            }
            return;
        }
        for (sqlite3_stmt* statement : {heard, round, wrongPick}) {
            sqlite3_clear_bindings(statement);
        }
        session = newSession;
        span = newSpan;
        spanEnd = newSpanEnd;
        pending.clear();
        beatDue = false;
        state = RecordState::Writing;
    }

    // One attempt: opens the file if it is not open, then writes.
    void Attempt() {
        if (state == RecordState::Newer) {
            pending.clear();
            return;
        }
        if (db == nullptr && !Open()) {
            return;
        }
        Write();
        // A write that failed on a damaged file or a place that could not take it has a new
        // file open now: the events go there at once, not after the retry (or never, at Close).
        if (db != nullptr && state == RecordState::Writing && !pending.empty()) {
            Write();
        }
    }
};

LearningRecord::LearningRecord(std::string path, RecordOptions options)
    : m_path(std::move(path)), m_options(options), m_started(RecordNow()),
      m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    m_thread = std::thread([this] { Run(); });
}

LearningRecord::~LearningRecord() {
    Close();
    std::deque<Event> dropped;
    TakeIncoming(dropped);
    if (m_wakeFd >= 0) {
        close(m_wakeFd);
    }
}

void LearningRecord::TakeIncoming(std::deque<Event>& into) {
    Node* node = m_incoming.exchange(nullptr, std::memory_order_acquire);
    const std::size_t start = into.size();
    while (node != nullptr) {
        into.push_back(std::move(node->event));
        Node* next = node->next;
        delete node;
        node = next;
    }
    // The list is newest first.
    std::reverse(into.begin() + static_cast<std::ptrdiff_t>(start), into.end());
}

void LearningRecord::Wake() {
    // For Flush and Close, which wait anyway. The counter stays set until the writer reads
    // it: no wake-up is lost.
    const std::uint64_t one = 1;
    if (m_wakeFd >= 0 && write(m_wakeFd, &one, sizeof one) < 0) {
        // Full (never in practice): the writer is awake anyway.
    }
}

void LearningRecord::WaitForWake(int milliseconds) {
    if (m_wakeFd < 0) {
        // No event counter: the queue is looked at every tenth of a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, 100)));
        return;
    }
    pollfd wake{m_wakeFd, POLLIN, 0};
    if (poll(&wake, 1, milliseconds) > 0) {
        std::uint64_t count = 0;
        if (read(m_wakeFd, &count, sizeof count) < 0) {
            // Read by nobody else; EAGAIN only.
        }
    }
}

void LearningRecord::Push(Event event) {
    if (m_closing.load(std::memory_order_relaxed)) {
        return;
    }
    Node* node = new Node{std::move(event), m_incoming.load(std::memory_order_relaxed)};
    while (!m_incoming.compare_exchange_weak(node->next, node, std::memory_order_release,
                                             std::memory_order_relaxed)) {
    }
}

void LearningRecord::Heard(std::string_view character, std::string_view reading) {
    Event event{RecordNow(), EventKind::Heard, {}};
    event.data.target.assign(character);
    event.data.reading.assign(reading);
    Push(std::move(event));
}

void LearningRecord::Round(RoundEvent round) {
    Push(Event{RecordNow(), EventKind::Round, std::move(round)});
}

void LearningRecord::Active() {
    // Input comes many times a second; a moment a second is enough to draw the span out.
    const std::int64_t now = RecordNow();
    if (now - m_lastActive.load(std::memory_order_relaxed) < 1000) {
        return;
    }
    m_lastActive.store(now, std::memory_order_relaxed);
    ActiveAt(now);
}

void LearningRecord::ActiveAt(std::int64_t at) {
    Push(Event{at, EventKind::Active, {}});
}

double ActiveMinutesBetween(const std::string& path, std::int64_t from, std::int64_t to) {
    if (to <= from) {
        return 0;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    sqlite3_busy_timeout(db, 700);
    // Each span's part inside [from, to); a file of version 1 has no such table and gives 0.
    sqlite3_stmt* statement = nullptr;
    double millis = 0;
    if (sqlite3_prepare_v2(db,
                           "SELECT SUM(MIN(ended, ?2) - MAX(started, ?1)) FROM active "
                           "WHERE ended > ?1 AND started < ?2",
                           -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(statement, 1, from);
        sqlite3_bind_int64(statement, 2, to);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            millis = sqlite3_column_double(statement, 0);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return std::max(0.0, millis) / 60000.0;
}

void LearningRecord::Flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_closed) {
        return;
    }
    const std::uint64_t wanted = ++m_flushWanted;
    Wake();
    m_done.wait(lock, [&] { return m_flushDone >= wanted || m_closed; });
}

void LearningRecord::Close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            return;
        }
        m_stopping = true;
        m_closing = true;
    }
    Wake();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

RecordState LearningRecord::State() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

void LearningRecord::Run() {
    using Clock = std::chrono::steady_clock;
    // A batch thread: when it wakes, it waits for the window thread's time slice to end
    // rather than taking the processor from it.
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    Writer writer(*this);
    Clock::time_point nextBeat = Clock::now() + m_options.beat;
    Clock::time_point nextTry = Clock::now();
    bool first = true; // the file is opened and the session begun at once
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        const bool troubled = writer.state == RecordState::Unavailable;
        const Clock::time_point wakeAt = std::min(troubled ? nextTry : nextBeat, nextBeat);
        const auto due = [&] {
            return first || m_stopping || m_flushWanted != m_flushDone ||
                   (m_incoming.load(std::memory_order_acquire) != nullptr &&
                    (!troubled || Clock::now() >= nextTry));
        };
        // The window thread makes no system call to wake the writer (at a system call a busy
        // machine may hand the processor to another program for milliseconds): the writer
        // looks at the queue every few tenths of a second instead.
        while (!due()) {
            const Clock::time_point now = Clock::now();
            if (now >= wakeAt) {
                break;
            }
            const Clock::time_point until = std::min(wakeAt, now + m_options.look);
            lock.unlock();
            WaitForWake(static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1));
            lock.lock();
        }
        const std::uint64_t flushing = m_flushWanted;
        const bool stopping = m_stopping;
        lock.unlock();
        TakeIncoming(writer.pending);
        first = false;

        if (writer.state == RecordState::Newer) {
            writer.pending.clear();
        }
        while (writer.pending.size() > m_options.keptAtMost) {
            writer.pending.pop_front();
        }
        const Clock::time_point now = Clock::now();
        if (now >= nextBeat) {
            writer.beatDue = true;
            nextBeat = now + m_options.beat;
        }
        const bool tryNow = writer.state != RecordState::Unavailable || now >= nextTry ||
                            flushing != m_flushDone || stopping;
        if (tryNow && writer.state != RecordState::Newer) {
            if (stopping) {
                writer.beatDue = true;
            }
            writer.Attempt();
            if (writer.state == RecordState::Unavailable) {
                nextTry = Clock::now() + m_options.retry;
            }
        }

        lock.lock();
        m_state = writer.state;
        m_flushDone = flushing;
        m_done.notify_all();
        if (stopping) {
            break;
        }
    }
    m_closed = true;
    m_state = RecordState::Closed;
    m_done.notify_all();
}

} // namespace kivola
