/*
 * Picks each syllable's sound from three sources: the pack's recording, a neutral tone made from
 * the same syllable in another tone, or espeak-ng. Syllable tries them in that order, and Describe
 * and Prepare follow the same order using only the pack's index. A made neutral tone needs the
 * speaker's high-level pitch. HighPitch measures it once under m_mutex and keeps it until Close;
 * when none can be measured, each source's own pitch stands in. espeak-ng's sound is scaled toward
 * the pack's level, or -20 dB with no pack open.
 */
#include "speech/RecordedVoice.h"

#include "speech/EspeakLibrary.h"
#include "voice/Loudness.h"
#include "voice/NeutralTone.h"
#include "voice/TimeStretch.h"

#include <algorithm>
#include <cmath>

namespace kivola {
namespace {

// The tones a missing neutral syllable is made from, the best first: the level first tone
// needs the least moving; the third's dip often creaks.
constexpr char kSourceTones[] = {'1', '2', '4', '3'};

// A neutral syllable sounds a little softer than the others, well within their level.
constexpr double kNeutralSofterDb = 1.5;

// Recordings in the first tone whose pitch gives the speaker's high level.
constexpr const char* kHighToneReferences[] = {"a1", "ma1", "ba1", "yi1", "ta1", "da1", "tian1"};

// Where a syllable in each tone lies on the five-level scale, for a speaker whose first
// tone cannot be measured: the median of 55, 35, 214 and 51.
double MedianLevelOfTone(char tone) {
    switch (tone) {
    case '2':
        return 4;
    case '3':
        return 1.5;
    case '4':
        return 3;
    default:
        return 5;
    }
}

bool IsNeutral(const std::string& syllable) {
    // A lone "5" is refused: at least one letter must come before the digit.
    return syllable.size() > 1 && syllable.back() == '5';
}

} // namespace

bool RecordedVoice::Open(const std::string& path, int sampleRate,
                         const std::string& fallbackVoice) {
    Close();
    // A pack at a rate other than sampleRate is closed again and refused. Because Close runs
    // first, a failed Open leaves nothing open.
    if (!m_pack.Open(path) || m_pack.SampleRate() != sampleRate) {
        m_pack.Close();
        return false;
    }
    m_sampleRate = sampleRate;
    m_fallbackVoice = fallbackVoice;
    return true;
}

void RecordedVoice::Close() {
    m_pack.Close();
    std::lock_guard<std::mutex> lock(m_mutex);
    // -1 means not yet measured, so the next recordings get their own high pitch.
    m_highPitch = -1;
}

std::string RecordedVoice::NeutralSource(const std::string& syllable) const {
    if (!IsNeutral(syllable)) {
        return {};
    }
    const std::string toneless = syllable.substr(0, syllable.size() - 1);
    // Tones are tried in kSourceTones order: for "le5" with le2 and le4 recorded, the source is
    // "le2".
    for (char tone : kSourceTones) {
        if (m_pack.Has(toneless + tone)) {
            return toneless + tone;
        }
    }
    return {};
}

void RecordedVoice::Prepare(const std::string& syllable) const {
    if (syllable.empty()) {
        return;
    }
    // A recording of the syllable itself wins over a neutral source, just as in Syllable.
    if (m_pack.Has(syllable)) {
        m_pack.Keep(syllable);
        return;
    }
    const std::string source = NeutralSource(syllable);
    if (!source.empty()) {
        m_pack.Keep(source);
    }
}

std::string RecordedVoice::Describe(const std::string& syllable, const std::string& utf8) const {
    if (!syllable.empty() && m_pack.Has(syllable)) {
        return "recording:" + syllable;
    }
    const std::string source = NeutralSource(syllable);
    if (!source.empty()) {
        return "neutral:" + syllable + " from " + source;
    }
    return "espeak:" + (syllable.empty() ? utf8 : syllable);
}

std::vector<std::int16_t> RecordedVoice::Syllable(const std::string& syllable,
                                                  const std::string& utf8, int previousTone,
                                                  double tempo, int wordsPerMinute) const {
    std::vector<std::int16_t> samples;
    // A recording that fails to read falls through to the neutral path and then espeak-ng, not to
    // silence.
    if (!syllable.empty() && m_pack.IsOpen() && m_pack.Read(syllable, samples)) {
        return voice::Stretch(samples, m_sampleRate, tempo);
    }
    if (m_pack.IsOpen()) {
        // Returns empty for an empty or non-neutral syllable, which sends it on to espeak-ng.
        samples = Neutral(syllable, previousTone, tempo);
        if (!samples.empty()) {
            return samples;
        }
    }
    // espeak-ng's Mandarin voice reads the syllable as numbered pinyin, or the character
    // when its reading is unknown.
    return Espeak(syllable.empty() ? utf8 : syllable, wordsPerMinute);
}

std::vector<std::int16_t> RecordedVoice::Neutral(const std::string& syllable, int previousTone,
                                                 double tempo) const {
    if (!IsNeutral(syllable)) {
        return {};
    }
    const std::string toneless = syllable.substr(0, syllable.size() - 1);
    for (char tone : kSourceTones) {
        std::vector<std::int16_t> source;
        if (!m_pack.Read(toneless + tone, source)) {
            continue; // missing or damaged: the next tone
        }
        double high = HighPitch();
        if (high <= 0) {
            const double own = voice::MedianPitch(source, m_sampleRate);
            // With no high pitch known, the source's median pitch is divided by PitchOfLevel of
            // its tone's level; a fourth-tone source, for example, uses level 3. An unmeasurable
            // source leaves high at 0.
            high = own > 0 ? own / voice::PitchOfLevel(MedianLevelOfTone(tone), 1.0) : 0;
        }
        std::vector<std::int16_t> made = voice::MakeNeutralTone(
            source, m_sampleRate, high, previousTone, tempo, m_pack.LevelDb() - kNeutralSofterDb);
        // If nothing could be made from this source, the next tone's recording is tried.
        if (!made.empty()) {
            return made;
        }
    }
    return {};
}

std::vector<std::int16_t> RecordedVoice::Espeak(const std::string& text, int wordsPerMinute) const {
    std::vector<std::int16_t> samples =
        espeak::SynthesizeToBuffer(text, m_fallbackVoice, wordsPerMinute);
    const int rate = espeak::SampleRate();
    const double level = voice::ActiveLevelDb(samples.data(), samples.size(), rate);
    const double target = m_pack.IsOpen() ? m_pack.LevelDb() : -20.0;
    // Gain is the dB difference as an amplitude ratio: at level -30 and target -20 it is 10^0.5,
    // about 3.16. A level of -100 dB or lower keeps the gain at 1.
    double gain = level > -100 ? std::pow(10.0, (target - level) / 20.0) : 1.0;
    int peak = 0;
    for (std::int16_t v : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    if (peak != 0) {
        // Caps the gain so the loudest sample reaches at most 32000: for a peak of 16000 the cap
        // is 2.0, which overrides 3.16. This keeps every scaled sample within int16.
        gain = std::min(gain, 32000.0 / peak);
    }
    for (std::int16_t& v : samples) {
        v = static_cast<std::int16_t>(std::lround(v * gain));
    }
    return samples;
}

double RecordedVoice::HighPitch() const {
    // The lock is held for the whole measurement, so concurrent callers wait for one result
    // instead of measuring twice.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_highPitch >= 0) {
        return m_highPitch;
    }
    std::vector<double> pitches;
    for (const char* reference : kHighToneReferences) {
        std::vector<std::int16_t> samples;
        if (m_pack.Read(reference, samples)) {
            const double pitch = voice::MedianPitch(samples, m_sampleRate);
            if (pitch > 0) {
                pitches.push_back(pitch);
            }
        }
    }
    // 0 is cached as well, so a pack with no usable reference is searched only once, and Neutral
    // then falls back to each source's own pitch.
    m_highPitch = 0;
    if (!pitches.empty()) {
        // Takes the median, or the upper middle for an even count: seven pitches give index 3,
        // four give index 2.
        std::nth_element(pitches.begin(),
                         pitches.begin() + static_cast<std::ptrdiff_t>(pitches.size() / 2),
                         pitches.end());
        m_highPitch = pitches[pitches.size() / 2];
    }
    return m_highPitch;
}

} // namespace kivola
