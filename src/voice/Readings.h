#pragma once
// Which syllable a character is read as: numbered pinyin ("zhang3", "lv4" for lǜ, "ma5" for
// the neutral tone), from a table the build makes from the same dictionary as the character
// database, and from the pinyin a lesson shows.

#include <string>
#include <string_view>

namespace kivola::voice {

// The character's most common reading; empty when gbkCharacter is not one double-byte GBK
// character the dictionary knows.
std::string MostCommonReading(std::string_view gbkCharacter);

// Whether toneless (such as "zhang") is a Mandarin syllable the dictionary knows.
bool IsSyllable(std::string_view toneless);

// A tone-marked pinyin text (UTF-8, as "zhǎnɡ" or "lǜ"; no mark is the neutral tone) as
// numbered pinyin; empty unless it is exactly one known syllable in lower case (blanks around
// it aside).
std::string NumberedPinyin(std::string_view utf8);

// The same for GBK text.
std::string NumberedPinyinGbk(std::string_view gbk);

// The syllable to read a character with when the pinyin shown (GBK) says it; the
// character's most common reading when the pinyin is not one syllable.
std::string ReadingFor(std::string_view gbkCharacter, std::string_view gbkPinyin);

} // namespace kivola::voice
