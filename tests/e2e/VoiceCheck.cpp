// What the whole-program voice test hears, measured against the prepared recordings.
//
//   kivola_voice_check wait RECORDING FROM_BYTE
//     Returns once the recording (raw 16-bit mono PCM at 22050 Hz, growing) holds a sound
//     after byte FROM_BYTE followed by 0.6 s of quiet; exit code 1 when none has ended
//     within 30 s.
//   kivola_voice_check quiet RECORDING FROM_BYTE
//     Returns once two seconds have been recorded after byte FROM_BYTE and the last 0.6 s
//     of them are quiet (exit code 1 when that takes 30 s): whatever the program played
//     before has been heard.
//   kivola_voice_check sounds RECORDING FROM_BYTE COUNT
//     As wait, once COUNT sounds have been heard after FROM_BYTE, the last followed by 0.6 s
//     of quiet.
//   kivola_voice_check heard RECORDING FROM_BYTE TO_BYTE VOICE_PACK SETTINGS_FILE SOUND...
//     Between the two bytes of the recording exactly the sounds named must be heard, in
//     order: a syllable's recording ("xue2"), or a word, its syllables' recordings joined as
//     the program joins them ("xue2+xi2"), as the program plays them at the settings' volume
//     and rate, each heard whole. Each must match its own model clearly better than the
//     others named (a word: but its own syllables) and, for a word, than its syllables in the
//     reverse order. Prints a table; exit code 1 otherwise.
//   kivola_voice_check compare RECORDING CLICKS VOICE_PACK SETTINGS_FILE LESSON...
//     CLICKS holds the recording's length in bytes at each click ("click BYTES") and at
//     whatever else was done ("mark BYTES"), one a line. The clicks were on the characters
//     of the lessons named ("greeting" or 1..10, their built-in texts) in order. Between a
//     click and the next line exactly one sound must be heard, the recording of the
//     syllable the character's pinyin shows as the program plays it at the volume and
//     rate of the settings file. Prints a table; exit code 1 unless every sound is its
//     syllable's recording (and clearly not another syllable of the lessons) and is heard
//     whole: at its length, without a hole of silence in it.
//   kivola_voice_check which RECORDING FROM_BYTE VOICE_PACK SETTINGS_FILE LESSON
//     For each sound heard after byte FROM_BYTE, one line "CELL CORRELATION NEXT": the first
//     cell (1..10) of the lesson whose syllable's recording, as the program plays it, the
//     sound is (correlation above 0.9 and clearly above any other syllable of the lesson), or
//     0 when it is none of them (a sound of the program's own); then the best correlation and
//     the best of another syllable.
#include "AudioCapture.h"

#include "app/Gbk.h"
#include "app/Globals.h"
#include "app/Preferences.h"
#include "lessons/LessonText.h"
#include "voice/Readings.h"
#include "voice/TimeStretch.h"
#include "voice/VoicePack.h"
#include "voice/WordJoin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace kivola;
using namespace kivola::test;

namespace {

constexpr int kRate = 22050;
// Sounds are runs of loud samples less than a quarter of a second apart.
constexpr std::size_t kGap = kRate / 4;
constexpr std::size_t kQuietAfter = kRate * 6 / 10;

Pcm ReadPcm(const std::string& path, std::size_t fromByte = 0) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(fromByte));
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Pcm pcm(bytes.size() / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    return pcm;
}

int Wait(const std::string& recording, std::size_t fromByte, bool sound, std::size_t count = 1) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::size_t sounds = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const Pcm pcm = ReadPcm(recording, fromByte);
        const std::vector<Sound> heard = SplitIntoSounds(pcm, kGap);
        sounds = heard.size();
        const std::size_t quiet = heard.empty() ? pcm.size() : pcm.size() - heard.back().last;
        if (quiet > kQuietAfter && (sound ? heard.size() >= count : pcm.size() > 2 * kRate)) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (sound) {
        std::printf("no sound ended within 30 s of the click (%zu begun)\n", sounds);
    } else {
        std::printf("no quiet within 30 s\n");
    }
    return 1;
}

// The speed the recordings play at for a rate of the settings: 0 is 175 words a minute,
// -10 is 80 and 10 is 430, each step between multiplying the speed by the same factor.
double Tempo(int rate) {
    const double end = rate < 0 ? 80.0 : 430.0;
    const double wordsPerMinute = std::round(175.0 * std::pow(end / 175.0, std::abs(rate) / 10.0));
    return wordsPerMinute / 175.0;
}

