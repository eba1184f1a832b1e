#pragma once
// What a character's word card shows: which of its words, and the word's pinyin cut into one
// piece per character. No Qt.

#include "library/WordBook.h"

#include <string>
#include <string_view>
#include <vector>

namespace kivola {

// The word of entry to show for character (UTF-8) read as syllable (numbered pinyin, as the
// board shows it): the first word that reads the character so, else the first that reads it
// with another tone of the same syllable (子 zi3 and 桌子 zi5), else the first word; null
// when entry holds none.
const Word* ChooseWord(const CharacterWords& entry, std::string_view character,
                       std::string_view syllable);

// A word's tone-marked pinyin ("xuéxí") cut into its syllables ({"xué", "xí"}) by the
// letters each numbered syllable has ("xue2" three, "lv4" two, as ü is one); blanks and
// apostrophes between them are dropped. Empty when the letters do not add up.
std::vector<std::string> PinyinPerSyllable(std::string_view pinyin,
                                           const std::vector<std::string>& syllables);

} // namespace kivola
