#include "speech/PcmStream.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kivola {
namespace {

// Ten minutes of 16-bit mono speech at 22050 Hz: far more than the program ever queues;
// beyond it (a sink that never drains) new samples are dropped rather than hoarded.
constexpr qsizetype kMaxPendingBytes = 22050 * 2 * 600;

// What the sink holds ahead of the sound server, and how often it is topped up. The server
// splits what is asked for between the stream and the device (it grants the stream about
// half: some 500 ms of the second asked for), so most of a click's syllable is handed over
// at once and the rest long before it is needed: a stall of this program's threads (a busy
// machine held them 100 ms and more, and the sound had holes) leaves the server enough to
// play. The server starts a stream only once its buffer is full: a shorter sound is followed
// by silence up to that (FillToStart), so a new sink still starts at once.
constexpr qint64 kSinkBufferMicroseconds = 1000000;
constexpr int kFeedIntervalMs = 10;

} // namespace

// The writers append PCM under `mutex`; the sink lives on `thread`, reached by queued calls
// to `context`. Each Discard moves `epoch` on; a sink serves one epoch only and is retired
// (stopped and deleted) when the epoch moves on, so a stopped sink is never started again.
struct PcmStream::Impl {
    QThread thread;
    QObject* context = nullptr; // lives on thread
    QTimer* feeder = nullptr;   // child of context

    // Guards pending, readOffset, pendingFormat, epoch and kickPosted.
    std::mutex mutex;
    QByteArray pending;
    qsizetype readOffset = 0;
    QAudioFormat pendingFormat;
    std::uint64_t epoch = 0;
    bool kickPosted = false;

    // Owned by thread.
    bool closing = false;
    QAudioSink* sink = nullptr; // no parent: Qt's PulseAudio sink runs the event loop while
                                // it is destroyed, so it is deleted later, on its own
    QIODevice* io = nullptr;
    QAudioFormat sinkFormat;
    std::uint64_t sinkEpoch = 0;
    qint64 sinkWritten = 0; // bytes handed to the sink, silence included

    qsizetype PendingSize() const { return pending.size() - readOffset; }

    void DropPending() {
        pending.clear();
        readOffset = 0;
    }

    void Post(void (Impl::*call)()) {
        QMetaObject::invokeMethod(
            context, [this, call] { (this->*call)(); }, Qt::QueuedConnection);
    }

    void RetireSink() {
        feeder->stop();
        io = nullptr;
        if (sink != nullptr) {
            QAudioSink* old = sink;
            sink = nullptr;
            old->stop(); // drops what the server still holds of it
            old->deleteLater();
        }
    }