// What the program plays its recordings with: the pack, and the volume and speed of its
// settings file. Open says so when there is no pack at the recordings' rate.
struct Playing {
    voice::VoicePack pack;
    int volume = 100;
    double tempo = 1;

    bool Open(const std::string& packPath, const std::string& settings) {
        if (!pack.Open(packPath) || pack.SampleRate() != kRate) {
            std::printf("no voice pack at %s\n", packPath.c_str());
            return false;
        }
        SettingsPath = settings;
        volume = ReadingVolume();
        tempo = Tempo(ReadingRate());
        return true;
    }
};

// The best normalised correlation of model against heard, model's first loud sample placed
// within 30 ms of heard's.
double Correlation(const Pcm& heard, const Pcm& model) {
    return kivola::test::Correlation(heard, model, kGap, kRate * 30 / 1000);
}

// From the first loud sample to the last.
std::size_t Length(const std::vector<Sound>& sounds) {
    return sounds.empty() ? 0 : sounds.back().last - sounds.front().first + 1;
}

// The runs of at least 5 ms of exact silence between pcm's first and last loud samples: where
// the sound server ran out of sound (an underrun), heard as a crackle. Speech itself always
// holds a little noise.
std::size_t Holes(const Pcm& pcm, const Sound& sound) {
    constexpr std::size_t kHole = kRate * 5 / 1000;
    std::size_t holes = 0;
    std::size_t run = 0;
    for (std::size_t i = sound.first; i <= sound.last && i < pcm.size(); ++i) {
        run = pcm[i] == 0 ? run + 1 : 0;
        holes += run == kHole ? 1 : 0;
    }
    return holes;
}

// text padded with spaces to columns (a Chinese character takes two).
std::string Pad(const std::string& text, int columns) {
    int used = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {
            used += byte >= 0xE3 ? 2 : 1;
        }
    }
    return text + std::string(static_cast<std::size_t>(std::max(columns - used, 1)), ' ');
}

double Ms(std::size_t samples) {
    return 1000.0 * static_cast<double>(samples) / kRate;
}

struct Click {
    std::string character; // UTF-8
    std::string pinyin;    // UTF-8, as the board shows it
    std::string syllable;
};

