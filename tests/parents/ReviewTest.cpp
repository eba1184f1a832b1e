// Choosing the characters of a review lesson from the table of characters.
#include "parents/Review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivola::test {
namespace {

using parents::CharacterRow;
using parents::CharacterState;

// Sets only the three fields the choice reads in these tests; every other field of the row keeps
// its default.
CharacterRow Row(const std::string& character, CharacterState state, int rank) {
    CharacterRow row;
    row.character = character;
    row.state = state;
    row.reviewRank = rank;
    return row;
}

// Concatenates in order, so a single string comparison checks both which characters were chosen
// and their order; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& characters) {
    std::string joined;
    for (const std::string& c : characters) {
        joined += c;
    }
    return joined;
}

// Accepts every character, so no row is passed over for what a lesson can hold.
const auto kAny = [](const std::string&) { return true; };

// The lesson takes the memory's order (reviewRank) and counts each state.
TEST(ReviewChoiceTest, FollowsTheMemorysOrderAndCountsTheStates) {
    // Two rows of each state with ranks 0 to 7 shuffled: sorting by rank gives 习(0) 复(1) 在(2) 听(3)
    // 新(4) 学(5) 旧(6) 认(7), so the state plays no part in the order.
    const std::vector<CharacterRow> rows = {
        Row("认", CharacterState::Known, 7),  Row("在", CharacterState::Learning, 2),
        Row("复", CharacterState::Review, 1), Row("习", CharacterState::Review, 0),
        Row("新", CharacterState::New, 4),    Row("旧", CharacterState::Known, 6),
        Row("听", CharacterState::New, 3),    Row("学", CharacterState::Learning, 5),
    };
    const parents::ReviewChoice choice = parents::ChooseReviewCharacters(rows, kAny);
    EXPECT_EQ(Joined(choice.characters), "习复在听新学旧认");
    EXPECT_EQ(choice.toReview, 2);
    EXPECT_EQ(choice.learning, 2);
    EXPECT_EQ(choice.fresh, 2);
    EXPECT_EQ(choice.known, 2);
}

TEST(ReviewChoiceTest, TakesTenAndPassesOverWhatALessonCannotHold) {
    std::vector<CharacterRow> rows;
    const std::vector<std::string> review = {"一", "二", "三", "四", "五", "六",
                                             "x",  "七", "八", "九", "十", "百"};
    for (std::size_t i = 0; i < review.size(); ++i) {
        rows.push_back(Row(review[i], CharacterState::Review, static_cast<int>(i)));
    }
    // Of the twelve rows, "x" (rank 6) is refused, leaving eleven; the ten lowest ranks are taken,
    // so 百 (rank 11) is left out.
    const parents::ReviewChoice choice =
        parents::ChooseReviewCharacters(rows, [](const std::string& c) { return c != "x"; });
    EXPECT_EQ(Joined(choice.characters), "一二三四五六七八九十");
    EXPECT_EQ(choice.toReview, 10);
    // No rows give no characters.
    EXPECT_TRUE(parents::ChooseReviewCharacters({}, kAny).characters.empty());
}

} // namespace
} // namespace kivola::test
