#pragma once
// Speech output through Qt Multimedia's default audio device, opened and fed on a thread
// of its own (see PcmStream): the caller never waits for the sound server. Each Discard
// (every Stop) ends the sink, and the next text plays on a new one. With no device the
// samples are dropped: silence, never an error or a hang.

#include "speech/AudioOutput.h"

#include <memory>

namespace kivola {

class QtAudioOutput : public AudioOutput {
public:
    QtAudioOutput();
    ~QtAudioOutput() override;
    void Write(const std::int16_t* samples, std::size_t count, int sampleRate) override;
    void Discard() override;
    // Waits up to timeoutMs until the output's thread has handled everything written and
    // discarded so far. For tests.
    bool Settle(int timeoutMs);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kivola
