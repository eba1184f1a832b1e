/*
 * Holds the ten built-in lessons and the greeting, whose GBK texts are built once, on first use.
 * Lessons are read by byte position: each character takes two bytes from the start, and the pinyin
 * begins at byte 23. LoadLesson prefers the text stored under the lesson's title and sets the
 * shared CurrentLesson. The other public functions only read.
 */
#include "lessons/LessonText.h"

#include "app/Gbk.h"
#include "app/Globals.h"
#include "app/Preferences.h"

#include <array>

namespace kivola {
namespace {

struct Lesson {
    const char* title;
    const char* text;
};

// Written in UTF-8 here, held as GBK bytes. The pinyin letter g is ɡ throughout.
constexpr std::array<Lesson, kLessonCount> kLessons{{
    {"第一课", "一二三四五六七八九十*^*yī&*&èr&*&sān&*&sì&*&wǔ&*&liù&*&qī&*&bā&*&jiǔ&*&shí&*&"},
    {"第二课", "东南西北上下左右前后*^*dōnɡ&*&nán&*&xī&*&běi&*&shànɡ&*&xià&*&zuǒ&*&yòu&*&qián&*&"
               "hòu&*&"},
    {"第三课", "爷奶爸妈儿女叔伯姑姨*^*yé&*&nǎi&*&bà&*&mā&*&ér&*&nǚ&*&shū&*&bó&*&ɡū&*&yí&*&"},
    {"第四课", "桌椅凳柜门窗电脑玩具*^*zhuō&*&yǐ&*&dènɡ&*&ɡuì&*&mén&*&chuānɡ&*&diàn&*&nǎo&*&"
               "wán&*&jù&*&"},
    {"第五课", "学校幼儿园游戏场唱歌*^*xué&*&xiào&*&yòu&*&ér&*&yuán&*&yóu&*&xì&*&chǎnɡ&*&"
               "chànɡ&*&ɡē&*&"},
    {"第六课", "你我他大家都要爱学习*^*nǐ&*&wǒ&*&tā&*&dà&*&jiā&*&dōu&*&yào&*&ài&*&xué&*&xí&*&"},
    {"第七课", "年月日历史时分秒现在*^*nián&*&yuè&*&rì&*&lì&*&shǐ&*&shí&*&fēn&*&miǎo&*&xiàn&*&"
               "zài&*&"},
    {"第八课", "阴晴雨雪雾雷风云冰霜*^*yīn&*&qínɡ&*&yǔ&*&xuě&*&wù&*&léi&*&fēnɡ&*&yún&*&bīnɡ&*&"
               "shuānɡ&*&"},
    {"第九课", "开心快乐勇敢诚实努力*^*kāi&*&xīn&*&kuài&*&lè&*&yǒnɡ&*&ɡǎn&*&chénɡ&*&shí&*&nǔ&*&"
               "lì&*&"},
    {"第十课", "人口手足眼耳鼻舌脑心*^*rén&*&kǒu&*&shǒu&*&zú&*&yǎn&*&ěr&*&bí&*&shé&*&nǎo&*&"
               "xīn&*&"},
}};

constexpr const char* kGreeting =
    "宝宝爱学习爸妈好开心*^*bǎo&*&bǎo&*&ài&*&xué&*&xí&*&bà&*&mā&*&hǎo&*&kāi&*&xīn&*&";

// The pinyin part always starts after the ten characters and "*^*".
constexpr std::size_t kPinyinStart = 23;
constexpr std::string_view kSeparator = "&*&";

struct GbkLessons {
    std::array<std::string, kLessonCount> titles;
    std::array<std::string, kLessonCount> texts;
    std::string greeting;
};

// A function-local static is initialised once, even when several threads call at the same time.
// The references handed out stay valid for the rest of the program.
const GbkLessons& Lessons() {
    static const GbkLessons lessons = [] {
        GbkLessons l;
        for (int i = 0; i < kLessonCount; ++i) {
            l.titles[i] = G(kLessons[i].title);
            l.texts[i] = G(kLessons[i].text);
        }
        l.greeting = G(kGreeting);
        return l;
    }();
    return lessons;
}

// A static empty string, so out-of-range lookups can still return a reference.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

bool InRange(int n) {
    return n >= 1 && n <= kLessonCount;
}

} // namespace

const std::string& LessonTitle(int n) {
    return InRange(n) ? Lessons().titles[n - 1] : Empty();
}

const std::string& BuiltInLesson(int n) {
    return InRange(n) ? Lessons().texts[n - 1] : Empty();
}

const std::string& GreetingLesson() {
    return Lessons().greeting;
}

std::string LessonCharacter(std::string_view lesson, int i) {
    if (i < 1 || i > kLessonCount) {
        return {};
    }
    // For example, i = 3 starts at byte 4 (counting from 0). A text ending at byte 4 gives one
    // byte, and a shorter one gives an empty string.
    const std::size_t start = 2 * static_cast<std::size_t>(i - 1);
    if (start >= lesson.size()) {
        return {};
    }
    return std::string(lesson.substr(start, 2));
}

std::vector<std::string> LessonPinyinList(std::string_view lesson) {
    std::vector<std::string> items;
    items.reserve(kLessonCount);
    // A text of 23 bytes or fewer gives ten empty items.
    if (lesson.size() > kPinyinStart) {
        const std::string_view pinyin = lesson.substr(kPinyinStart);
        std::size_t itemStart = 0;
        std::size_t pos = 0;
        while (pos < pinyin.size() && items.size() < kLessonCount) {
            if (static_cast<unsigned char>(pinyin[pos]) >= 0x80) {
                pos += 2; // a double-byte character: its second byte is never a separator
            } else if (pinyin.compare(pos, kSeparator.size(), kSeparator) == 0) {
                // Each item is the bytes before a separator; for example, "yī&*&èr&*&" gives "yī"
                // and then "èr".
                items.emplace_back(pinyin.substr(itemStart, pos - itemStart));
                pos += kSeparator.size();
                itemStart = pos;
            } else {
                ++pos;
            }
        }
        // A final syllable without its separator is still kept; for example, a text ending in
        // "bā&*&jiǔ" gives "bā" and "jiǔ".
        if (items.size() < kLessonCount && itemStart < pinyin.size()) {
            items.emplace_back(pinyin.substr(itemStart));
        }
    }
    // The loop never yields more than ten items, so this only pads with empty strings up to ten.
    items.resize(kLessonCount);
    return items;
}

std::string LoadLesson(int n) {
    if (!InRange(n)) {
        return {};
    }
    const std::string& title = LessonTitle(n);
    const std::string& builtIn = BuiltInLesson(n);
    std::string stored = StoredLesson(title, builtIn);
    CurrentLesson = stored.empty() ? builtIn : std::move(stored);
    return title;
}

std::string WithoutSpaces(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Stepping by whole characters means a trail byte of one character and the lead byte of
        // the next are never read together as a pair.
        const std::size_t length = gbk::CharLength(text, i);
        const std::string_view ch = text.substr(i, length);
        // A1 A1 is GBK's full-width space.
        if (ch != " " && ch != "\xA1\xA1") {
            kept.append(ch);
        }
        i += length;
    }
    return kept;
}

} // namespace kivola
