#pragma once
// A lesson made of given characters, as the lesson editor stores a lesson: today's review.

#include <string>
#include <vector>

namespace kivola {

// The lesson text (GBK) of up to ten characters (UTF-8), in their order: the characters,
// "*^*", each one's pinyin from the open character database followed by "&*&". Characters a
// lesson cannot hold (not exactly one double-byte GBK character, or without pinyin in the
// database) are passed over, and so are repeats. The places left after the last character are
// full-width spaces with empty pinyin, so that the lesson keeps its ten places. Empty when no
// character can be held.
std::string LessonOfCharacters(const std::vector<std::string>& characters);

} // namespace kivola
