// Prepares the recorded syllables for the program: decodes each MP3 with sox (undithered, so
// the pack is the same on every build) at the
// program's sample rate, trims the silence before and after the syllable, brings every
// syllable to the same level and writes them into one pack (voice/VoicePack.h), each syllable
// coded with Opus at 24 kbit/s (at 24 kHz, so the whole band of the recordings, up to 11 kHz,
// is kept); with --raw as plain 16-bit samples.
//
// Usage: make_voice_pack [--raw] SOX SYLLABLE_DIR OUTPUT
// A file is named cmn-<pinyin><tone>.mp3; a leading "_" (cmn-_hm1) is dropped, and the
// fourth tone of ju, stored as jv4, is filed as ju4.

#include "voice/Loudness.h"
#include "voice/VoicePack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using kivola::voice::PackEntry;

constexpr int kSampleRate = 22050;  // espeak-ng's, the program's output rate
constexpr double kLevelDb = -20.0;  // every syllable's sounding part
constexpr double kPeakLimit = 0.97; // of full scale
constexpr int kLeadMs = 10;         // silence kept before the first sound
constexpr int kTailMs = 30;         // kept after the last sound, faded out

// Names the recordings file under a name that is not their syllable.
const std::map<std::string, std::string> kRenamed = {{"jv4", "ju4"}};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

bool Decode(const std::string& sox, const std::string& file, std::vector<std::int16_t>& pcm) {
    const std::string command = Quote(sox) + " -V1 -q -D " + Quote(file) +
                                " -t raw -e signed-integer -b 16 -c 1 -L - rate -v " +
                                std::to_string(kSampleRate);
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    pcm.clear();
    unsigned char buffer[8192];
    std::size_t got;
    std::vector<unsigned char> bytes;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    if (::pclose(pipe) != 0) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        pcm.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    return !pcm.empty();
}

// Trims, fades and levels one syllable.
std::vector<std::int16_t> Prepare(const std::vector<std::int16_t>& pcm, double& peak) {
    using namespace kivola::voice;
    const std::size_t lead = static_cast<std::size_t>(kSampleRate * kLeadMs / 1000);
    const std::size_t tail = static_cast<std::size_t>(kSampleRate * kTailMs / 1000);
    const std::size_t first = LeadingSilence(pcm.data(), pcm.size(), kSampleRate);
    const std::size_t end = SoundingEnd(pcm.data(), pcm.size(), kSampleRate);
    const std::size_t begin = first > lead ? first - lead : 0;
    const std::size_t stop = std::min(pcm.size(), end + tail);
    std::vector<double> samples(pcm.begin() + static_cast<long>(begin),
                                pcm.begin() + static_cast<long>(stop));
    // Short fades: no click where the recording was cut.
    const std::size_t fadeIn = std::min<std::size_t>(samples.size(), kSampleRate / 500);
    for (std::size_t i = 0; i < fadeIn; ++i) {
        samples[i] *= static_cast<double>(i) / fadeIn;
    }
    const std::size_t fadeOut = std::min(samples.size(), tail);
    for (std::size_t i = 0; i < fadeOut; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<double>(i) / fadeOut;
    }
    std::vector<std::int16_t> trimmed(samples.size());
    std::transform(samples.begin(), samples.end(), trimmed.begin(),
                   [](double s) { return static_cast<std::int16_t>(std::lround(s)); });
    const double level = ActiveLevelDb(trimmed.data(), trimmed.size(), kSampleRate);
    double gain = std::pow(10.0, (kLevelDb - level) / 20.0);
    double top = 0;
    for (double s : samples) {
        top = std::max(top, std::abs(s) * gain);
    }
    // A syllable whose peaks would clip: its loudest peaks are pressed down smoothly, so its
    // level stays that of the others.
    const double limit = kPeakLimit * 32767.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double v = samples[i] * gain;
        if (top > limit) {
            const double knee = 0.7 * limit;
            const double magnitude = std::abs(v);
            if (magnitude > knee) {
                const double over = (magnitude - knee) / (limit - knee);
                v = std::copysign(knee + (limit - knee) * std::tanh(over), v);
            }
        }
        trimmed[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
    }
    peak = top / 32767.0;
    // Levelling and the new frame grid can leave a weak onset below the measure's threshold:
    // cut what is then more than the lead before the first sound.
    const std::size_t first2 = LeadingSilence(trimmed.data(), trimmed.size(), kSampleRate);
    if (first2 > 2 * lead && first2 < trimmed.size()) {
        trimmed.erase(trimmed.begin(), trimmed.begin() + static_cast<long>(first2 - lead));
        for (std::size_t i = 0; i < fadeIn && i < trimmed.size(); ++i) {
            trimmed[i] = static_cast<std::int16_t>(trimmed[i] * static_cast<double>(i) / fadeIn);
        }
    }
    return trimmed;
}

} // namespace

