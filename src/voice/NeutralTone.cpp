/*
 * Turns a recorded syllable into its neutral-tone form. MakeNeutralTone trims silence with the
 * Loudness measures, cuts the breath after the last voiced step of PitchTrack, and fills the
 * track's gaps with FilledTrack. It then feeds SoundTouch in 10 ms blocks, each with its own pitch
 * shift onto a straight line between two levels of the speaker's scale, and speeds the result up.
 * Last, it fades both ends and scales the result to the requested level. PitchTrack autocorrelates
 * 40 ms windows, and MedianPitch summarises it; no call keeps state.
 */
#include "voice/NeutralTone.h"

#include "voice/Loudness.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace kivola::voice {
namespace {

// At 16000 Hz a step is 160 samples and a window 640.
constexpr double kStepSeconds = 0.010;
constexpr double kWindowSeconds = 0.040;
// These bound the lags searched: at 16000 Hz, from 16000/500 = 32 samples to 16000/70 ≈ 228.
constexpr double kLowestHz = 70;
constexpr double kHighestHz = 500;
// A window is voiced when its best normalised autocorrelation reaches this.
constexpr double kVoicedCorrelation = 0.6;
// ... and it is within this many dB of the loudest window.
constexpr double kVoicedRangeDb = 30;

// A neutral syllable lasts about half as long as a stressed one.
constexpr double kNeutralTempo = 1.8;
// Level 1 lies four levels, ten semitones, below level 5.
constexpr double kSemitonesPerLevel = 2.5;
constexpr double kFadeInSeconds = 0.005;
constexpr double kFadeOutSeconds = 0.060;
// What is kept of the source after its voice ends.
constexpr double kTailSeconds = 0.050;

// An empty count divides by 1 rather than 0.
double Power(const std::int16_t* samples, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return sum / static_cast<double>(std::max<std::size_t>(count, 1));
}

// Voiced steps keep their pitch, smoothed by a median of five; the others take the pitch of
// the nearest voiced step. All 0 when no step is voiced.
std::vector<double> FilledTrack(const std::vector<double>& track) {
    std::vector<double> smooth(track.size(), 0);
    for (std::size_t i = 0; i < track.size(); ++i) {
        if (track[i] <= 0) {
            continue;
        }
        std::vector<double> around;
        // The neighbourhood is i-2..i+2, clipped at the ends; it always holds track[i] itself, so
        // it is never empty. For an even count the upper middle is taken: {190, 200, 210, 500}
        // gives 210.
        for (std::size_t j = i >= 2 ? i - 2 : 0; j < std::min(track.size(), i + 3); ++j) {
            if (track[j] > 0) {
                around.push_back(track[j]);
            }
        }
        std::nth_element(around.begin(),
                         around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2),
                         around.end());
        smooth[i] = around[around.size() / 2];
    }
    double last = 0;
    // Leading gaps stay 0 in this pass (last starts at 0): [0, 0, 200, 0, 210] becomes [0, 0, 200,
    // 200, 210].
    for (double& p : smooth) { // forwards: a gap takes the pitch before it
        p = p > 0 ? (last = p) : last;
    }
    double next = 0;
    for (auto it = smooth.rbegin(); it != smooth.rend(); ++it) { // the start takes the first
        *it = *it > 0 ? (next = *it) : next;
        if (*it > 0) {
            break;
        }
    }
    for (double& p : smooth) {
        if (p <= 0) {
            p = next;
        }
    }
    return smooth;
}

} // namespace

