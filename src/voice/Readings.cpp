/*
 * Maps characters and tone-marked pinyin to numbered syllables. MostCommonReading finds a GBK code
 * in the included kReadings table with lower_bound, and IsSyllable checks kSyllables with
 * binary_search, so both tables must be sorted. NumberedPinyin decodes UTF-8 by hand, turns each
 * marked vowel into its plain letter and a tone digit, and accepts only a known syllable.
 * ReadingFor prefers the shown pinyin and falls back to the table.
 */
#include "voice/Readings.h"

#include "app/Gbk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace kivola::voice {
namespace {

// code is the lead byte shifted up by eight bits, ORed with the trail byte, as built in
// MostCommonReading.
struct Reading {
    std::uint16_t code;
    const char* syllable;
};

#include "voice/Readings.inc"

// A tone-marked letter: its code point, the plain letter, the tone.
struct MarkedLetter {
    char32_t code;
    char letter;
    char tone;
};

// Each precomposed letter maps to its plain letter and tone; 'v' is the letter numbered pinyin
// uses for ü.
constexpr MarkedLetter kMarked[] = {
    {0x0101, 'a', '1'}, {0x00E1, 'a', '2'}, {0x01CE, 'a', '3'}, {0x00E0, 'a', '4'},
    {0x0113, 'e', '1'}, {0x00E9, 'e', '2'}, {0x011B, 'e', '3'}, {0x00E8, 'e', '4'},
    {0x012B, 'i', '1'}, {0x00ED, 'i', '2'}, {0x01D0, 'i', '3'}, {0x00EC, 'i', '4'},
    {0x014D, 'o', '1'}, {0x00F3, 'o', '2'}, {0x01D2, 'o', '3'}, {0x00F2, 'o', '4'},
    {0x016B, 'u', '1'}, {0x00FA, 'u', '2'}, {0x01D4, 'u', '3'}, {0x00F9, 'u', '4'},
    {0x01D6, 'v', '1'}, {0x01D8, 'v', '2'}, {0x01DA, 'v', '3'}, {0x01DC, 'v', '4'},
    {0x0144, 'n', '2'}, {0x0148, 'n', '3'}, {0x01F9, 'n', '4'}, {0x1E3F, 'm', '2'},
};

// The next code point of UTF-8 text at i, or 0xFFFFFFFF when the bytes are not UTF-8.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2 and 1110xxxx is 3 bytes.
    // Four-byte leads and stray continuation bytes give 0, for example 0xC3 >> 5 == 6 gives 2.
    int length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : 0;
    // A bad or truncated sequence still advances i by one byte, so the caller's loop ends.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFFFFFF;
    }
    char32_t code = length == 1 ? first : length == 2 ? (first & 0x1F) : (first & 0x0F);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFFFFFF;
        }
        // For example, 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        code = code << 6 | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return code;
}

} // namespace

std::string MostCommonReading(std::string_view gbkCharacter) {
    if (gbkCharacter.size() != 2 || !gbk::IsDoubleByteChar(gbkCharacter)) {
        return {};
    }
    const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(gbkCharacter[0]) << 8 |
                                                 static_cast<unsigned char>(gbkCharacter[1]));
    // The search relies on kReadings being sorted by code; a code that is absent gives an empty
    // string.
    const auto it = std::lower_bound(std::begin(kReadings), std::end(kReadings), code,
                                     [](const Reading& r, std::uint16_t c) { return r.code < c; });
    if (it == std::end(kReadings) || it->code != code) {
        return {};
    }
    return it->syllable;
}

bool IsSyllable(std::string_view toneless) {
    // The search relies on kSyllables being sorted in plain string order.
    return std::binary_search(std::begin(kSyllables), std::end(kSyllables), toneless,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

std::string NumberedPinyin(std::string_view utf8) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!utf8.empty() && blank(utf8.front())) {
        utf8.remove_prefix(1);
    }
    while (!utf8.empty() && blank(utf8.back())) {
        utf8.remove_suffix(1);
    }
    std::string letters;
    char tone = 0;
    // At most seven letters are read, and seven is rejected below, so an overlong text fails
    // without being scanned to its end.
    for (std::size_t i = 0; i < utf8.size() && letters.size() <= 6;) {
        const char32_t code = NextCodePoint(utf8, i);
        char letter = 0;
        char marked = 0;
        // Only lower-case letters are accepted; a capital maps to nothing and the result is empty.
        if (code >= 'a' && code <= 'z') {
            letter = static_cast<char>(code);
        } else if (code == 0x0261) { // ɡ
            letter = 'g';
        } else if (code == 0x00FC) { // ü
            letter = 'v';
        } else if (code == 0x00EA) { // ê
            letter = 'e';
        } else {
            // The invalid marker 0xFFFFFFFF matches no entry, so bad UTF-8 ends with an empty
            // result.
            for (const MarkedLetter& m : kMarked) {
                if (m.code == code) {
                    letter = m.letter;
                    marked = m.tone;
                }
            }
        }
        // A second tone mark is rejected, as is any character that is not a letter.
        if (letter == 0 || (marked != 0 && tone != 0)) {
            return {};
        }
        if (marked != 0) {
            tone = marked;
        }
        letters.push_back(letter);
    }
    if (letters.empty() || letters.size() > 6 || !IsSyllable(letters)) {
        return {};
    }
    // "zhǎnɡ" gives letters "zhang" with tone '3', so "zhang3"; unmarked "ma" gives "ma5".
    return letters + (tone != 0 ? tone : '5');
}

std::string NumberedPinyinGbk(std::string_view gbk) {
    return NumberedPinyin(gbk::ToUtf8(gbk));
}

std::string ReadingFor(std::string_view gbkCharacter, std::string_view gbkPinyin) {
    std::string shown = NumberedPinyinGbk(gbkPinyin);
    // An empty result, meaning the pinyin was not one known syllable, falls back to the table.
    return shown.empty() ? MostCommonReading(gbkCharacter) : shown;
}

} // namespace kivola::voice
