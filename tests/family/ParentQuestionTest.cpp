// The parent's lock without a window: numbers in Chinese, the question, the wait after three
// wrong answers, and the PIN's salted hash.
#include "lock/ParentQuestion.h"

#include <gtest/gtest.h>

#include <set>

using namespace kivola;

namespace {

// Places left empty between digits are read as 零 (108, 1005, 1050). Numbers from 10 to 19 begin
// with a bare 十, but after a hundred it becomes 一十 (110).
TEST(ChineseNumbers, ReadAsTheyAreSaid) {
    const struct {
        int n;
        const char* text;
    } cases[] = {{0, "零"},
                 {7, "七"},
                 {10, "十"},
                 {17, "十七"},
                 {20, "二十"},
                 {25, "二十五"},
                 {99, "九十九"},
                 {100, "一百"},
                 {108, "一百零八"},
                 {110, "一百一十"},
                 {198, "一百九十八"},
                 {1000, "一千"},
                 {1005, "一千零五"},
                 {1050, "一千零五十"},
                 {9801, "九千八百零一"},
                 {9999, "九千九百九十九"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChineseNumber(c.n), c.text) << c.n;
    }
}

// The draw picks a = 10 + draw % 90 and b = 10 + draw / 90 % 90, so both fall in 10..99, and the
// test recomputes them the same way. Stepping by 97 must produce both sums and products. For
// example, 7 + 15 * 90 = 1357 gives a = 17 and b = 25, asked as a sum whose answer is 42.
TEST(Questions, AreSumsOrProductsOfTwoDigitNumbersWithTheirAnswers) {
    std::set<std::string> kinds;
    for (std::uint32_t draw = 0; draw < 20000; draw += 97) {
        const ParentQuestion q = MakeParentQuestion(draw);
        const int a = 10 + static_cast<int>(draw % 90);
        const int b = 10 + static_cast<int>(draw / 90 % 90);
        const bool product = q.text.find("乘") != std::string::npos;
        kinds.insert(product ? "乘" : "加");
        EXPECT_EQ(q.answer, product ? a * b : a + b) << q.text;
        EXPECT_EQ(q.text, "请算一算：" + ChineseNumber(a) + (product ? "乘" : "加") +
                              ChineseNumber(b) + "等于几？");
    }
    EXPECT_EQ(kinds.size(), 2u);
    EXPECT_EQ(MakeParentQuestion(7 + 15 * 90).text, "请算一算：十七加二十五等于几？");
    EXPECT_EQ(MakeParentQuestion(7 + 15 * 90).answer, 42);
}

// Times are in milliseconds. The wait starts only after three wrong answers in a row, and Right()
// resets the run. From the third wrong answer at 5000, the wait is rounded up: 30 at 5001, 1 at
// 34000 (29 s gone) and 0 at 35000.
TEST(AnswerTries, ThreeWrongInARowWaitThirtySeconds) {
    AnswerTries tries;
    tries.Wrong(1000);
    tries.Wrong(2000);
    EXPECT_EQ(tries.SecondsToWait(2000), 0);
    tries.Right();
    tries.Wrong(3000);
    tries.Wrong(4000);
    EXPECT_EQ(tries.SecondsToWait(4000), 0); // the right answer began the count anew
    tries.Wrong(5000);
    EXPECT_EQ(tries.SecondsToWait(5000), 30);
    EXPECT_EQ(tries.SecondsToWait(5001), 30);
    EXPECT_EQ(tries.SecondsToWait(34'000), 1);
    EXPECT_EQ(tries.SecondsToWait(35'000), 0);
}

// A PIN is exactly four ASCII digits, so full-width digits fail. Each HashPin call gives a
// different "$6$" string that does not contain the PIN. PinMatches rejects an empty hash, a bare
// PIN standing in for a hash, and an empty PIN.
TEST(Pins, AreFourDigitsKeptAsSaltedHashes) {
    for (const char* text : {"", "123", "12345", "12a4", " 123", "１２３４"}) {
        EXPECT_FALSE(IsPin(text)) << text;
    }
    EXPECT_TRUE(IsPin("0000"));
    const std::string a = HashPin("2580");
    const std::string b = HashPin("2580");
    ASSERT_EQ(a.compare(0, 3, "$6$"), 0);
    EXPECT_EQ(a.find("2580"), std::string::npos);
    EXPECT_NE(a, b); // salted
    EXPECT_TRUE(PinMatches("2580", a));
    EXPECT_TRUE(PinMatches("2580", b));
    EXPECT_FALSE(PinMatches("2581", a));
    EXPECT_FALSE(PinMatches("2580", ""));
    EXPECT_FALSE(PinMatches("2580", "2580"));
    EXPECT_FALSE(PinMatches("", a));
}

} // namespace
