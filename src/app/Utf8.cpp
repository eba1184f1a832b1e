/*
 * Splits UTF-8 text into characters by reading the length each lead byte announces and checking
 * that the continuation bytes follow. Any byte that fails either test becomes a one-byte character
 * of its own.
 */
#include "app/Utf8.h"

namespace kivola::utf8 {

std::vector<std::string> SplitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto first = static_cast<unsigned char>(text[i]);
        // The lead byte sets the length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A
        // stray 10xxxxxx byte, or 0xF8 and above, counts as 1.
        std::size_t length = first < 0x80         ? 1
                             : (first >> 5) == 6  ? 2
                             : (first >> 4) == 14 ? 3
                             : (first >> 3) == 30 ? 4
                                                  : 1;
        for (std::size_t k = 1; k < length; ++k) {
            // A missing or non-10xxxxxx byte, e.g. E4 41, cuts the character back to its lead
            // byte, and 0x41 starts the next one.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

} // namespace kivola::utf8