    // Runs on thread after a Discard: the sink of an older epoch falls silent.
    void Retire() {
        if (closing) {
            return;
        }
        std::uint64_t now = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            now = epoch;
        }
        if (sink != nullptr && sinkEpoch != now) {
            RetireSink();
        }
    }

    // Hands the sink as much as it has room for. Runs on thread. The sound server is not
    // called while `mutex` is held, so a Discard from the window thread never waits for it.
    void Feed() {
        if (closing) {
            return;
        }
        if (io == nullptr) {
            feeder->stop();
            return;
        }
        const qint64 frame = std::max(1, sinkFormat.bytesPerFrame());
        const qint64 free = sink->bytesFree();
        QByteArray chunk;
        std::uint64_t feeding = 0;
        bool nothingPending = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (sinkEpoch != epoch) {
                feeder->stop();
                return;
            }
            nothingPending = PendingSize() == 0;
            if (!nothingPending) {
                qint64 room = std::min<qint64>(free, PendingSize());
                chunk = pending.mid(readOffset, room - room % frame);
                feeding = epoch;
            }
        }
        if (nothingPending) {
            KeepFillingToStart();
            return;
        }
        const qint64 written = chunk.isEmpty() ? 0 : io->write(chunk);
        if (written > 0) {
            sinkWritten += written;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (epoch != feeding) {
                feeder->stop(); // discarded meanwhile: the retirement is on its way
                return;
            }
            if (written > 0) {
                readOffset += written - written % frame;
            }
            if (PendingSize() != 0) {
                if (readOffset > pending.size() / 2) {
                    pending.remove(0, readOffset);
                    readOffset = 0;
                }
                if (!feeder->isActive()) {
                    feeder->start();
                }
                return;
            }
            DropPending();
        }
        KeepFillingToStart();
    }

    // The feeder goes on until the sink has been handed its buffer's worth.
    void KeepFillingToStart() {
        if (FillToStart()) {
            feeder->stop();
        } else if (!feeder->isActive()) {
            feeder->start();
        }
    }

    // A sink that has been handed less than its buffer holds does not start: everything
    // written so far is followed by silence up to that. Runs on thread, once all that is
    // pending has been handed over; the writers hand over a text's first second at once, so
    // this silence never comes between the sounds of one text. A new sink may have room for
    // less than that at first: true once it has been handed all of it.
    bool FillToStart() {
        if (io == nullptr || sink == nullptr) {
            return true;
        }
        const qint64 target = sink->bufferSize(); // as the server granted it
        if (sinkWritten >= target) {
            return true;
        }
        const qint64 frame = std::max(1, sinkFormat.bytesPerFrame());
        qint64 missing = std::min<qint64>(target - sinkWritten, sink->bytesFree());
        missing -= missing % frame;
        if (missing > 0) {
            const qint64 written = io->write(QByteArray(missing, char(0)));
            if (written > 0) {
                sinkWritten += written;
            }
        }
        return sinkWritten >= target;
    }

    // Opens a sink for what is pending if need be, then feeds it. Runs on thread. Without a
    // device everything pending is dropped: silence.
    void Kick() {
        if (closing) {
            return;
        }
        QAudioFormat format;
        std::uint64_t now = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            kickPosted = false;
            if (PendingSize() == 0) {
                return;
            }
            format = pendingFormat;
            now = epoch;
        }
        if (sink != nullptr && (sinkEpoch != now || sinkFormat != format)) {
            RetireSink();
        }
        if (sink == nullptr) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (device.isNull()) {
                std::lock_guard<std::mutex> lock(mutex);
                DropPending();
                return;
            }
            sink = new QAudioSink(device, format);
            sink->setBufferSize(format.bytesForDuration(kSinkBufferMicroseconds));
            sinkFormat = format;
            sinkEpoch = now;
            sinkWritten = 0;
            io = sink->start();
            if (io == nullptr || sink->state() == QAudio::StoppedState) {
                // The device refused: nothing will take these samples.
                RetireSink();
                std::lock_guard<std::mutex> lock(mutex);
                DropPending();
                return;
            }
        }
        Feed();
    }
};

PcmStream::PcmStream() : m_impl(new Impl) {
    Impl* d = m_impl.get();
    d->context = new QObject;
    d->feeder = new QTimer(d->context);
    d->feeder->setInterval(kFeedIntervalMs);
    d->feeder->setTimerType(Qt::PreciseTimer);
    QObject::connect(d->feeder, &QTimer::timeout, d->context, [d] { d->Feed(); });
    d->context->moveToThread(&d->thread);
    d->thread.setObjectName(QStringLiteral("kivola-audio"));
    d->thread.start();
    // Connects to the sound server now, on the stream's thread, rather than at the first
    // sound.
    QMetaObject::invokeMethod(
        d->context, [] { QMediaDevices::defaultAudioOutput(); }, Qt::QueuedConnection);
}

PcmStream::~PcmStream() {
    Impl* d = m_impl.get();
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->DropPending();
        ++d->epoch;
    }
    QMetaObject::invokeMethod(
        d->context,
        [d] {
            d->closing = true;
            d->feeder->stop();
            d->io = nullptr;
            if (d->sink != nullptr) {
                d->sink->stop();
                delete d->sink; // on its own thread, where nothing else of ours runs now
                d->sink = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    d->thread.quit();
    d->thread.wait();
    delete d->context; // its thread has ended; the timer with it
}

void PcmStream::Write(const char* bytes, qsizetype size, const QAudioFormat& format) {
    if (bytes == nullptr || size <= 0 || !format.isValid()) {
        return;
    }
    Impl* d = m_impl.get();
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->pendingFormat != format) {
            // What is left of the old format is dropped and its sink retired.
            d->DropPending();
            d->pendingFormat = format;
            ++d->epoch;
        }
        if (d->PendingSize() + size > kMaxPendingBytes) {
            return;
        }
        d->pending.append(bytes, size);
        if (d->kickPosted) {
            return;
        }
        d->kickPosted = true;
    }
    d->Post(&Impl::Kick);
}

void PcmStream::Discard() {
    Impl* d = m_impl.get();
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->DropPending();
        ++d->epoch;
        // A start posted before this one finds nothing left; the next Write posts its own,
        // which runs after the retirement posted here.
        d->kickPosted = false;
    }
    d->Post(&Impl::Retire);
}

bool PcmStream::Settle(int timeoutMs) {
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    QMetaObject::invokeMethod(
        m_impl->context,
        [done] {
            std::lock_guard<std::mutex> lock(done->mutex);
            done->done = true;
            done->cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(done->mutex);
    return done->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return done->done; });
}

} // namespace kivola
