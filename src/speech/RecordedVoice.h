#pragma once
// The recorded voice's side of the speech engine: one syllable's sound from the speaker's
// recordings. A syllable the recordings lack in the neutral tone is made from the speaker's
// recording of it in another tone; anything else they lack, or a damaged recording, is read
// by espeak-ng's Mandarin voice at the recordings' level. Every syllable a click, a text or
// a word plays goes through Syllable.

#include "voice/VoicePack.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kivola {

class RecordedVoice {
public:
    // Opens the recordings at path; false (and none open) when they are missing, damaged or
    // not at sampleRate. fallbackVoice names the espeak-ng voice that reads what they lack.
    bool Open(const std::string& path, int sampleRate, const std::string& fallbackVoice);
    void Close();
    bool IsOpen() const { return m_pack.IsOpen(); }
    const voice::VoicePack& Pack() const { return m_pack; }

    // One syllable ("zhang3", "le5"; empty when the reading is unknown) of the character
    // utf8, spoken tempo times as fast (espeak-ng at wordsPerMinute), at the recordings'
    // level and full volume. previousTone (1..5, 0 for none) is the tone of the syllable
    // spoken just before in the same text or word: it sets a neutral tone's pitch. Empty only
    // when nothing could be made. Safe on any thread.
    std::vector<std::int16_t> Syllable(const std::string& syllable, const std::string& utf8,
                                       int previousTone, double tempo, int wordsPerMinute) const;

    // Decodes ahead the recording Syllable would play for syllable (for a missing neutral
    // tone, the recording it is made from), so that Syllable finds it decoded; nothing for
    // what espeak-ng reads. Safe on any thread.
    void Prepare(const std::string& syllable) const;

    // What Syllable would play: "recording:zhang3", "neutral:le5 from le4" or
    // "espeak:zhang3" ("espeak:" and utf8 when the reading is unknown). The recordings'
    // index decides; a recording found damaged only when read still shows as recorded.
    std::string Describe(const std::string& syllable, const std::string& utf8) const;

private:
    // The recording in another tone that a missing neutral syllable is made from, by the
    // index; empty when there is none.
    std::string NeutralSource(const std::string& syllable) const;
    std::vector<std::int16_t> Neutral(const std::string& syllable, int previousTone,
                                      double tempo) const;
    std::vector<std::int16_t> Espeak(const std::string& text, int wordsPerMinute) const;
    // The pitch of the speaker's high level tone, measured once from the recordings.
    double HighPitch() const;

    voice::VoicePack m_pack;
    int m_sampleRate = 0;
    std::string m_fallbackVoice;
    mutable std::mutex m_mutex; // guards m_highPitch
    mutable double m_highPitch = -1;
};

} // namespace kivola
