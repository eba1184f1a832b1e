/*
 * Makes the parent's arithmetic question in Chinese numerals, turns repeated wrong answers into a
 * wait, and stores and checks a four-digit PIN as a SHA-512 crypt hash. ChineseNumber writes the
 * part below 10000 with Below10000 and puts 万 before it when needed. MakeParentQuestion splits one
 * random draw into two numbers and a choice of 加 or 乘.
 */
#include "lock/ParentQuestion.h"

#include <crypt.h>
#include <sys/random.h>

#include <cstring>
#include <memory>

namespace kivola {
namespace {

const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// 1..9999 without the leading 一 of 一十 dropped.
std::string Below10000(int n) {
    static const char* const kUnits[] = {"千", "百", "十", ""};
    static const int kPlaces[] = {1000, 100, 10, 1};
    std::string text;
    // A zero is written once, and only between written digits: 108 gives 一百零八, 1000 gives 一千, 1001
    // gives 一千零一.
    bool zeroPending = false;
    for (int i = 0; i < 4; ++i) {
        const int digit = n / kPlaces[i] % 10;
        if (digit == 0) {
            zeroPending = !text.empty();
            continue;
        }
        if (zeroPending) {
            text += kDigits[0];
            zeroPending = false;
        }
        text += kDigits[digit];
        text += kUnits[i];
    }
    return text;
}

} // namespace

std::string ChineseNumber(int n) {
    if (n <= 0 || n > 99999) {
        return kDigits[0];
    }
    std::string text;
    if (n >= 10000) {
        text = kDigits[n / 10000];
        text += "万";
        n %= 10000;
        if (n == 0) {
            return text;
        }
        // The part after 万 needs its own leading zero when it has no thousands, so 10500 gives
        // 一万零五百.
        if (n < 1000) {
            text += kDigits[0];
        }
        return text + Below10000(n);
    }
    text = Below10000(n);
    // Ten to nineteen are read 十, 十一 ... 十九, not 一十.
    if (n >= 10 && n < 20) {
        text.erase(0, std::strlen(kDigits[1]));
    }
    return text;
}

ParentQuestion MakeParentQuestion(std::uint32_t draw) {
    // Draw 1234 gives a = 10 + 1234 % 90 = 74 and b = 10 + 13 % 90 = 23. Since 1234 / 8100 = 0 is
    // even, the question is the sum, 97.
    const int a = 10 + static_cast<int>(draw % 90);
    const int b = 10 + static_cast<int>(draw / 90 % 90);
    const bool product = (draw / 8100) % 2 == 1;
    ParentQuestion question;
    question.answer = product ? a * b : a + b;
    question.text =
        "请算一算：" + ChineseNumber(a) + (product ? "乘" : "加") + ChineseNumber(b) + "等于几？";
    return question;
}

void AnswerTries::Wrong(std::int64_t now) {
    // The third wrong answer in a row starts the wait and resets the count, so three more tries
    // follow the wait.
    if (++m_wrong >= kAllowed) {
        m_wrong = 0;
        m_waitUntil = now + kWaitMs;
    }
}

int AnswerTries::SecondsToWait(std::int64_t now) const {
    if (now >= m_waitUntil) {
        return 0;
    }
    return static_cast<int>((m_waitUntil - now + 999) / 1000);
}

bool IsPin(std::string_view text) {
    if (text.size() != 4) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string HashPin(std::string_view pin) {
    unsigned char random[16];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        return {};
    }
    static const char kSaltChars[] =
        "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string setting = "$6$";
    for (unsigned char byte : random) {
        // 256 is a multiple of 64, so each salt character is equally likely.
        setting += kSaltChars[byte % 64];
    }
    auto data = std::make_unique<crypt_data>();
    const std::string plain(pin);
    const char* hash = crypt_r(plain.c_str(), setting.c_str(), data.get());
    // A null result or one not starting with '$' counts as no hash.
    if (hash == nullptr || hash[0] != '$') {
        return {};
    }
    return hash;
}

bool PinMatches(std::string_view pin, const std::string& hash) {
    if (!IsPin(pin) || hash.size() < 4 || hash.compare(0, 3, "$6$") != 0) {
        return false;
    }
    auto data = std::make_unique<crypt_data>();
    const std::string plain(pin);
    // Passing the stored hash as the setting makes crypt_r reuse its salt, so equal output means
    // the same PIN.
    const char* again = crypt_r(plain.c_str(), hash.c_str(), data.get());
    return again != nullptr && hash == again;
}

} // namespace kivola
