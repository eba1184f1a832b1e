/*
 * Builds a lesson from UTF-8 characters, keeping each usable one once, in GBK, up to kLessonCount.
 * The result is the kept characters, then "*^*", then each one's pinyin without spaces followed by
 * "&*&"; it is empty when nothing was kept.
 */
#include "editor/ReviewLesson.h"

#include "app/Gbk.h"
#include "editor/CharacterDatabase.h"
#include "lessons/LessonText.h"

#include <algorithm>

namespace kivola {

std::string LessonOfCharacters(const std::vector<std::string>& characters) {
    std::vector<std::string> taken;
    std::string readings;
    for (const std::string& character : characters) {
        if (taken.size() == static_cast<std::size_t>(kLessonCount)) {
            break;
        }
        const std::string gbkCharacter = gbk::FromUtf8(character);
        std::string pinyin;
        // A character is skipped when GBK cannot write it as one double-byte character, when it is
        // already taken, or when the database gives no pinyin for it.
        if (!gbk::IsDoubleByteChar(gbkCharacter) || gbk::ToUtf8(gbkCharacter) != character ||
            std::find(taken.begin(), taken.end(), gbkCharacter) != taken.end() ||
            !LookUpPinyin(gbkCharacter, pinyin)) {
            continue;
        }
        taken.push_back(gbkCharacter);
        readings += WithoutSpaces(pinyin) + "&*&";
    }
    if (taken.empty()) {
        return {};
    }
    std::string text;
    for (const std::string& character : taken) {
        text += character;
    }
    // Unfilled places get a filler pair and an empty reading, so a non-empty result always holds
    // kLessonCount of each.
    for (std::size_t i = taken.size(); i < static_cast<std::size_t>(kLessonCount); ++i) {
        text += "\xA1\xA1";
        readings += "&*&";
    }
    return text + "*^*" + readings;
}

} // namespace kivola
