#pragma once
// How the syllables of a word are said together: the tones that change beside their
// neighbours. Each syllable is read on its own in numbered pinyin ("xiao3"); a word is said
// with
//   - a third tone before a third tone as a second (小狗 xiao2 gou3; in a run of three or more,
//     all but the last: 展览馆 zhan2 lan2 guan3);
//   - 一 as yi2 before a fourth tone and as yi4 before a first, second or third (一个 yi2 ge4,
//     一天 yi4 tian1), but yi1 when it counts or names an order (第一, 十一, 一月, at the end);
//   - 不 as bu2 before a fourth tone (不是 bu2 shi4), bu4 otherwise;
//   - the neutral tone (5) as the word gives it.
// No Qt.

#include <string>
#include <string_view>
#include <vector>

namespace kivola::voice {

// The syllables of word (UTF-8, one character per syllable) as they are said in it. A
// syllable without a tone digit is left as it is and changes no neighbour; when word does not
// hold one character per syllable, only the third tones change.
std::vector<std::string> SpokenSyllables(std::string_view word,
                                         const std::vector<std::string>& syllables);

} // namespace kivola::voice