int main(int argc, char** argv) {
    const bool raw = argc > 1 && std::string(argv[1]) == "--raw";
    if (raw) {
        --argc;
        ++argv;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_voice_pack [--raw] SOX SYLLABLE_DIR OUTPUT\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[2], error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("cmn-", 0) == 0 && entry.path().extension() == ".mp3") {
            files.push_back(entry.path());
        }
    }
    if (error || files.empty()) {
        std::fprintf(stderr, "make_voice_pack: no recordings in %s\n", argv[2]);
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::vector<PackEntry> entries;
    double lowBefore = 0, highBefore = -200, lowAfter = 0, highAfter = -200, worstLead = 0;
    int limited = 0;
    for (const fs::path& file : files) {
        std::string name = file.stem().string().substr(4);
        if (!name.empty() && name.front() == '_') {
            name.erase(0, 1);
        }
        if (const auto renamed = kRenamed.find(name); renamed != kRenamed.end()) {
            name = renamed->second;
        }
        std::vector<std::int16_t> pcm;
        if (!Decode(argv[1], file.string(), pcm)) {
            std::fprintf(stderr, "make_voice_pack: cannot decode %s\n", file.c_str());
            return 1;
        }
        const double before = kivola::voice::ActiveLevelDb(pcm.data(), pcm.size(), kSampleRate);
        double peak = 0;
        std::vector<std::int16_t> prepared = Prepare(pcm, peak);
        const double after =
            kivola::voice::ActiveLevelDb(prepared.data(), prepared.size(), kSampleRate);
        const double lead =
            1000.0 * kivola::voice::LeadingSilence(prepared.data(), prepared.size(), kSampleRate) /
            kSampleRate;
        lowBefore = std::min(lowBefore, before);
        highBefore = std::max(highBefore, before);
        lowAfter = std::min(lowAfter, after);
        highAfter = std::max(highAfter, after);
        worstLead = std::max(worstLead, lead);
        limited += peak > kPeakLimit ? 1 : 0;
        entries.push_back({name, std::move(prepared)});
    }
    std::size_t samples = 0;
    for (const PackEntry& entry : entries) {
        samples += entry.samples.size();
    }
    const bool written =
        raw ? kivola::voice::WriteVoicePack(argv[3], entries, kSampleRate, kLevelDb)
            : kivola::voice::WriteOpusVoicePack(argv[3], entries, kSampleRate, kLevelDb);
    if (!written) {
        std::fprintf(stderr, "make_voice_pack: cannot write %s\n", argv[3]);
        return 1;
    }
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(argv[3], sizeError);
    std::printf("make_voice_pack: %zu syllables, %.1f s of sound -> %s (%s, %.1f MB)\n"
                "  level before %.1f..%.1f dB (spread %.1f dB), after %.1f..%.1f dB "
                "(spread %.1f dB); %d peaks softened; leading silence at most %.0f ms\n",
                entries.size(), static_cast<double>(samples) / kSampleRate, argv[3],
                raw ? "raw" : "Opus", sizeError ? 0.0 : static_cast<double>(bytes) / 1e6, lowBefore,
                highBefore, highBefore - lowBefore, lowAfter, highAfter, highAfter - lowAfter,
                limited, worstLead);
    return 0;
}
