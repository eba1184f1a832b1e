/*
 * Picks the word a character's card shows and cuts that word's tone-marked pinyin into pieces,
 * both by matching numbered syllables to the word's characters. ChooseWord finds the character's
 * place in each word with PositionIn and compares the syllable there, first exactly and then
 * through Toneless. PinyinPerSyllable keeps only the letters found by IsLetter and gives each
 * syllable as many of them as its numbered form has without the tone digit.
 */
#include "library/WordChoice.h"

#include "app/Utf8.h"

namespace kivola {
namespace {

// Drops one trailing tone digit, so "zi3" and "zi5" both give "zi" and compare equal.
std::string_view Toneless(std::string_view syllable) {
    if (!syllable.empty() && syllable.back() >= '0' && syllable.back() <= '9') {
        syllable.remove_suffix(1);
    }
    return syllable;
}

// Where character stands in word (a count of characters), or the word's length.
std::size_t PositionIn(const Word& word, std::string_view character) {
    // Counts UTF-8 characters, not bytes, so the index lines up with word.syllables. A character
    // not in the word gives the word's length, which ChooseWord treats as having no syllable.
    const std::vector<std::string> characters = utf8::SplitCharacters(word.text);
    std::size_t i = 0;
    while (i < characters.size() && characters[i] != character) {
        ++i;
    }
    return i;
}

// Whether the UTF-8 character is a letter of pinyin (a Latin letter, with or without a tone
// mark), rather than a blank, an apostrophe or a hyphen.
bool IsLetter(const std::string& character) {
    if (character.size() == 1) {
        const char c = character[0];
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    // Latin-1 letters through Latin Extended-B and Latin Extended Additional (ḿ).
    const auto b0 = static_cast<unsigned char>(character[0]);
    return (character.size() == 2 && b0 >= 0xC3 && b0 <= 0xC9) ||
           (character.size() == 3 && b0 == 0xE1 &&
            (static_cast<unsigned char>(character[1]) & 0xFC) == 0xB8);
}

} // namespace

const Word* ChooseWord(const CharacterWords& entry, std::string_view character,
                       std::string_view syllable) {
    if (entry.words.empty()) {
        return nullptr;
    }
    const Word* sameSyllable = nullptr;
    for (const Word& word : entry.words) {
        const std::size_t at = PositionIn(word, character);
        // A word without the character or with too few syllables is passed over, as is every word
        // when there is no syllable to match; if all are passed over, the first word is chosen.
        if (at >= word.syllables.size() || syllable.empty()) {
            continue;
        }
        if (word.syllables[at] == syllable) {
            return &word;
        }
        if (sameSyllable == nullptr && Toneless(word.syllables[at]) == Toneless(syllable)) {
            sameSyllable = &word;
        }
    }
    return sameSyllable != nullptr ? sameSyllable : &entry.words.front();
}

std::vector<std::string> PinyinPerSyllable(std::string_view pinyin,
                                           const std::vector<std::string>& syllables) {
    std::vector<std::string> letters;
    for (std::string& character : utf8::SplitCharacters(pinyin)) {
        if (IsLetter(character)) {
            letters.push_back(std::move(character));
        } else if (character != " " && character != "'" && character != "-" &&
                   character != "\xE2\x80\x99") {
            return {};
        }
    }
    std::vector<std::string> pieces;
    std::size_t next = 0;
    for (const std::string& syllable : syllables) {
        // "xue2" takes three letters from "xuéxí" (x, u, é) and "xi2" the next two (x, í). Too few
        // letters, or any left over, make the result empty.
        const std::size_t count = Toneless(syllable).size();
        if (count == 0 || next + count > letters.size()) {
            return {};
        }
        std::string piece;
        for (std::size_t k = 0; k < count; ++k) {
            piece += letters[next + k];
        }
        next += count;
        pieces.push_back(std::move(piece));
    }
    if (next != letters.size() || pieces.empty()) {
        return {};
    }
    return pieces;
}

} // namespace kivola
