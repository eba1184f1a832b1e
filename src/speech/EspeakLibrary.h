#pragma once
// espeak-ng's side of the speech engine: the one synthesiser of the process, the voices it
// offers, and synthesis either streamed to a callback or gathered into a buffer. Every call
// takes the library's lock itself, so callers on any thread may use these functions.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kivola::espeak {

// A voice the engine offers: a name a parent understands (UTF-8) over one of espeak-ng's
// voices.
struct VoiceInfo {
    std::string name;       // UTF-8
    std::string espeakName; // for espeak_ng_SetVoiceByName, e.g. "sit/cmn-Latn-pinyin+f2"
    bool human = false;     // the recordings; espeakName then reads what they lack
};

// Initialises the library once for the process (dataPath: a folder holding espeak-ng-data,
// or that folder itself; empty: the installed data). False when the data is not there or the
// library cannot start.
bool Initialize(const std::string& dataPath);

// The output's sample rate (22050); 0 before Initialize succeeded.
int SampleRate();

// The offered voices whose data is installed, in the offered order: the Mandarin voice first.
std::vector<VoiceInfo> Voices();

// Loads espeakName (empty: espeak-ng's default voice) unless it is current already. Loading a
// voice reads its dictionary, which takes some 20 ms.
void PreloadVoice(const std::string& espeakName);

// Whether an espeak-ng voice reads numbered pinyin ("zhang3") as Mandarin.
bool ReadsPinyin(const std::string& espeakName);

// espeak-ng's speed for the rate scale -10..10: 0 is 175 words per minute.
int WordsPerMinute(int rate);

// Receives synthesised samples (count may be 0 at the end); returns false to cancel.
using Sink = std::function<bool(const std::int16_t* samples, int count)>;

// Synthesises utf8 with voice at wordsPerMinute and hands the sound to sink chunk by chunk
// as it is made, without espeak-ng's leading silence. True when any sound was delivered.
bool Synthesize(const std::string& utf8, const std::string& voice, int wordsPerMinute,
                const Sink& sink);

// The same gathered into one buffer.
std::vector<std::int16_t> SynthesizeToBuffer(const std::string& utf8, const std::string& voice,
                                             int wordsPerMinute);

// espeak-ng's phonemes for utf8 in voice, clauses joined by spaces.
std::string Phonemes(const std::string& utf8, const std::string& voice);

} // namespace kivola::espeak