int Compare(const std::string& recording, const std::string& clicksPath,
            const std::string& packPath, const std::string& settings,
            const std::vector<std::string>& lessons) {
    Playing playing;
    if (!playing.Open(packPath, settings)) {
        return 1;
    }
    const voice::VoicePack& pack = playing.pack;
    const int volume = playing.volume;
    const double tempo = playing.tempo;
    std::printf("the program's volume %d, rate %d: the recordings play at %.3f of their speed\n",
                volume, ReadingRate(), tempo);

    std::vector<Click> clicks;
    for (const std::string& name : lessons) {
        const std::string text =
            name == "greeting" ? GreetingLesson() : BuiltInLesson(std::atoi(name.c_str()));
        const std::vector<std::string> pinyin = LessonPinyinList(text);
        if (text.empty() || pinyin.size() != 10) {
            std::printf("no lesson %s\n", name.c_str());
            return 1;
        }
        for (int i = 1; i <= 10; ++i) {
            const std::string& shown = pinyin[static_cast<std::size_t>(i - 1)];
            clicks.push_back({gbk::ToUtf8(LessonCharacter(text, i)), gbk::ToUtf8(shown),
                              voice::NumberedPinyinGbk(shown)});
            if (clicks.back().syllable.empty() || !pack.Has(clicks.back().syllable)) {
                std::printf("%s shows %s: no recorded syllable\n", clicks.back().character.c_str(),
                            clicks.back().pinyin.c_str());
                return 1;
            }
        }
    }

    // Each syllable as the program plays it.
    std::map<std::string, Pcm> played;
    for (const Click& click : clicks) {
        Pcm samples;
        if (played.count(click.syllable) == 0 && pack.Read(click.syllable, samples)) {
            samples = voice::Stretch(samples, kRate, tempo);
            for (std::int16_t& v : samples) {
                v = static_cast<std::int16_t>(v * volume / 100);
            }
            played[click.syllable] = samples;
        }
    }

    // The click times as sample numbers, and where each click's time ends: at the next
    // line of the file (a click, or the mark of something else done), or at the end.
    const Pcm pcm = ReadPcm(recording);
    std::vector<std::size_t> at;
    std::vector<std::size_t> until;
    std::ifstream clicksFile(clicksPath);
    std::string what;
    for (std::size_t byte = 0; clicksFile >> what >> byte;) {
        const std::size_t sample = std::min(byte / 2, pcm.size());
        if (until.size() < at.size()) {
            until.push_back(sample);
        }
        if (what == "click") {
            at.push_back(sample);
        }
    }
    if (until.size() < at.size()) {
        until.push_back(pcm.size());
    }
    if (at.size() != clicks.size()) {
        std::printf("%zu clicks noted, %zu characters in the lessons\n", at.size(), clicks.size());
        return 1;
    }
    // Each click's sounds, heard before the next click.
    std::vector<Pcm> heardAfter;
    std::vector<Sound> sounds;
    for (std::size_t k = 0; k < clicks.size(); ++k) {
        heardAfter.emplace_back(pcm.begin() + static_cast<std::ptrdiff_t>(at[k]),
                                pcm.begin() + static_cast<std::ptrdiff_t>(until[k]));
        const std::vector<Sound> found = SplitIntoSounds(heardAfter.back(), kGap);
        if (found.size() != 1) {
            std::printf("click %zu (%s): %zu sounds heard before the next click:", k + 1,
                        clicks[k].character.c_str(), found.size());
            for (const Sound& s : found) {
                std::printf(" at %.2f s for %.0f ms", static_cast<double>(s.first) / kRate,
                            Ms(s.last - s.first + 1));
            }
            std::printf("\n");
            return 1;
        }
        sounds.push_back(found[0]);
    }

    std::printf("%-4s%-6s%-8s%-9s%-7s%-17s%-10s%-10s%-14s%s\n", "", "char", "pinyin", "syllable",
                "corr", "best other", "heard ms", "played ms", "heard/played", "holes");
    std::size_t allHoles = 0;
    bool good = true;
    for (std::size_t k = 0; k < clicks.size(); ++k) {
        const Pcm& heard = heardAfter[k];
        const Click& click = clicks[k];
        const Pcm& own = played[click.syllable];
        const double correlation = Correlation(heard, own);
        double other = 0;
        std::string otherName = "-";
        for (const auto& [syllable, samples] : played) {
            if (syllable == click.syllable) {
                continue;
            }
            const double c = Correlation(heard, samples);
            if (c > other) {
                other = c;
                otherName = syllable;
            }
        }
        const std::size_t heardLength = sounds[k].last - sounds[k].first + 1;
        const std::size_t playedLength = Length(SplitIntoSounds(own, kGap));
        const double ratio = static_cast<double>(heardLength) / static_cast<double>(playedLength);
        const bool right = correlation > 0.9 && other < correlation - 0.2;
        const std::vector<Sound> ownSounds = SplitIntoSounds(own, kGap);
        const std::size_t ownHoles =
            ownSounds.empty() ? 0 : Holes(own, {ownSounds.front().first, ownSounds.back().last, 0});
        const std::size_t holes = Holes(heard, sounds[k]);
        const std::size_t extra = holes > ownHoles ? holes - ownHoles : 0;
        allHoles += extra;
        const bool whole = std::abs(ratio - 1) < 0.05 && extra == 0;
        good = good && right && whole;
        std::printf("%-4zu%s%s%-9s%-7.3f%-9s%-8.3f%-10.0f%-10.0f%-14.3f%zu%s%s\n", k + 1,
                    Pad(click.character, 6).c_str(), Pad(click.pinyin, 8).c_str(),
                    click.syllable.c_str(), correlation, otherName.c_str(), other, Ms(heardLength),
                    Ms(playedLength), ratio, extra, right ? "" : "  NOT ITS SYLLABLE",
                    whole ? "" : "  NOT WHOLE");
    }
    std::printf("%zu holes of silence in the sounds heard\n", allHoles);
    return good ? 0 : 1;
}

// The syllables of a sound's name: "xue2+xi2" gives xue2 and xi2.
std::vector<std::string> SyllablesOf(const std::string& name) {
    std::vector<std::string> syllables;
    std::size_t from = 0;
    for (std::size_t plus; (plus = name.find('+', from)) != std::string::npos; from = plus + 1) {
        syllables.push_back(name.substr(from, plus - from));
    }
    syllables.push_back(name.substr(from));
    return syllables;
}

