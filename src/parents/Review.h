#pragma once
// A review lesson made from the record: ten characters the child should see again, stored as
// the lesson editor stores a lesson.

#include "parents/Record.h"

#include <functional>
#include <string>
#include <vector>

namespace kivola::parents {

struct ReviewChoice {
    std::vector<std::string> characters; // UTF-8, at most ten
    int toReview = 0;                    // how many of them are 要复习
    int learning = 0;                    // 在学
    int known = 0;                       // 认识了
    int fresh = 0;                       // 新字
};

// Up to ten characters for a review lesson in the memory's order (reviewRank): the due and
// the missed first, lowest recall first, then the untested, then the others.
// canHold tells whether a lesson can hold a character (UTF-8): one double-byte GBK character
// with pinyin in the character database; others are passed over.
ReviewChoice ChooseReviewCharacters(const std::vector<CharacterRow>& rows,
                                    const std::function<bool(const std::string&)>& canHold);

// Whether a lesson can hold the character (UTF-8), by the open character database.
bool LessonCanHold(const std::string& character);

// The lesson text (GBK) the lesson editor stores for these ten characters (UTF-8): the
// characters, "*^*", each one's pinyin from the open character database followed by "&*&",
// spaces taken out. Empty when they are not ten a lesson can hold.
std::string ReviewLessonText(const std::vector<std::string>& characters);

} // namespace kivola::parents
