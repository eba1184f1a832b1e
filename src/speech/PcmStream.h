#pragma once
// One stream of PCM to the default audio device, played on a thread of its own so that
// opening the device (a round trip to the sound server, or a long wait when there is
// none) never holds up the caller. Every text or sound starts on a new sink: Qt 6.4's
// PulseAudio sink, stopped and started again, plays chopped and late after a few rounds.
// With no device the samples are dropped: silence, never an error or a hang.

#include <QAudioFormat>
#include <QByteArray>

#include <memory>

namespace kivola {

class PcmStream {
public:
    PcmStream();
    ~PcmStream(); // silences the stream and ends its thread
    PcmStream(const PcmStream&) = delete;
    PcmStream& operator=(const PcmStream&) = delete;

    // Appends samples of format to what is playing; a format other than the last one's
    // drops what is left of the old. Any thread; returns at once.
    void Write(const char* bytes, qsizetype size, const QAudioFormat& format);

    // Silences the stream at once: what is written but not yet heard is dropped, and the
    // next Write starts on a new sink. Any thread; returns at once.
    void Discard();

    // Waits up to timeoutMs until the stream's thread has handled every call made before;
    // true when it has. For tests.
    bool Settle(int timeoutMs);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kivola
