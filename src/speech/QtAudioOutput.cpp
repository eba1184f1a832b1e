/*
 * Adapts AudioOutput to a PcmStream: each Write wraps the samples in a mono 16-bit QAudioFormat at
 * the given rate and passes their bytes on. Discard and Settle forward to the stream.
 */
#include "speech/QtAudioOutput.h"

#include "speech/PcmStream.h"

#include <QAudioFormat>

namespace kivola {

struct QtAudioOutput::Impl {
    PcmStream stream;
};

QtAudioOutput::QtAudioOutput() : m_impl(new Impl) {}

QtAudioOutput::~QtAudioOutput() = default;

void QtAudioOutput::Write(const std::int16_t* samples, std::size_t count, int sampleRate) {
    // Nothing reaches the stream for an empty buffer or a rate of zero or less.
    if (samples == nullptr || count == 0 || sampleRate <= 0) {
        return;
    }
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // The length is in bytes: for example, 1600 samples become 3200 bytes.
    m_impl->stream.Write(reinterpret_cast<const char*>(samples),
                         static_cast<qsizetype>(count * sizeof(std::int16_t)), format);
}

void QtAudioOutput::Discard() {
    m_impl->stream.Discard();
}

bool QtAudioOutput::Settle(int timeoutMs) {
    return m_impl->stream.Settle(timeoutMs);
}

} // namespace kivola