int Heard(const std::string& recording, std::size_t fromByte, std::size_t toByte,
          const std::string& packPath, const std::string& settings,
          const std::vector<std::string>& names) {
    Playing playing;
    if (!playing.Open(packPath, settings)) {
        return 1;
    }
    const voice::VoicePack& pack = playing.pack;
    const int volume = playing.volume;
    const double tempo = playing.tempo;
    // A sound as the program plays it: its syllables' recordings, stretched and scaled, joined
    // when there are more than one.
    const auto model = [&](const std::vector<std::string>& syllables, Pcm& joined) {
        std::vector<Pcm> parts;
        for (const std::string& syllable : syllables) {
            Pcm samples;
            if (!pack.Read(syllable, samples)) {
                std::printf("no recording of %s\n", syllable.c_str());
                return false;
            }
            samples = voice::Stretch(samples, kRate, tempo);
            for (std::int16_t& v : samples) {
                v = static_cast<std::int16_t>(v * volume / 100);
            }
            parts.push_back(std::move(samples));
        }
        joined = parts.size() == 1 ? parts[0] : voice::JoinSyllables(parts, kRate);
        return true;
    };
    std::vector<Pcm> models;
    for (const std::string& name : names) {
        models.emplace_back();
        if (!model(SyllablesOf(name), models.back())) {
            return 1;
        }
    }

    const Pcm all = ReadPcm(recording, fromByte);
    const Pcm pcm(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(
                                                 std::min(all.size(), (toByte - fromByte) / 2)));
    const std::vector<Sound> sounds = SplitIntoSounds(pcm, kGap);
    if (sounds.size() != names.size()) {
        std::printf("%zu sounds heard, %zu expected:", sounds.size(), names.size());
        for (const Sound& s : sounds) {
            std::printf(" at %.2f s for %.0f ms", static_cast<double>(s.first) / kRate,
                        Ms(s.last - s.first + 1));
        }
        std::printf("\n");
        return 1;
    }
    std::printf("%-4s%-20s%-7s%-24s%-10s%-10s%s\n", "", "sound", "corr", "best other", "heard ms",
                "played ms", "heard/played");
    bool good = true;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // From a little before the sound to the next one.
        const std::size_t begin = sounds[k].first > kGap / 2 ? sounds[k].first - kGap / 2 : 0;
        const std::size_t end = k + 1 < sounds.size() ? sounds[k + 1].first - kGap / 2 : pcm.size();
        const Pcm heard(pcm.begin() + static_cast<std::ptrdiff_t>(begin),
                        pcm.begin() + static_cast<std::ptrdiff_t>(end));
        const double correlation = Correlation(heard, models[k]);
        // The others named, but not a word's own syllables: they match the part of it that
        // they are (that the word is heard whole, its length says).
        std::vector<std::string> reversed = SyllablesOf(names[k]);
        std::vector<std::pair<std::string, Pcm>> others;
        for (std::size_t j = 0; j < names.size(); ++j) {
            if (names[j] != names[k] &&
                (reversed.size() == 1 ||
                 std::find(reversed.begin(), reversed.end(), names[j]) == reversed.end())) {
                others.emplace_back(names[j], models[j]);
            }
        }
        if (reversed.size() > 1) {
            std::reverse(reversed.begin(), reversed.end());
            Pcm samples;
            if (!model(reversed, samples)) {
                return 1;
            }
            std::string name;
            for (const std::string& syllable : reversed) {
                name += (name.empty() ? "" : "+") + syllable;
            }
            others.emplace_back(name, samples);
        }
        double other = 0;
        std::string otherName = "-";
        for (const auto& [name, samples] : others) {
            const double c = Correlation(heard, samples);
            if (c > other) {
                other = c;
                otherName = name;
            }
        }
        const std::size_t heardLength = sounds[k].last - sounds[k].first + 1;
        const std::size_t playedLength = Length(SplitIntoSounds(models[k], kGap));
        const double ratio = static_cast<double>(heardLength) / static_cast<double>(playedLength);
        const bool right = correlation > 0.9 && other < correlation - 0.2;
        const bool whole = std::abs(ratio - 1) < 0.05;
        good = good && right && whole;
        std::printf("%-4zu%-20s%-7.3f%-16s%-8.3f%-10.0f%-10.0f%.3f%s%s\n", k + 1, names[k].c_str(),
                    correlation, otherName.c_str(), other, Ms(heardLength), Ms(playedLength), ratio,
                    right ? "" : "  NOT ITS SOUND", whole ? "" : "  NOT WHOLE");
    }
    return good ? 0 : 1;
}