std::vector<double> PitchTrack(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::vector<double> track;
    // A non-positive rate would give zero-length steps and lags.
    if (sampleRate <= 0) {
        return track;
    }
    const auto step = static_cast<std::size_t>(sampleRate * kStepSeconds);
    const auto window = static_cast<std::size_t>(sampleRate * kWindowSeconds);
    const auto minLag = static_cast<std::size_t>(sampleRate / kHighestHz);
    const auto maxLag = static_cast<std::size_t>(sampleRate / kLowestHz);
    // Each window is compared with a copy shifted by up to maxLag, so window + maxLag samples are
    // needed: 868 at 16000 Hz, about 54 ms.
    if (samples.size() < window + maxLag) {
        return track;
    }
    // For example, 16000 samples at 16000 Hz give (16000 - 868) / 160 + 1 = 95 steps.
    const std::size_t steps = (samples.size() - window - maxLag) / step + 1;
    std::vector<double> power(steps);
    double loudest = 0;
    for (std::size_t s = 0; s < steps; ++s) {
        power[s] = Power(samples.data() + s * step, window);
        loudest = std::max(loudest, power[s]);
    }
    // 30 dB below the loudest window is a power ratio of 0.001.
    const double quietest = loudest * std::pow(10.0, -kVoicedRangeDb / 10);
    track.assign(steps, 0);
    std::vector<double> score(maxLag + 1, 0);
    for (std::size_t s = 0; s < steps; ++s) {
        // Quiet windows stay at 0 without the costly lag search; power 0 catches a wholly silent
        // track.
        if (power[s] <= quietest || power[s] <= 0) {
            continue;
        }
        const std::int16_t* x = samples.data() + s * step;
        double best = 0;
        for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
            double sum = 0, a = 0, b = 0;
            for (std::size_t i = 0; i < window; ++i) {
                const double u = x[i];
                const double v = x[i + lag];
                sum += u * v;
                a += u * u;
                b += v * v;
            }
            // Normalised correlation, near 1 for a repeat at this lag; the +1 keeps a silent
            // window from dividing by zero.
            score[lag] = sum / std::sqrt(a * b + 1);
            best = std::max(best, score[lag]);
        }
        if (best < kVoicedCorrelation) {
            continue;
        }
        // The shortest lag that is a peak nearly as strong as the best: the period itself,
        // not a multiple of it.
        for (std::size_t lag = minLag + 1; lag < maxLag; ++lag) {
            // Only an interior local peak counts, so a step whose best score lies at minLag or
            // maxLag stays 0 even when it reached kVoicedCorrelation. The score entries for lag -
            // 1 and lag + 1 were all written for this step above.
            if (score[lag] >= 0.9 * best && score[lag] >= score[lag - 1] &&
                score[lag] >= score[lag + 1]) {
                // A lag of 80 samples at 16000 Hz gives 200 Hz.
                track[s] = static_cast<double>(sampleRate) / static_cast<double>(lag);
                break;
            }
        }
    }
    return track;
}

double MedianPitch(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::vector<double> voiced;
    for (double p : PitchTrack(samples, sampleRate)) {
        if (p > 0) {
            voiced.push_back(p);
        }
    }
    if (voiced.empty()) {
        return 0;
    }
    std::nth_element(voiced.begin(),
                     voiced.begin() + static_cast<std::ptrdiff_t>(voiced.size() / 2), voiced.end());
    // For an even count this is the upper middle: {100, 120, 140, 160} gives 140.
    return voiced[voiced.size() / 2];
}

PitchLevels NeutralToneLevels(int previousTone) {
    switch (previousTone) {
    case 1:
        return {2.3, 1.9};
    case 2:
        return {2.7, 2.2};
    case 3:
        return {4.0, 3.7};
    case 4:
        return {1.5, 1.0};
    default:
        return {3.4, 2.0};
    }
}

double PitchOfLevel(double level, double highHz) {
    // Each level below 5 lowers the pitch by 2.5 semitones: with highHz 300, level 3 is 5
    // semitones down, about 225 Hz.
    return highHz * std::pow(2.0, -(5.0 - level) * kSemitonesPerLevel / 12.0);
}

