#include "voice/ToneSandhi.h"

#include "app/Utf8.h"

namespace kivola::voice {
namespace {

// The tone digit of a numbered syllable, 1..5; 0 when it has none.
int ToneOf(const std::string& syllable) {
    if (syllable.size() < 2) {
        return 0;
    }
    const char last = syllable.back();
    return last >= '1' && last <= '5' ? last - '0' : 0;
}

std::string Toneless(const std::string& syllable) {
    return ToneOf(syllable) != 0 ? syllable.substr(0, syllable.size() - 1) : syllable;
}

void SetTone(std::string& syllable, int tone) {
    syllable.back() = static_cast<char>('0' + tone);
}

// Characters after which 一 counts or names an order, and before which it names a month.
bool CountsBefore(const std::string& character) {
    static const char* const kBefore[] = {"第", "十", "初", "周", "期", "零", "〇"};
    for (const char* before : kBefore) {
        if (character == before) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<std::string> SpokenSyllables(std::string_view word,
                                         const std::vector<std::string>& syllables) {
    std::vector<std::string> spoken = syllables;
    const std::size_t n = syllables.size();
    std::vector<int> tones(n);
    for (std::size_t i = 0; i < n; ++i) {
        tones[i] = ToneOf(syllables[i]);
    }

    const std::vector<std::string> characters = utf8::SplitCharacters(word);
    if (characters.size() == n) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const int next = tones[i + 1];
            if (next < 1 || next > 4) {
                continue;
            }
            if (characters[i] == "一" && Toneless(spoken[i]) == "yi" && tones[i] != 5 &&
                tones[i] != 0) {
                const bool counts = (i > 0 && CountsBefore(characters[i - 1])) ||
                                    characters[i + 1] == "月" || characters[i + 1] == "一";
                SetTone(spoken[i], counts ? 1 : next == 4 ? 2 : 4);
            } else if (characters[i] == "不" && Toneless(spoken[i]) == "bu" &&
                       (tones[i] == 2 || tones[i] == 4)) {
                SetTone(spoken[i], next == 4 ? 2 : 4);
            }
        }
    }

    // In a run of third tones every one but the last is said as a second.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (tones[i] == 3 && tones[i + 1] == 3) {
            SetTone(spoken[i], 2);
        }
    }
    return spoken;
}

} // namespace kivola::voice
