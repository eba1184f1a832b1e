#pragma once
// The parent's lock without a window: the question a small child cannot answer (a sum or a
// product of two two-digit numbers written in Chinese), the wait after wrong answers, and
// the parent's four-digit PIN kept as a salted hash. Texts are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace kivola {

// n (0..99999) in Chinese numerals as they are read: 十七, 二十五, 一百零八, 九千八百零一.
std::string ChineseNumber(int n);

struct ParentQuestion {
    std::string text; // 请算一算：十七加二十五等于几？
    int answer = 0;
};

// A question from a random draw: two numbers 10..99 and 加 or 乘.
ParentQuestion MakeParentQuestion(std::uint32_t draw);

// Wrong answers: after three in a row the question waits 30 seconds before it takes another.
class AnswerTries {
public:
    static constexpr int kAllowed = 3;
    static constexpr std::int64_t kWaitMs = 30'000;

    // A wrong answer at the moment now (milliseconds of any steady clock).
    void Wrong(std::int64_t now);
    void Right() { m_wrong = 0; }
    // Whole seconds still to wait at now, 0 when an answer may be given.
    int SecondsToWait(std::int64_t now) const;

private:
    int m_wrong = 0;
    std::int64_t m_waitUntil = 0;
};

// Whether text is a PIN: exactly four digits.
bool IsPin(std::string_view text);
// The salted hash stored for pin (SHA-512 crypt, "$6$salt$..."), or empty when no random salt
// could be had.
std::string HashPin(std::string_view pin);
// Whether pin is the one stored as hash.
bool PinMatches(std::string_view pin, const std::string& hash);

} // namespace kivola
