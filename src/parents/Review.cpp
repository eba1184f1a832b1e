/*
 * Builds a review lesson from the parents' character table. ChooseReviewCharacters walks the rows
 * by reviewRank, keeps up to kLessonCount that canHold accepts and counts them by state.
 * ReviewLessonText turns exactly that many characters into the lesson editor's text. LessonCanHold
 * and ReviewLessonText apply the same GBK round trip and pinyin lookup, so a full choice made with
 * LessonCanHold also passes the text's checks.
 */
#include "parents/Review.h"

#include "app/Gbk.h"
#include "editor/CharacterDatabase.h"
#include "lessons/LessonText.h"

#include <algorithm>

namespace kivola::parents {
namespace {

// The character's GBK bytes when it is exactly one double-byte character that converts back.
bool ToLessonCharacter(const std::string& character, std::string& gbkCharacter) {
    gbkCharacter = gbk::FromUtf8(character);
    // The round trip rejects a character GBK cannot hold, or one that converts back as a different
    // character.
    return gbk::IsDoubleByteChar(gbkCharacter) && gbk::ToUtf8(gbkCharacter) == character;
}

} // namespace

ReviewChoice ChooseReviewCharacters(const std::vector<CharacterRow>& rows,
                                    const std::function<bool(const std::string&)>& canHold) {
    std::vector<const CharacterRow*> order;
    for (const CharacterRow& row : rows) {
        order.push_back(&row);
    }
    // The stable sort keeps rows of equal rank in the order they were given.
    std::stable_sort(order.begin(), order.end(), [](const CharacterRow* a, const CharacterRow* b) {
        return a->reviewRank < b->reviewRank;
    });
    ReviewChoice choice;
    for (const CharacterRow* row : order) {
        // Only characters that were taken count toward the limit; rows canHold passed over do not.
        if (choice.characters.size() == static_cast<std::size_t>(kLessonCount)) {
            break;
        }
        if (!canHold(row->character)) {
            continue;
        }
        choice.characters.push_back(row->character);
        switch (row->state) {
        case CharacterState::Review:
            ++choice.toReview;
            break;
        case CharacterState::Learning:
            ++choice.learning;
            break;
        case CharacterState::Known:
            ++choice.known;
            break;
        case CharacterState::New:
            ++choice.fresh;
            break;
        }
    }
    return choice;
}

bool LessonCanHold(const std::string& character) {
    std::string gbkCharacter;
    std::string pinyin;
    return ToLessonCharacter(character, gbkCharacter) && LookUpPinyin(gbkCharacter, pinyin);
}

std::string ReviewLessonText(const std::vector<std::string>& characters) {
    // Any other count, nine for instance, gives an empty text.
    if (characters.size() != static_cast<std::size_t>(kLessonCount)) {
        return {};
    }
    std::string text;
    std::string readings;
    for (const std::string& character : characters) {
        std::string gbkCharacter;
        std::string pinyin;
        if (!ToLessonCharacter(character, gbkCharacter) || !LookUpPinyin(gbkCharacter, pinyin)) {
            return {};
        }
        text += gbkCharacter;
        // Each reading ends with the separator, the last one too; two characters give a tail such
        // as "x&*&y&*&".
        readings += pinyin + "&*&";
    }
    return WithoutSpaces(text + "*^*" + readings);
}

} // namespace kivola::parents