// The first cell (1..10) of lesson whose syllable each sound after fromByte is, or 0.
int Which(const std::string& recording, std::size_t fromByte, const std::string& packPath,
          const std::string& settings, const std::string& lesson) {
    Playing playing;
    if (!playing.Open(packPath, settings)) {
        return 1;
    }
    const voice::VoicePack& pack = playing.pack;
    const int volume = playing.volume;
    const double tempo = playing.tempo;
    const std::string text =
        lesson == "greeting" ? GreetingLesson() : BuiltInLesson(std::atoi(lesson.c_str()));
    const std::vector<std::string> pinyin = LessonPinyinList(text);
    if (text.empty() || pinyin.size() != 10) {
        std::printf("no lesson %s\n", lesson.c_str());
        return 1;
    }
    std::vector<std::string> syllables;
    std::map<std::string, Pcm> played;
    for (const std::string& shown : pinyin) {
        syllables.push_back(voice::NumberedPinyinGbk(shown));
        Pcm samples;
        if (played.count(syllables.back()) == 0 && pack.Read(syllables.back(), samples)) {
            samples = voice::Stretch(samples, kRate, tempo);
            for (std::int16_t& v : samples) {
                v = static_cast<std::int16_t>(v * volume / 100);
            }
            played[syllables.back()] = samples;
        }
    }
    const Pcm pcm = ReadPcm(recording, fromByte);
    for (const Sound& sound : SplitIntoSounds(pcm, kGap)) {
        // The sound alone, with a little quiet on either side.
        const std::size_t from = sound.first > kRate / 20 ? sound.first - kRate / 20 : 0;
        const std::size_t to = std::min(pcm.size(), sound.last + kRate / 20);
        const Pcm heard(pcm.begin() + static_cast<std::ptrdiff_t>(from),
                        pcm.begin() + static_cast<std::ptrdiff_t>(to));
        std::string best;
        double bestCorrelation = 0;
        double other = 0;
        for (const auto& [syllable, samples] : played) {
            const double c = Correlation(heard, samples);
            if (c > bestCorrelation) {
                other = bestCorrelation;
                bestCorrelation = c;
                best = syllable;
            } else {
                other = std::max(other, c);
            }
        }
        int cell = 0;
        if (bestCorrelation > 0.9 && other < bestCorrelation - 0.2) {
            cell = static_cast<int>(std::find(syllables.begin(), syllables.end(), best) -
                                    syllables.begin()) +
                   1;
        }
        std::printf("%d %.3f %.3f\n", cell, bestCorrelation, other);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && (args[0] == "wait" || args[0] == "quiet")) {
        return Wait(args[1], std::strtoul(args[2].c_str(), nullptr, 10), args[0] == "wait");
    }
    if (args.size() == 4 && args[0] == "sounds") {
        return Wait(args[1], std::strtoul(args[2].c_str(), nullptr, 10), true,
                    std::strtoul(args[3].c_str(), nullptr, 10));
    }
    if (args.size() >= 7 && args[0] == "heard") {
        return Heard(args[1], std::strtoul(args[2].c_str(), nullptr, 10),
                     std::strtoul(args[3].c_str(), nullptr, 10), args[4], args[5],
                     {args.begin() + 6, args.end()});
    }
    if (args.size() == 6 && args[0] == "which") {
        return Which(args[1], std::strtoul(args[2].c_str(), nullptr, 10), args[3], args[4],
                     args[5]);
    }
    if (args.size() >= 6 && args[0] == "compare") {
        return Compare(args[1], args[2], args[3], args[4], {args.begin() + 5, args.end()});
    }
    std::fprintf(stderr, "usage: kivola_voice_check wait|quiet RECORDING FROM_BYTE\n"
                         "       kivola_voice_check sounds RECORDING FROM_BYTE COUNT\n"
                         "       kivola_voice_check heard RECORDING FROM_BYTE TO_BYTE VOICE_PACK "
                         "SETTINGS SOUND...\n"
                         "       kivola_voice_check compare RECORDING CLICKS VOICE_PACK "
                         "SETTINGS LESSON...\n"
                         "       kivola_voice_check which RECORDING FROM_BYTE VOICE_PACK "
                         "SETTINGS LESSON\n");
    return 2;
}
