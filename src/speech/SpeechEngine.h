#pragma once
// The program's one text-to-speech engine: recordings of a native speaker, one per syllable,
// and libespeak-ng for everything else. Texts are GBK bytes.
// Speak returns at once; synthesis and playback run on the engine's own thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kivola {

class AudioOutput;

class SpeechEngine {
public:
    // output receives the synthesised PCM; the engine owns it. dataPath names espeak-ng's
    // data (a folder holding espeak-ng-data, or that folder itself); empty means the
    // installed data. A path without the data makes Create fail. voicePackPath names the
    // prepared recordings; empty means voice.pack beside the running program. Without them
    // (missing or damaged) the recorded voice is not offered.
    explicit SpeechEngine(std::unique_ptr<AudioOutput> output, std::string dataPath = {},
                          std::string voicePackPath = {});
    ~SpeechEngine();
    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    // Makes current the first voice whose lower-case name contains "chinese" or "中文",
    // else the default voice, and loads it. On failure every later operation does nothing.
    void Create();
    // Releases the engine; no speech goes on.
    void Destroy();

    // The voices' names (GBK): the recorded voice (kHumanChineseVoice) first when its
    // recordings are there, then this engine's own Chinese names for the espeak-ng voices that
    // read Chinese text, the Mandarin voice (kStandardChineseVoice) first. A voice whose
    // data is not installed is left out. Empty when creation failed.
    std::vector<std::string> ListVoices() const;
    // The first voice whose name equals name byte for byte becomes current; any other name
    // (such as another platform's voice from an old settings file) keeps the voice.
    bool SelectVoice(const std::string& name);
    // 0..100; anything else changes nothing.
    bool SetVolume(int volume);
    // -10..10 (0 normal); anything else changes nothing.
    bool SetRate(int rate);
    // Queues text (GBK) with the current voice, volume and rate; returns at once. The
    // recorded voice reads each Chinese character by its most common reading, with a short
    // gap between them, and skips what is not Chinese.
    bool Speak(const std::string& text);
    // Queues one character (GBK) read as the pinyin shown with it (GBK, tone-marked, as a
    // lesson writes it): the recorded voice plays that syllable, a Mandarin espeak-ng voice
    // reads it as numbered pinyin. A pinyin that is not one syllable gives the character's
    // most common reading. Other voices read the character; a character that is not one
    // double-byte character is read as Speak reads it.
    bool SpeakCharacter(const std::string& character, const std::string& pinyin);
    // Queues a word (GBK) read as syllables (numbered pinyin, one per character, each as it
    // is read alone): the recorded voice says them with the tones they change to beside each
    // other, joined by a short cross-fade; a Mandarin espeak-ng voice reads those syllables
    // as numbered pinyin; other voices read the word.
    bool SpeakWord(const std::string& word, const std::vector<std::string>& syllables);
    // Decodes ahead, on the engine's thread whenever it has nothing to say, the recordings
    // that SpeakCharacter would play for these characters (GBK) and the pinyin shown with
    // them, so that a click on one of them costs no decoding. The newest asked for go first.
    // Nothing with another voice, or with recordings kept as plain samples.
    void PrepareCharacters(const std::vector<std::pair<std::string, std::string>>& shown);
    // The same for the syllables that SpeakWord(word, syllables) would play.
    void PrepareWord(const std::string& word, const std::vector<std::string>& syllables);
    // Waits up to timeoutMs until everything asked for has been decoded ahead; true when so.
    // For tests and benchmarks.
    bool WaitUntilPrepared(int timeoutMs);
    // How long SpeakCharacter plays with the current voice and rate, in milliseconds, when it
    // plays a recording; 0 when espeak-ng would read it (its length is known once it is made).
    int RecordingLengthMs(const std::string& character, const std::string& pinyin) const;
    // What SpeakCharacter would play with the current voice: "recording:zhang3" for a
    // recording, "espeak:zhang3" for numbered pinyin, "espeak:" and the character (UTF-8)
    // when espeak-ng reads the character itself. For tests; empty when creation failed.
    std::string ReadingOf(const std::string& character, const std::string& pinyin) const;
    // Cancels the speech in progress and everything queued at once.
    bool Stop();

    // Waits up to timeoutMs until everything queued has been synthesised and handed to the
    // output; true when idle. For tests and benchmarks; the program never waits for speech.
    bool WaitUntilIdle(int timeoutMs);

    // espeak-ng's phonemes for text (GBK) in the current voice, clauses joined by spaces;
    // a switch of language shows as "(en)". For tests; empty when creation failed.
    std::string Phonemes(const std::string& text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kivola
