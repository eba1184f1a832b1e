// Choosing the characters of a review lesson from the table of characters.
#include "parents/Review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivola::test {
namespace {

using parents::CharacterRow;
using parents::CharacterState;

CharacterRow Row(const std::string& character, CharacterState state, int rounds, int firstCard,
                 std::int64_t lastSeen) {
    CharacterRow row;
    row.character = character;
    row.state = state;
    row.rounds = rounds;
    row.firstCard = firstCard;
    row.lastSeen = lastSeen;
    return row;
}

std::string Joined(const std::vector<std::string>& characters) {
    std::string joined;
    for (const std::string& c : characters) {
        joined += c;
    }
    return joined;
}

const auto kAny = [](const std::string&) { return true; };

TEST(ReviewChoiceTest, ReviewFirstThenLearningThenKnownEachByNeed) {
    const std::vector<CharacterRow> rows = {
        Row("认", CharacterState::Known, 2, 2, 50),   Row("在", CharacterState::Learning, 4, 1, 10),
        Row("复", CharacterState::Review, 4, 3, 5),   Row("习", CharacterState::Review, 4, 1, 9),
        Row("学", CharacterState::Learning, 0, 0, 3), Row("旧", CharacterState::Known, 2, 2, 20),
        Row("要", CharacterState::Review, 2, 1, 1),   Row("听", CharacterState::Learning, 2, 1, 4),
    };
    const parents::ReviewChoice choice = parents::ChooseReviewCharacters(rows, kAny);
    // 要复习 by share at the first card (1/4, then 1/2 and 3/4); 在学 likewise (0, 1/4,
    // 1/2); 认识了 by the longest not met.
    EXPECT_EQ(Joined(choice.characters), "习要复学在听旧认");
    EXPECT_EQ(choice.toReview, 3);
    EXPECT_EQ(choice.learning, 3);
    EXPECT_EQ(choice.known, 2);
}

TEST(ReviewChoiceTest, TakesTenAndPassesOverWhatALessonCannotHold) {
    std::vector<CharacterRow> rows;
    const std::vector<std::string> review = {"一", "二", "三", "四", "五", "六",
                                             "x",  "七", "八", "九", "十", "百"};
    for (std::size_t i = 0; i < review.size(); ++i) {
        rows.push_back(Row(review[i], CharacterState::Review, 2, 0, static_cast<int>(i)));
    }
    const parents::ReviewChoice choice =
        parents::ChooseReviewCharacters(rows, [](const std::string& c) { return c != "x"; });
    EXPECT_EQ(Joined(choice.characters), "一二三四五六七八九十");
    EXPECT_EQ(choice.toReview, 10);
    EXPECT_TRUE(parents::ChooseReviewCharacters({}, kAny).characters.empty());
}

} // namespace
} // namespace kivola::test