std::vector<std::int16_t> MakeNeutralTone(const std::vector<std::int16_t>& source, int sampleRate,
                                          double highHz, int previousTone, double tempo,
                                          double levelDb) {
    if (source.empty() || sampleRate <= 0 || highHz <= 0) {
        return {};
    }
    const std::size_t begin = LeadingSilence(source.data(), source.size(), sampleRate);
    const std::size_t end = SoundingEnd(source.data(), source.size(), sampleRate);
    // Silence makes LeadingSilence return count and SoundingEnd 0, so it ends here too.
    if (begin >= end) {
        return {};
    }
    std::vector<std::int16_t> sounding(source.begin() + static_cast<std::ptrdiff_t>(begin),
                                       source.begin() + static_cast<std::ptrdiff_t>(end));
    // A stressed syllable often ends in a long breath; the neutral one ends soon after its
    // voice does.
    std::vector<double> pitch = PitchTrack(sounding, sampleRate);
    const auto lastVoiced =
        std::find_if(pitch.rbegin(), pitch.rend(), [](double p) { return p > 0; });
    if (lastVoiced != pitch.rend()) {
        // voicedSteps is the index of the last voiced step plus one. The cut keeps that step's
        // whole window and the tail: at 16000 Hz with voicedSteps 30, 29·160 + 16000·0.09 = 6080
        // samples.
        const auto voicedSteps = static_cast<std::size_t>(pitch.rend() - lastVoiced);
        const auto cut = static_cast<std::size_t>(static_cast<double>(voicedSteps - 1) *
                                                      sampleRate * kStepSeconds +
                                                  sampleRate * (kWindowSeconds + kTailSeconds));
        if (cut < sounding.size()) {
            sounding.resize(cut);
        }
        // The track is cut to match, so the steps after the voice no longer hold a pitch.
        pitch.resize(std::min(pitch.size(), voicedSteps));
    }
    pitch = FilledTrack(pitch);
    const PitchLevels levels = NeutralToneLevels(previousTone);

    soundtouch::SoundTouch shifter;
    shifter.setSampleRate(static_cast<unsigned>(sampleRate));
    shifter.setChannels(1);
    // Tempo 1 gives 1.8; tempo 3 would give 5.4 and is held at 4.
    const double totalTempo = std::clamp(kNeutralTempo * tempo, 0.25, 4.0);
    shifter.setTempo(totalTempo);
    shifter.setSetting(SETTING_SEQUENCE_MS, 40);
    shifter.setSetting(SETTING_SEEKWINDOW_MS, 15);
    shifter.setSetting(SETTING_OVERLAP_MS, 8);

    // Step by step, the pitch is moved from the recording's own onto a line from the start
    // level to the end level.
    const auto step = static_cast<std::size_t>(sampleRate * kStepSeconds);
    // This is a rounded-up division, so a partial last block is fed too: 6090 samples give 39
    // blocks of up to 160.
    const std::size_t steps = (sounding.size() + step - 1) / step;
    std::vector<float> block(step);
    for (std::size_t s = 0; s < steps; ++s) {
        // progress runs from 0 at the first block to 1 at the last; a single block stays at the
        // start level.
        const double progress =
            steps > 1 ? static_cast<double>(s) / static_cast<double>(steps - 1) : 0.0;
        const double target =
            PitchOfLevel(levels.start + (levels.end - levels.start) * progress, highHz);
        // PitchTrack yields fewer steps than the blocks here, so later blocks reuse its last
        // pitch; with no pitch at all the shift is 0.
        const double own = pitch.empty() ? 0 : pitch[std::min(s, pitch.size() - 1)];
        const double semitones =
            own > 0 ? std::clamp(12 * std::log2(target / own), -12.0, 12.0) : 0;
        shifter.setPitchSemiTones(semitones);
        const std::size_t from = s * step;
        const std::size_t count = std::min(step, sounding.size() - from);
        for (std::size_t i = 0; i < count; ++i) {
            // Samples are scaled to the -1..1 float range, as SoundTouch is fed floats here.
            block[i] = static_cast<float>(sounding[from + i]) / 32768.0f;
        }
        shifter.putSamples(block.data(), static_cast<unsigned>(count));
    }
    shifter.flush();
    std::vector<float> shifted;
    float out[4096];
    // The loop drains the output in 4096-sample pieces until none remain.
    for (unsigned got; (got = shifter.receiveSamples(out, 4096)) > 0;) {
        shifted.insert(shifted.end(), out, out + got);
    }
    // For example, 6080 samples at total tempo 1.8 are expected to give 3377.
    const auto expected =
        static_cast<std::size_t>(static_cast<double>(sounding.size()) / totalTempo);
    if (shifted.size() > expected) {
        shifted.resize(expected); // flush() pads the end with silence
    }
    // Faded in and out, so that neither end clicks and the syllable dies away lightly.
    const auto fadeIn = static_cast<std::size_t>(sampleRate * kFadeInSeconds);
    const auto fadeOut =
        std::min(shifted.size() / 2, static_cast<std::size_t>(sampleRate * kFadeOutSeconds));
    for (std::size_t i = 0; i < fadeIn && i < shifted.size(); ++i) {
        shifted[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        // The ramp runs backwards from the end, so the last sample is multiplied by 0.
        shifted[shifted.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
    std::vector<std::int16_t> result(shifted.size());
    for (std::size_t i = 0; i < shifted.size(); ++i) {
        result[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(shifted[i] * 32768.0f, -32768.0f, 32767.0f)));
    }
    const double level = ActiveLevelDb(result.data(), result.size(), sampleRate);
    // A result this quiet is treated as no sound.
    if (level <= -100) {
        return {};
    }
    // The amplitude gain for the dB gap: measured -30 with levelDb -20 gives about 3.16.
    double gain = std::pow(10.0, (levelDb - level) / 20.0);
    int peak = 0;
    for (std::int16_t v : result) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    // The gain is capped so the peak stays at or below 32000, for example at most 2.0 for a peak
    // of 16000, so the level may fall short of levelDb.
    gain = std::min(gain, 32000.0 / std::max(peak, 1));
    for (std::int16_t& v : result) {
        v = static_cast<std::int16_t>(std::lround(v * gain));
    }
    return result;
}

} // namespace kivola::voice
